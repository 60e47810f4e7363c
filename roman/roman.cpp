// Reading and writing Roman numerals.
#include "roman/roman.h"

#include <cstring>

namespace {

// Indexed by byte so that a letter's value costs one load.
struct TabelaDeLetras {
  int valor[256];

  constexpr TabelaDeLetras() : valor{} {
    const char letras[] = "IVXLCDM";
    const int valores[] = {1, 5, 10, 50, 100, 500, 1000};
    for (int i = 0; i < 7; ++i) {
      valor[static_cast<unsigned char>(letras[i])] = valores[i];
    }
  }
};

constexpr TabelaDeLetras kLetras;

// The letters one digit writes in one place, at most four. They are kept
// in a slot of fixed size so that appending is a single copy of the slot.
struct Digito {
  char letras[4];
  std::size_t tamanho;

  // Implicit, so that the tables below are written as plain text.
  // cppcheck-suppress noExplicitConstructor
  constexpr Digito(const char* texto)  // NOLINT(google-explicit-constructor)
      : letras{}, tamanho(0) {
    for (; texto[tamanho] != '\0'; ++tamanho) letras[tamanho] = texto[tamanho];
  }
};

// The letters of each digit, one table per decimal place.
constexpr Digito kMilhares[] = {"", "M", "MM", "MMM"};
constexpr Digito kCentenas[] = {"",  "C",  "CC",  "CCC",  "CD",
                                "D", "DC", "DCC", "DCCC", "CM"};
constexpr Digito kDezenas[] = {"",  "X",  "XX",  "XXX",  "XL",
                               "L", "LX", "LXX", "LXXX", "XC"};
constexpr Digito kUnidades[] = {"",  "I",  "II",  "III",  "IV",
                                "V", "VI", "VII", "VIII", "IX"};

// Copies the whole slot; the bytes beyond the digit's letters are
// overwritten by the next place or the terminator. With the blank and at
// most 3 + 4 + 4 letters before the units, the last slot ends at byte 16,
// which the terminator may take: all within tamanhoNumeralEscrito.
char* anexa(char* fim, const Digito& digito) {
  std::memcpy(fim, digito.letras, sizeof digito.letras);
  return fim + digito.tamanho;
}

}  // namespace

int retornaValor(char letra) {
  return kLetras.valor[static_cast<unsigned char>(letra)];
}

int converteRomanDecimal(char* numeral) {
  int soma = 0;
  // numeral[i + 1] is at worst the terminator, whose value 0 never pairs, so
  // a pair is only ever taken from two bytes before the terminator.
  std::size_t i = 0;
  while (numeral[i] != '\0') {
    const int a = retornaValor(numeral[i]);
    const int b = retornaValor(numeral[i + 1]);
    if (b != 0 && a < b) {
      soma += b - a;
      i += 2;
    } else {
      soma += a;
      i += 1;
    }
  }
  return soma;
}

void convertDecimalRoman(int valor, char* numeral) {
  char* fim = numeral;
  *fim++ = ' ';
  // The tables stop at MMM: a larger or negative value has no numeral, and
  // a partial one (CCCXXI for 4321) would be a wrong answer.
  if (valor >= 1 && valor <= maiorNumeral) {
    fim = anexa(fim, kMilhares[valor / 1000]);
    fim = anexa(fim, kCentenas[valor % 1000 / 100]);
    fim = anexa(fim, kDezenas[valor % 100 / 10]);
    fim = anexa(fim, kUnidades[valor % 10]);
  }
  *fim = '\0';
}
