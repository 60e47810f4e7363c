// The reader on arbitrary bytes: it stops at the terminator, and the value
// stays between 0 and 1000 per character.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "roman/roman.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados,
                                      std::size_t tamanho) {
  // Exactly the text and its terminator: a read past it is out of bounds.
  const auto* fim =
      static_cast<const std::uint8_t*>(std::memchr(dados, 0, tamanho));
  const std::size_t letras =
      fim != nullptr ? static_cast<std::size_t>(fim - dados) : tamanho;
  char* texto = static_cast<char*>(std::malloc(letras + 1));
  std::memcpy(texto, dados, letras);
  texto[letras] = '\0';

  const long valor = converteRomanDecimal(texto);
  if (valor < 0 || valor > 1000L * static_cast<long>(letras)) std::abort();
  std::free(texto);
  return 0;
}
