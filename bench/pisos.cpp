// Built apart from the benchmarks, as the conversions are, so that neither
// side gets inlined into the measuring loop.
#include "pisos.h"

#include <array>
#include <cstring>
#include <vector>

#include "roman/roman.h"

namespace {

// Maps each byte to its letter's value; every byte that is not one of the seven letters stays 0.
struct TabelaDeLetras {
  int valor[256] = {};
  TabelaDeLetras() {
    const char letras[] = "IVXLCDM";
    const int valores[] = {1, 5, 10, 50, 100, 500, 1000};
    for (int i = 0; i < 7; ++i)
      valor[static_cast<unsigned char>(letras[i])] = valores[i];
  }
};

const TabelaDeLetras kLetras;

// Built on the first call: entry valor holds convertDecimalRoman's text for valor, and entry 0 is
// never filled.
const std::vector<std::array<char, tamanhoNumeralEscrito>>& escritos() {
  static const auto textos = [] {
    std::vector<std::array<char, tamanhoNumeralEscrito>> t(4000);
    for (int valor = 1; valor <= 3999; ++valor)
      convertDecimalRoman(valor, t[static_cast<std::size_t>(valor)].data());
    return t;
  }();
  return textos;
}

}  // namespace

// Adds a letter pair as its difference when the first is smaller, else the letter alone. For
// "XIV": 10, then 5 - 1 = 4, which gives 14.
int pisoDeLeitura(const char* texto) {
  int soma = 0;
  int a = kLetras.valor[static_cast<unsigned char>(*texto)];
  while (*texto != '\0') {
    const int b = kLetras.valor[static_cast<unsigned char>(texto[1])];
    if (b != 0 && a < b) {
      soma += b - a;
      texto += 2;
      a = kLetras.valor[static_cast<unsigned char>(*texto)];
    } else {
      soma += a;
      texto += 1;
      a = b;
    }
  }
  return soma;
}

// valor must be 1 to 3999. The whole fixed-size entry is copied, not just up to its null.
void pisoDeEscrita(int valor, char* numeral) {
  std::memcpy(numeral, escritos()[static_cast<std::size_t>(valor)].data(),
              tamanhoNumeralEscrito);
}
