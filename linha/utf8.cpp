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

// Both ends count: entre(cp, 0x300, 0x36F) holds for 0x300 and for 0x36F.
bool entre(char32_t cp, char32_t de, char32_t ate) {
  return cp >= de && cp <= ate;
}

// Where the system has no tables of its own to ask: the marks that combine
// and the ranges drawn wide that matter most.
int larguraSemTabelas(char32_t cp) {
  // The zero-width ranges are tested first and the wide ones next; a code point in neither list,
  // assigned or not, gets one column. Example: U+0301 gives 0, U+4E2D falls in 0x4E00..0xA4CF and
  // gives 2, U+00E9 gives 1.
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
// Here the built-in ranges decide every width.
int larguraDoSistema(char32_t cp) { return larguraSemTabelas(cp); }
#elif defined(__EMSCRIPTEN__)
// musl's tables do not depend on the locale.
int larguraDoSistema(char32_t cp) {
  // wcwidth gives a negative number for a code point it counts as unprintable; the built-in ranges
  // answer then.
  const int w = wcwidth(static_cast<wchar_t>(cp));
  return w < 0 ? larguraSemTabelas(cp) : w;
}
#else
// The tables of a UTF-8 locale, whatever locale the program runs in:
// terminal emulators draw by the same tables.
locale_t localeUtf8() {
  // Names are tried in order and the first that newlocale accepts is kept; a null locale_t means
  // none was found.
  for (const char* nome : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    const locale_t l = newlocale(LC_CTYPE_MASK, nome, locale_t{});
    if (l != locale_t{}) return l;
  }
  return locale_t{};
}

int larguraDoSistema(char32_t cp) {
  // A function-local static: the locale is looked up on the first call only, and every later call
  // reuses it, or keeps falling back if none was found.
  static const locale_t utf8 = localeUtf8();
  if (utf8 == locale_t{}) return larguraSemTabelas(cp);
  // uselocale changes only the calling thread's locale, so wcwidth reads the UTF-8 tables without
  // touching the global locale; the previous one is put back right after.
  const locale_t antes = uselocale(utf8);
  const int w = wcwidth(static_cast<wchar_t>(cp));
  uselocale(antes);
  return w < 0 ? larguraSemTabelas(cp) : w;
}
#endif

// Emoji skin tones: wide on their own, but joined to the emoji before.
bool ehModificador(char32_t cp) { return entre(cp, 0x1F3FB, 0x1F3FF); }

// Variation selectors 15 and 16, which ask for text or for emoji presentation.
bool ehSeletorDeVariacao(char32_t cp) { return cp == 0xFE0E || cp == 0xFE0F; }

// An inclusive range of code points, as in entre.
struct Faixa {
  char32_t de, ate;
};

// The characters of East Asian width "A" (ambiguous) of Unicode 14.0.0,
// range by range, as Perl's copy of the Unicode database has them on
// Debian 12 (/usr/share/perl/5.36/unicore/lib/Ea/A.pl, perl-modules-5.36),
// each inversion list pair made a range of its own.
constexpr Faixa kAmbiguas[] = {
    {0xA1, 0xA1},       {0xA4, 0xA4},         {0xA7, 0xA8},
    {0xAA, 0xAA},       {0xAD, 0xAE},         {0xB0, 0xB4},
    {0xB6, 0xBA},       {0xBC, 0xBF},         {0xC6, 0xC6},
    {0xD0, 0xD0},       {0xD7, 0xD8},         {0xDE, 0xE1},
    {0xE6, 0xE6},       {0xE8, 0xEA},         {0xEC, 0xED},
    {0xF0, 0xF0},       {0xF2, 0xF3},         {0xF7, 0xFA},
    {0xFC, 0xFC},       {0xFE, 0xFE},         {0x101, 0x101},
    {0x111, 0x111},     {0x113, 0x113},       {0x11B, 0x11B},
    {0x126, 0x127},     {0x12B, 0x12B},       {0x131, 0x133},
    {0x138, 0x138},     {0x13F, 0x142},       {0x144, 0x144},
    {0x148, 0x14B},     {0x14D, 0x14D},       {0x152, 0x153},
    {0x166, 0x167},     {0x16B, 0x16B},       {0x1CE, 0x1CE},
    {0x1D0, 0x1D0},     {0x1D2, 0x1D2},       {0x1D4, 0x1D4},
    {0x1D6, 0x1D6},     {0x1D8, 0x1D8},       {0x1DA, 0x1DA},
    {0x1DC, 0x1DC},     {0x251, 0x251},       {0x261, 0x261},
    {0x2C4, 0x2C4},     {0x2C7, 0x2C7},       {0x2C9, 0x2CB},
    {0x2CD, 0x2CD},     {0x2D0, 0x2D0},       {0x2D8, 0x2DB},
    {0x2DD, 0x2DD},     {0x2DF, 0x2DF},       {0x300, 0x36F},
    {0x391, 0x3A1},     {0x3A3, 0x3A9},       {0x3B1, 0x3C1},
    {0x3C3, 0x3C9},     {0x401, 0x401},       {0x410, 0x44F},
    {0x451, 0x451},     {0x2010, 0x2010},     {0x2013, 0x2016},
    {0x2018, 0x2019},   {0x201C, 0x201D},     {0x2020, 0x2022},
    {0x2024, 0x2027},   {0x2030, 0x2030},     {0x2032, 0x2033},
    {0x2035, 0x2035},   {0x203B, 0x203B},     {0x203E, 0x203E},
    {0x2074, 0x2074},   {0x207F, 0x207F},     {0x2081, 0x2084},
    {0x20AC, 0x20AC},   {0x2103, 0x2103},     {0x2105, 0x2105},
    {0x2109, 0x2109},   {0x2113, 0x2113},     {0x2116, 0x2116},
    {0x2121, 0x2122},   {0x2126, 0x2126},     {0x212B, 0x212B},
    {0x2153, 0x2154},   {0x215B, 0x215E},     {0x2160, 0x216B},
    {0x2170, 0x2179},   {0x2189, 0x2189},     {0x2190, 0x2199},
    {0x21B8, 0x21B9},   {0x21D2, 0x21D2},     {0x21D4, 0x21D4},
    {0x21E7, 0x21E7},   {0x2200, 0x2200},     {0x2202, 0x2203},
    {0x2207, 0x2208},   {0x220B, 0x220B},     {0x220F, 0x220F},
    {0x2211, 0x2211},   {0x2215, 0x2215},     {0x221A, 0x221A},
    {0x221D, 0x2220},   {0x2223, 0x2223},     {0x2225, 0x2225},
    {0x2227, 0x222C},   {0x222E, 0x222E},     {0x2234, 0x2237},
    {0x223C, 0x223D},   {0x2248, 0x2248},     {0x224C, 0x224C},
    {0x2252, 0x2252},   {0x2260, 0x2261},     {0x2264, 0x2267},
    {0x226A, 0x226B},   {0x226E, 0x226F},     {0x2282, 0x2283},
    {0x2286, 0x2287},   {0x2295, 0x2295},     {0x2299, 0x2299},
    {0x22A5, 0x22A5},   {0x22BF, 0x22BF},     {0x2312, 0x2312},
    {0x2460, 0x24E9},   {0x24EB, 0x254B},     {0x2550, 0x2573},
    {0x2580, 0x258F},   {0x2592, 0x2595},     {0x25A0, 0x25A1},
    {0x25A3, 0x25A9},   {0x25B2, 0x25B3},     {0x25B6, 0x25B7},
    {0x25BC, 0x25BD},   {0x25C0, 0x25C1},     {0x25C6, 0x25C8},
    {0x25CB, 0x25CB},   {0x25CE, 0x25D1},     {0x25E2, 0x25E5},
    {0x25EF, 0x25EF},   {0x2605, 0x2606},     {0x2609, 0x2609},
    {0x260E, 0x260F},   {0x261C, 0x261C},     {0x261E, 0x261E},
    {0x2640, 0x2640},   {0x2642, 0x2642},     {0x2660, 0x2661},
    {0x2663, 0x2665},   {0x2667, 0x266A},     {0x266C, 0x266D},
    {0x266F, 0x266F},   {0x269E, 0x269F},     {0x26BF, 0x26BF},
    {0x26C6, 0x26CD},   {0x26CF, 0x26D3},     {0x26D5, 0x26E1},
    {0x26E3, 0x26E3},   {0x26E8, 0x26E9},     {0x26EB, 0x26F1},
    {0x26F4, 0x26F4},   {0x26F6, 0x26F9},     {0x26FB, 0x26FC},
    {0x26FE, 0x26FF},   {0x273D, 0x273D},     {0x2776, 0x277F},
    {0x2B56, 0x2B59},   {0x3248, 0x324F},     {0xE000, 0xF8FF},
    {0xFE00, 0xFE0F},   {0xFFFD, 0xFFFD},     {0x1F100, 0x1F10A},
    {0x1F110, 0x1F12D}, {0x1F130, 0x1F169},   {0x1F170, 0x1F18D},
    {0x1F18F, 0x1F190}, {0x1F19B, 0x1F1AC},   {0xE0100, 0xE01EF},
    {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD},
};

// Binary search over [de, ate), so kAmbiguas must stay sorted by code point with no two ranges
// overlapping. Example: 0xE9 lands in {0xE8, 0xEA} and is ambiguous; 0x41 lies below the first
// range, ate shrinks to 0 and the answer is false.
bool ehAmbigua(char32_t cp) {
  std::size_t de = 0;
  std::size_t ate = sizeof kAmbiguas / sizeof kAmbiguas[0];
  while (de < ate) {
    const std::size_t meio = (de + ate) / 2;
    if (cp < kAmbiguas[meio].de) {
      ate = meio;
    } else if (cp > kAmbiguas[meio].ate) {
      de = meio + 1;
    } else {
      return true;
    }
  }
  return false;
}

}  // namespace

char32_t decodifica(const char* s, std::size_t n, std::size_t& tamanho) {
  const auto* b = reinterpret_cast<const unsigned char*>(s);
  tamanho = bytesDoCaractere(b, n);
  // A character cut short by the end of the n bytes is taken as one byte, so the caller always
  // advances.
  if (tamanho == 0) tamanho = 1;
  if (b[0] < 0x80) return b[0];
  const std::size_t esperados = bytesPeloPrimeiro(b[0]);
  // A byte that starts no character, or a start whose following bytes fail (a bad second byte, or
  // too few bytes), yields kInvalido with tamanho 1.
  if (esperados == 1 || tamanho != esperados) return kInvalido;
  // 0x7F >> esperados keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
  // for four. Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = b[0] & (0x7Fu >> esperados);
  for (std::size_t i = 1; i < esperados; ++i) cp = (cp << 6) | (b[i] & 0x3Fu);
  return cp;
}

int largura(char32_t cp) {
  // Controls of both sets take no column; printable ASCII is one column without asking the system.
  if (ehControle(cp) || ehControleC1(cp)) return 0;
  if (cp < 0x7F) return 1;
  return larguraDoSistema(cp);
}

bool junta(char32_t anterior, char32_t cp) {
  // A control on either side never joins, so a mark after a line end starts a grapheme of its own.
  if (ehControle(anterior) || ehControle(cp)) return false;
  // Whatever follows a zero width joiner joins, however wide it is.
  if (anterior == kJuntor) return true;
  // A skin tone joins whatever width the tables give it.
  if (ehModificador(cp)) return true;
  // Otherwise only a zero-width character joins; C1 controls also have width 0 but stand alone.
  return largura(cp) == 0 && !ehControleC1(cp);
}

// A combining mark is ambiguous too, but every terminal draws it in no
// column of its own: only a character that takes columns is in dispute.
bool disputado(const char* s, std::size_t n) {
  // decodifica always sets tamanho to 1 or more, so the loop advances through all n bytes.
  std::size_t tamanho = 0;
  char32_t anterior = 0;
  for (std::size_t i = 0; i < n; i += tamanho) {
    const char32_t cp = decodifica(s + i, n - i, tamanho);
    // An invalid byte is skipped without becoming anterior, so a joiner before it still counts for
    // the character after it.
    if (cp == kInvalido) continue;
    // Example: é (U+00E9) is in kAmbiguas with width 1, so it is disputed; U+0301 is in kAmbiguas
    // too, but with width 0 it is not disputed on its own.
    if (anterior == kJuntor || ehModificador(cp) || ehSeletorDeVariacao(cp) ||
        (ehAmbigua(cp) && largura(cp) > 0)) {
      return true;
    }
    anterior = cp;
  }
  return false;
}

std::size_t fimDoGrafema(const char* s, std::size_t n, std::size_t inicio,
                         bool utf) {
  // An inicio at or past n gives n, so a caller at the end stays there; without utf each byte is a
  // grapheme.
  if (inicio >= n) return n;
  if (!utf) return inicio + 1;
  std::size_t tamanho = 0;
  // The first character always belongs to the grapheme, even a control or an invalid byte; each
  // later one joins only if junta accepts it after the one just before.
  char32_t anterior = decodifica(s + inicio, n - inicio, tamanho);
  std::size_t i = inicio + tamanho;
  // Example: for bytes 65 CC 81 78 (e, U+0301, x) from 0, the mark joins and i becomes 3; x does
  // not, so 3 is returned.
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
  // fim must be above 0. Backs over at most three continuation bytes, never past index 0: the most
  // a four-byte character has after its first.
  std::size_t i = fim - 1;
  while (i > 0 && fim - i < 4 &&
         ehContinuacao(static_cast<unsigned char>(s[i]))) {
    --i;
  }
  std::size_t tamanho = 0;
  // The decoded character must end exactly at fim; for bytes 61 A9 with fim 2, backing to 0
  // decodes just the 61, so the last byte alone is taken, as kInvalido.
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
  // fim 0 gives 0; without utf the grapheme is the single byte before fim.
  if (fim == 0) return 0;
  if (!utf) return fim - 1;
  char32_t cp = 0;
  std::size_t inicio = inicioDoCaractere(s, fim, cp);
  // Walks back one character at a time while junta accepts the pair, the same pairs fimDoGrafema
  // tests forwards. Example: for 65 CC 81 with fim 3, the mark starts at 1, the e before it joins,
  // so 0 is returned.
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
