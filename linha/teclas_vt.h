// The keys as a VT terminal sends them (the Linux console, xterm, rxvt,
// screen, tmux and the page's xterm.js), decoded whole from the bytes it
// sends: an escape sequence or a UTF-8 character is one key however its
// bytes were cut.
#ifndef ROMANOS_LINHA_TECLAS_VT_H
#define ROMANOS_LINHA_TECLAS_VT_H

#include <cstddef>
#include <cstring>

#include "linha/console.h"
#include "linha/utf8.h"

// A control sequence longer than this is no key: it is taken as one key
// that does nothing, so that none of its bytes is typed.
constexpr std::size_t kMaximoDoCsiVt = 256;

// A cursor key by its final byte, with the modifier of its parameters:
// Ctrl or Alt make Left and Right move by words.
inline console::Tecla::Tipo teclaDeCursorVt(unsigned char final,
                                            long modificador) {
  using T = console::Tecla;
  const bool porPalavra = modificador == 3 || modificador == 5 ||
                          modificador == 7 || modificador == 9;
  switch (final) {
    case 'A':
      return T::cima;
    case 'B':
      return T::baixo;
    case 'C':
      return porPalavra ? T::palavraSeguinte : T::direita;
    case 'D':
      return porPalavra ? T::palavraAnterior : T::esquerda;
    case 'H':
      return T::inicio;
    case 'F':
      return T::fim;
    // rxvt's Ctrl-Right and Ctrl-Left.
    case 'c':
      return T::palavraSeguinte;
    case 'd':
      return T::palavraAnterior;
    default:
      return T::outra;
  }
}

// The key of a whole sequence: its parameters (digits and ;) from b[inicio]
// up to the final byte b[n - 1].
inline console::Tecla::Tipo teclaDaSequenciaVt(const unsigned char* b,
                                               std::size_t inicio,
                                               std::size_t n, bool csi) {
  using T = console::Tecla;
  const unsigned char final = b[n - 1];
  long parametros[2] = {0, 0};
  std::size_t qual = 0;
  for (std::size_t i = inicio; i < n - 1; ++i) {
    if (b[i] >= '0' && b[i] <= '9') {
      if (qual < 2 && parametros[qual] < 100000) {
        parametros[qual] = parametros[qual] * 10 + (b[i] - '0');
      }
    } else if (b[i] == ';') {
      ++qual;
    } else {
      // Private or intermediate bytes: no key of ours.
      return T::outra;
    }
  }
  if (!csi) {
    // ESC O: the modifier, if any, is its only number (ESC O 5 D).
    return teclaDeCursorVt(final,
                           parametros[0] != 0 ? parametros[0] : parametros[1]);
  }
  if (final != '~') {
    if (final == 'c' || final == 'd') return T::outra;  // rxvt's Shift
    return teclaDeCursorVt(final, parametros[1]);
  }
  switch (parametros[0]) {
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
}

// Alt with a key: Esc, then the key.
inline console::Tecla::Tipo teclaComAltVt(const console::Tecla& depois) {
  using T = console::Tecla;
  if (depois.tipo != T::caractere || depois.tamanho != 1) return T::outra;
  switch (depois.texto[0]) {
    case 'b':
    case 'B':
      return T::palavraAnterior;
    case 'f':
    case 'F':
      return T::palavraSeguinte;
    case 'd':
    case 'D':
      return T::apagaPalavraSeguinte;
    case '\x7f':
    case '\b':
      return T::apagaPalavraAnterior;
    default:
      return T::outra;
  }
}

// Whether the n bytes at b are, whole, a terminal's report of where its
// cursor is, ESC [ row ; column R (from 1), and which cell: the answer to
// ESC [ 6 n. The same bytes are a key on some terminals (Shift-F3 is
// ESC [ 1 ; 2 R): only the reader that asked can tell them apart.
inline bool posicaoDoCursorVt(const unsigned char* b, std::size_t n,
                              long& linha, long& coluna) {
  if (n < 6 || b[0] != 0x1B || b[1] != '[' || b[n - 1] != 'R') return false;
  long numeros[2] = {0, 0};
  std::size_t qual = 0;
  bool digito = false;
  for (std::size_t i = 2; i < n - 1; ++i) {
    if (b[i] >= '0' && b[i] <= '9') {
      if (numeros[qual] > 100000) return false;
      numeros[qual] = numeros[qual] * 10 + (b[i] - '0');
      digito = true;
    } else if (b[i] == ';' && qual == 0 && digito) {
      qual = 1;
      digito = false;
    } else {
      return false;
    }
  }
  if (qual != 1 || !digito || numeros[0] < 1 || numeros[1] < 1) return false;
  linha = numeros[0];
  coluna = numeros[1];
  return true;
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
    if (b[1] == '[' || b[1] == 'O') {
      const bool csi = b[1] == '[';
      // The Linux console's F1 to F5: ESC [ [ and a letter.
      if (csi && n >= 3 && b[2] == '[') {
        if (n < 4) {
          if (!completo) return 0;
          tecla.tipo = T::outra;
          return 3;
        }
        tecla.tipo = T::outra;
        return b[3] >= 0x40 && b[3] <= 0x7E ? 4 : 3;
      }
      // Parameters and intermediates (0x20 to 0x3F) up to the final byte
      // (0x40 to 0x7E); anything else cuts the sequence short.
      std::size_t i = 2;
      while (i < n && i < kMaximoDoCsiVt && b[i] >= 0x20 && b[i] <= 0x3F) ++i;
      if (i < n && b[i] >= 0x40 && b[i] <= 0x7E) {
        tecla.tipo = teclaDaSequenciaVt(b, 2, i + 1, csi);
        return i + 1;
      }
      if (i == n && i < kMaximoDoCsiVt && !completo) return 0;
      tecla.tipo = T::outra;
      return i;
    }
    if (b[1] == 0x1B) {
      tecla.tipo = T::escape;
      return 1;
    }
    console::Tecla depois;
    const std::size_t m = decodificaVt(b + 1, n - 1, completo, utf8, depois);
    if (m == 0) return 0;
    tecla.tipo = teclaComAltVt(depois);
    return 1 + m;
  }
  tecla.tipo = T::caractere;
  std::size_t tamanho = utf8 ? utf8::bytesDoCaractere(b, n) : 1;
  if (tamanho == 0) {
    if (!completo) return 0;
    // Nothing more comes: the start of a character is a byte of its own,
    // as the display takes it.
    tamanho = 1;
  }
  std::memcpy(tecla.texto, b, tamanho);
  tecla.tamanho = tamanho;
  return tamanho;
}

#endif
