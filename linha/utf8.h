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

// A control character of the C1 set (U+0080 to U+009F): a terminal takes
// it, as a character or as the Latin-1 byte of the same number, for a
// control, so it is drawn as nothing and never sent as it is.
inline bool ehControleC1(char32_t c) { return c >= 0x80 && c <= 0x9F; }

// Latin-1, the program's own texts, is the first 256 characters of
// Unicode: a byte is the character of its own number, whatever the display
// is given (UTF-8 here, UTF-16 at a Windows console).
constexpr char32_t doLatin1(unsigned char c) { return c; }

// A Latin-1 byte as UTF-8 into destino (room for two): how many bytes it
// took.
inline std::size_t deLatin1(unsigned char c, char* destino) {
  const char32_t cp = doLatin1(c);
  if (cp < 0x80) {
    destino[0] = static_cast<char>(cp);
    return 1;
  }
  destino[0] = static_cast<char>(0xC0 | (cp >> 6));
  destino[1] = static_cast<char>(0x80 | (cp & 0x3F));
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

// Whether segundo may follow primeiro (a byte that starts a character of
// two or more) in a character: the second byte alone decides that what the
// two start would be an overlong form, a surrogate or past U+10FFFF, none
// of which is a character.
inline bool segundoPermitido(unsigned char primeiro, unsigned char segundo) {
  switch (primeiro) {
    case 0xE0:
      return segundo >= 0xA0 && segundo <= 0xBF;
    case 0xED:
      return segundo >= 0x80 && segundo <= 0x9F;
    case 0xF0:
      return segundo >= 0x90 && segundo <= 0xBF;
    case 0xF4:
      return segundo >= 0x80 && segundo <= 0x8F;
    default:
      return ehContinuacao(segundo);
  }
}

// The one rule for where a character's bytes end, for whoever gathers
// them: how many of the n bytes at s (n > 0) the character that starts
// there takes. 1 for a byte that starts no character (ASCII is one of its
// own); 0 when all n bytes are the start of a character cut short, which
// the bytes still to come may finish.
inline std::size_t bytesDoCaractere(const unsigned char* s, std::size_t n) {
  const std::size_t esperados = bytesPeloPrimeiro(s[0]);
  if (esperados == 1) return 1;
  for (std::size_t i = 1; i < esperados; ++i) {
    if (i == n) return 0;
    const bool segue =
        i == 1 ? segundoPermitido(s[0], s[1]) : ehContinuacao(s[i]);
    if (!segue) return 1;
  }
  return esperados;
}
inline std::size_t bytesDoCaractere(const char* s, std::size_t n) {
  return bytesDoCaractere(reinterpret_cast<const unsigned char*>(s), n);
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

// Whether terminals part ways on how many columns the grapheme in the n
// bytes at s takes, so that only the terminal can tell: a sequence joined
// by a zero width joiner, an emoji with a skin tone, a variation selector,
// or a character of East Asia's ambiguous width (drawn in one column or in
// two, as the terminal's font and settings have it). The one rule for it.
bool disputado(const char* s, std::size_t n);

// The characters drawn as one (a grapheme) in the n bytes at s: where the
// one that starts at inicio ends, and where the one that ends at fim
// starts. Without utf, each byte is a character.
std::size_t fimDoGrafema(const char* s, std::size_t n, std::size_t inicio,
                         bool utf);
std::size_t inicioDoGrafema(const char* s, std::size_t fim, bool utf);

// Where the character that ends at fim (> 0) in the bytes at s starts, by
// the same rule read backwards: a byte that ends no whole character is one
// of its own.
std::size_t inicioDoCaractere(const char* s, std::size_t fim);

}  // namespace utf8

#endif
