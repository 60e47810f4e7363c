// UTF-8 and the columns a display gives each character: the one place that
// knows how many bytes a character takes, how wide it is drawn, and which
// characters are drawn together as one.
#ifndef ROMANOS_LINHA_UTF8_H
#define ROMANOS_LINHA_UTF8_H

#include <cstddef>

namespace utf8 {

constexpr char32_t kInvalido = 0xFFFD;

inline bool ehContinuacao(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// A control character of ASCII: drawn as nothing, or as ^X where the
// terminal echoes controls so.
inline bool ehControle(char32_t c) { return c < 0x20 || c == 0x7F; }

// A Latin-1 byte, the program's own texts, as UTF-8 into destino (room for
// two): how many bytes it took.
inline std::size_t deLatin1(unsigned char c, char* destino) {
  if (c < 0x80) {
    destino[0] = static_cast<char>(c);
    return 1;
  }
  destino[0] = static_cast<char>(0xC0 | (c >> 6));
  destino[1] = static_cast<char>(0x80 | (c & 0x3F));
  return 2;
}

// How many bytes the character that starts with this byte takes: 1 for
// ASCII and for a byte that starts none.
inline std::size_t bytesPeloPrimeiro(unsigned char primeiro) {
  if (primeiro >= 0xC2 && primeiro <= 0xDF) return 2;
  if (primeiro >= 0xE0 && primeiro <= 0xEF) return 3;
  if (primeiro >= 0xF0 && primeiro <= 0xF4) return 4;
  return 1;
}

// The character at the start of the n bytes at s (n > 0), and in tamanho
// how many bytes it took. A byte that starts no whole character is one
// character of its own, kInvalido, as a display shows it.
char32_t decodifica(const char* s, std::size_t n, std::size_t& tamanho);

// The columns a terminal draws the character in: 0 (a mark that combines
// with the one before, a joiner, a control character), 1 or 2 (the wide
// characters of East Asia and most emoji), by the system's own tables.
int largura(char32_t cp);

// Whether cp is drawn together with the character before it, anterior,
// as one: a combining mark, a variation selector, what follows a joiner.
bool junta(char32_t anterior, char32_t cp);

// The characters drawn as one (a grapheme) in the n bytes at s: where the
// one that starts at inicio ends, and where the one that ends at fim
// starts. Without utf, each byte is a character.
std::size_t fimDoGrafema(const char* s, std::size_t n, std::size_t inicio,
                         bool utf);
std::size_t inicioDoGrafema(const char* s, std::size_t fim, bool utf);

}  // namespace utf8

#endif
