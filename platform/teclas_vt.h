// The keys as a VT terminal sends them (the Linux console, xterm and the
// page's xterm.js), decoded whole from the bytes it sends: an escape
// sequence or a UTF-8 character is one key however its bytes were cut.
#ifndef ROMANOS_PLATFORM_TECLAS_VT_H
#define ROMANOS_PLATFORM_TECLAS_VT_H

#include <cstddef>
#include <cstring>

#include "platform/console.h"

inline bool ehContinuacaoUtf8Vt(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

inline console::Tecla::Tipo teclaDoCsiVt(const unsigned char* b,
                                         std::size_t n) {
  using T = console::Tecla;
  const unsigned char final = b[n - 1];
  long parametro = 0;
  for (std::size_t i = 2; i < n - 1 && b[i] >= '0' && b[i] <= '9'; ++i) {
    parametro = parametro * 10 + (b[i] - '0');
  }
  switch (final) {
    case 'A':
      return T::cima;
    case 'B':
      return T::baixo;
    case 'C':
      return T::direita;
    case 'D':
      return T::esquerda;
    case 'H':
      return T::inicio;
    case 'F':
      return T::fim;
    case '~':
      switch (parametro) {
        case 1:
        case 7:
          return T::inicio;
        case 4:
        case 8:
          return T::fim;
        case 3:
          return T::apaga;
        case 200:
          return T::inicioDeColagem;
        case 201:
          return T::fimDeColagem;
        default:
          return T::outra;
      }
    default:
      return T::outra;
  }
}

// How many of the n bytes at b make the next key, filling tecla; 0 when
// they are only its start and more may come (completo false). With utf8, a
// character outside ASCII is its UTF-8 bytes; otherwise a byte each.
inline std::size_t decodificaVt(const unsigned char* b, std::size_t n,
                                bool completo, bool utf8,
                                console::Tecla& tecla) {
  using T = console::Tecla;
  tecla = T();
  if (b[0] == 0x1B) {
    if (n < 2) {
      if (!completo) return 0;
      tecla.tipo = T::escape;
      return 1;
    }
    if (b[1] == '[') {
      // Parameters and intermediates up to the final byte, 0x40 to 0x7E.
      std::size_t i = 2;
      while (i < n && i < 40 && !(b[i] >= 0x40 && b[i] <= 0x7E)) ++i;
      if (i < n && i < 40) {
        tecla.tipo = teclaDoCsiVt(b, i + 1);
        return i + 1;
      }
      if (!completo && i < 40) return 0;
      tecla.tipo = T::outra;
      return i < n ? i : n;
    }
    if (b[1] == 'O') {
      if (n < 3) {
        if (!completo) return 0;
        tecla.tipo = T::outra;
        return 2;
      }
      switch (b[2]) {
        case 'A':
          tecla.tipo = T::cima;
          break;
        case 'B':
          tecla.tipo = T::baixo;
          break;
        case 'C':
          tecla.tipo = T::direita;
          break;
        case 'D':
          tecla.tipo = T::esquerda;
          break;
        case 'H':
          tecla.tipo = T::inicio;
          break;
        case 'F':
          tecla.tipo = T::fim;
          break;
        default:
          tecla.tipo = T::outra;
          break;
      }
      return 3;
    }
    if (b[1] == 0x1B) {
      tecla.tipo = T::escape;
      return 1;
    }
    // Alt with a key: Esc, then the key, one character.
    console::Tecla depois;
    const std::size_t m = decodificaVt(b + 1, n - 1, completo, utf8, depois);
    if (m == 0) return 0;
    tecla.tipo = T::outra;
    return 1 + m;
  }
  tecla.tipo = T::caractere;
  std::size_t tamanho = 1;
  if (utf8 && b[0] >= 0xC2 && b[0] <= 0xF4) {
    const std::size_t esperados = b[0] >= 0xF0 ? 4 : b[0] >= 0xE0 ? 3 : 2;
    std::size_t i = 1;
    while (i < esperados && i < n && ehContinuacaoUtf8Vt(b[i])) ++i;
    if (i == esperados) {
      tamanho = esperados;
    } else if (i == n && !completo) {
      return 0;
    }
  }
  std::memcpy(tecla.texto, b, tamanho);
  tecla.tamanho = tamanho;
  return tamanho;
}

#endif
