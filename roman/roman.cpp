// Reading and writing Roman numerals.
#include "roman/roman.h"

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

// The letters of each digit, one table per decimal place.
const char* const kMilhares[] = {"", "M", "MM", "MMM"};
const char* const kCentenas[] = {"",  "C",  "CC",  "CCC",  "CD",
                                 "D", "DC", "DCC", "DCCC", "CM"};
const char* const kDezenas[] = {"",  "X",  "XX",  "XXX",  "XL",
                                "L", "LX", "LXX", "LXXX", "XC"};
const char* const kUnidades[] = {"",  "I",  "II",  "III",  "IV",
                                 "V", "VI", "VII", "VIII", "IX"};

char* anexa(char* fim, const char* letras) {
  while (*letras != '\0') {
    *fim++ = *letras++;
  }
  return fim;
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
  if (valor >= 1 && valor <= 3999) {
    fim = anexa(fim, kMilhares[valor / 1000]);
    fim = anexa(fim, kCentenas[valor % 1000 / 100]);
    fim = anexa(fim, kDezenas[valor % 100 / 10]);
    fim = anexa(fim, kUnidades[valor % 10]);
  }
  *fim = '\0';
}
