// The writer on arbitrary values: never more than its 17 bytes, always the
// leading blank, and for 1 to 3999 a text the reader turns back into the
// value; outside that range the blank alone.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "roman/roman.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados,
                                      std::size_t tamanho) {
  if (tamanho < sizeof(std::int32_t)) return 0;
  std::int32_t valor;
  std::memcpy(&valor, dados, sizeof valor);
  // Most of the interesting values are small: fold some inputs into range.
  if (tamanho > sizeof valor && (dados[sizeof valor] & 1) != 0) {
    valor =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(valor) % 4100u);
  }

  // Exactly the holder's size, filled with junk: any byte more is caught.
  char* numeral = static_cast<char*>(std::malloc(tamanhoNumeralEscrito));
  std::memset(numeral, 'Z', tamanhoNumeralEscrito);
  convertDecimalRoman(valor, numeral);

  if (std::memchr(numeral, '\0', tamanhoNumeralEscrito) == nullptr)
    std::abort();
  if (numeral[0] != ' ') std::abort();
  if (valor >= 1 && valor <= 3999) {
    if (converteRomanDecimal(numeral + 1) != valor) std::abort();
    if (std::strspn(numeral + 1, "IVXLCDM") != std::strlen(numeral + 1))
      std::abort();
  } else if (numeral[1] != '\0') {
    std::abort();
  }
  std::free(numeral);
  return 0;
}
