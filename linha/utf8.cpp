// UTF-8 decoding, display widths and graphemes.
#include "linha/utf8.h"

#if !defined(_WIN32)
#include <clocale>
#include <cwchar>
#include <initializer_list>
#if !defined(__EMSCRIPTEN__)
#include <locale.h>
#endif
#endif

namespace utf8 {

namespace {

constexpr char32_t kJuntor = 0x200D;  // ZERO WIDTH JOINER

bool entre(char32_t cp, char32_t de, char32_t ate) {
  return cp >= de && cp <= ate;
}

// Where the system has no tables of its own to ask: the marks that combine
// and the ranges drawn wide that matter most.
int larguraSemTabelas(char32_t cp) {
  if (entre(cp, 0x300, 0x36F) || entre(cp, 0x483, 0x489) ||
      entre(cp, 0x591, 0x5BD) || entre(cp, 0x610, 0x61A) ||
      entre(cp, 0x64B, 0x65F) || cp == 0xE31 || entre(cp, 0xE34, 0xE3A) ||
      entre(cp, 0xE47, 0xE4E) || entre(cp, 0x1160, 0x11FF) ||
      entre(cp, 0x1AB0, 0x1AFF) || entre(cp, 0x1DC0, 0x1DFF) ||
      entre(cp, 0x200B, 0x200F) || entre(cp, 0x20D0, 0x20FF) ||
      entre(cp, 0xFE00, 0xFE0F) || entre(cp, 0xFE20, 0xFE2F) || cp == 0xFEFF ||
      entre(cp, 0xE0100, 0xE01EF)) {
    return 0;
  }
  const bool largo =
      entre(cp, 0x1100, 0x115F) || entre(cp, 0x231A, 0x231B) ||
      entre(cp, 0x23E9, 0x23EC) || entre(cp, 0x25FD, 0x25FE) ||
      entre(cp, 0x2614, 0x2615) || entre(cp, 0x2648, 0x2653) || cp == 0x267F ||
      cp == 0x2693 || cp == 0x26A1 || entre(cp, 0x26AA, 0x26AB) ||
      entre(cp, 0x26BD, 0x26BE) || entre(cp, 0x26C4, 0x26C5) || cp == 0x26CE ||
      cp == 0x26D4 || cp == 0x26EA || entre(cp, 0x26F2, 0x26F5) ||
      cp == 0x26FA || cp == 0x26FD || cp == 0x2705 ||
      entre(cp, 0x270A, 0x270B) || cp == 0x2728 || cp == 0x274C ||
      cp == 0x274E || entre(cp, 0x2753, 0x2755) || cp == 0x2757 ||
      entre(cp, 0x2795, 0x2797) || cp == 0x27B0 || cp == 0x27BF ||
      entre(cp, 0x2B1B, 0x2B1C) || cp == 0x2B50 || cp == 0x2B55 ||
      entre(cp, 0x2E80, 0x303E) || entre(cp, 0x3041, 0x33FF) ||
      entre(cp, 0x3400, 0x4DBF) || entre(cp, 0x4E00, 0xA4CF) ||
      entre(cp, 0xA960, 0xA97F) || entre(cp, 0xAC00, 0xD7A3) ||
      entre(cp, 0xF900, 0xFAFF) || entre(cp, 0xFE10, 0xFE19) ||
      entre(cp, 0xFE30, 0xFE6F) || entre(cp, 0xFF00, 0xFF60) ||
      entre(cp, 0xFFE0, 0xFFE6) || entre(cp, 0x16FE0, 0x18CFF) ||
      entre(cp, 0x1B000, 0x1B2FF) || cp == 0x1F004 || cp == 0x1F0CF ||
      cp == 0x1F18E || entre(cp, 0x1F191, 0x1F19A) ||
      entre(cp, 0x1F200, 0x1F251) || entre(cp, 0x1F300, 0x1F320) ||
      entre(cp, 0x1F32D, 0x1F335) || entre(cp, 0x1F337, 0x1F37C) ||
      entre(cp, 0x1F37E, 0x1F393) || entre(cp, 0x1F3A0, 0x1F3CA) ||
      entre(cp, 0x1F3CF, 0x1F3D3) || entre(cp, 0x1F3E0, 0x1F3F0) ||
      cp == 0x1F3F4 || entre(cp, 0x1F3F8, 0x1F43E) || cp == 0x1F440 ||
      entre(cp, 0x1F442, 0x1F4FC) || entre(cp, 0x1F4FF, 0x1F53D) ||
      entre(cp, 0x1F54B, 0x1F54E) || entre(cp, 0x1F550, 0x1F567) ||
      cp == 0x1F57A || entre(cp, 0x1F595, 0x1F596) || cp == 0x1F5A4 ||
      entre(cp, 0x1F5FB, 0x1F64F) || entre(cp, 0x1F680, 0x1F6C5) ||
      cp == 0x1F6CC || entre(cp, 0x1F6D0, 0x1F6D2) ||
      entre(cp, 0x1F6D5, 0x1F6D7) || entre(cp, 0x1F6DC, 0x1F6DF) ||
      entre(cp, 0x1F6EB, 0x1F6EC) || entre(cp, 0x1F6F4, 0x1F6FC) ||
      entre(cp, 0x1F7E0, 0x1F7EB) || cp == 0x1F7F0 ||
      entre(cp, 0x1F90C, 0x1F93A) || entre(cp, 0x1F93C, 0x1F945) ||
      entre(cp, 0x1F947, 0x1F9FF) || entre(cp, 0x1FA70, 0x1FAFF) ||
      entre(cp, 0x20000, 0x2FFFD) || entre(cp, 0x30000, 0x3FFFD);
  return largo ? 2 : 1;
}

#if defined(_WIN32)
int larguraDoSistema(char32_t cp) { return larguraSemTabelas(cp); }
#elif defined(__EMSCRIPTEN__)
// musl's tables do not depend on the locale.
int larguraDoSistema(char32_t cp) {
  const int w = wcwidth(static_cast<wchar_t>(cp));
  return w < 0 ? larguraSemTabelas(cp) : w;
}
#else
// The tables of a UTF-8 locale, whatever locale the program runs in:
// terminal emulators draw by the same tables.
locale_t localeUtf8() {
  for (const char* nome : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    const locale_t l = newlocale(LC_CTYPE_MASK, nome, locale_t{});
    if (l != locale_t{}) return l;
  }
  return locale_t{};
}

int larguraDoSistema(char32_t cp) {
  static const locale_t utf8 = localeUtf8();
  if (utf8 == locale_t{}) return larguraSemTabelas(cp);
  const locale_t antes = uselocale(utf8);
  const int w = wcwidth(static_cast<wchar_t>(cp));
  uselocale(antes);
  return w < 0 ? larguraSemTabelas(cp) : w;
}
#endif

// Emoji skin tones: wide on their own, but joined to the emoji before.
bool ehModificador(char32_t cp) { return entre(cp, 0x1F3FB, 0x1F3FF); }

}  // namespace

char32_t decodifica(const char* s, std::size_t n, std::size_t& tamanho) {
  const auto* b = reinterpret_cast<const unsigned char*>(s);
  tamanho = bytesDoCaractere(b, n);
  if (tamanho == 0) tamanho = 1;
  if (b[0] < 0x80) return b[0];
  const std::size_t esperados = bytesPeloPrimeiro(b[0]);
  if (esperados == 1 || tamanho != esperados) return kInvalido;
  char32_t cp = b[0] & (0x7Fu >> esperados);
  for (std::size_t i = 1; i < esperados; ++i) cp = (cp << 6) | (b[i] & 0x3Fu);
  return cp;
}

int largura(char32_t cp) {
  if (ehControle(cp) || ehControleC1(cp)) return 0;
  if (cp < 0x7F) return 1;
  return larguraDoSistema(cp);
}

bool junta(char32_t anterior, char32_t cp) {
  if (ehControle(anterior) || ehControle(cp)) return false;
  if (anterior == kJuntor) return true;
  if (ehModificador(cp)) return true;
  return largura(cp) == 0 && !ehControleC1(cp);
}

std::size_t fimDoGrafema(const char* s, std::size_t n, std::size_t inicio,
                         bool utf) {
  if (inicio >= n) return n;
  if (!utf) return inicio + 1;
  std::size_t tamanho = 0;
  char32_t anterior = decodifica(s + inicio, n - inicio, tamanho);
  std::size_t i = inicio + tamanho;
  while (i < n) {
    const char32_t cp = decodifica(s + i, n - i, tamanho);
    if (!junta(anterior, cp)) break;
    anterior = cp;
    i += tamanho;
  }
  return i;
}

namespace {

// Where the character that ends at fim starts, and which it is.
std::size_t inicioDoCaractere(const char* s, std::size_t fim, char32_t& cp) {
  std::size_t i = fim - 1;
  while (i > 0 && fim - i < 4 &&
         ehContinuacao(static_cast<unsigned char>(s[i]))) {
    --i;
  }
  std::size_t tamanho = 0;
  cp = decodifica(s + i, fim - i, tamanho);
  // A stray continuation byte is a character of its own.
  if (i + tamanho != fim) {
    i = fim - 1;
    cp = kInvalido;
  }
  return i;
}

}  // namespace

std::size_t inicioDoCaractere(const char* s, std::size_t fim) {
  char32_t cp = 0;
  return inicioDoCaractere(s, fim, cp);
}

std::size_t inicioDoGrafema(const char* s, std::size_t fim, bool utf) {
  if (fim == 0) return 0;
  if (!utf) return fim - 1;
  char32_t cp = 0;
  std::size_t inicio = inicioDoCaractere(s, fim, cp);
  while (inicio > 0) {
    char32_t anterior = 0;
    const std::size_t antes = inicioDoCaractere(s, inicio, anterior);
    if (!junta(anterior, cp)) break;
    inicio = antes;
    cp = anterior;
  }
  return inicio;
}

}  // namespace utf8
