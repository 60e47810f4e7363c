// The columns and the characters drawn as one, as a terminal draws them.
#include "linha/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Largura {
  char32_t cp;
  int colunas;
};

TEST(utf8_test, largura_segue_as_tabelas_do_terminal) {
  const Largura casos[] = {
      {U'I', 1},      {U'\u00E3', 1},     {U'\u20AC', 1},     {U'\u0301', 0},
      {U'\u20DD', 0}, {U'\u0E31', 0},     {U'\u0E01', 1},     {U'\u200D', 0},
      {U'\uFE0F', 0}, {U'\u30A2', 2},     {U'\u4E2D', 2},     {U'\uFF21', 2},
      {U'\u2705', 2}, {U'\U0001F680', 2}, {U'\U0001F600', 2}, {U'\x01', 0},
      {U'\x7F', 0},   {U'\u0085', 0},
  };
  for (const Largura& c : casos) {
    EXPECT_EQ(utf8::largura(c.cp), c.colunas)
        << std::hex << static_cast<unsigned long>(c.cp);
  }
}

struct Decodificado {
  std::string bytes;
  char32_t cp;
  std::size_t tamanho;
};

TEST(utf8_test, decodifica_um_caractere_ou_um_byte_que_nao_comeca_nenhum) {
  const Decodificado casos[] = {
      {"I", U'I', 1},
      {"\xC3\xA3", U'\u00E3', 2},
      {"\xE2\x82\xAC", U'\u20AC', 3},
      // E0 starts a character of three bytes, as E1 to EF do.
      {"\xE0\xB8\x81", U'\u0E01', 3},
      {"\xF0\x9F\x9A\x80", U'\U0001F680', 4},
      {"\xC3", utf8::kInvalido, 1},
      {"\xE2\x82", utf8::kInvalido, 1},
      {"\xE2I", utf8::kInvalido, 1},
      {"\x80", utf8::kInvalido, 1},
      {"\xC0\x80", utf8::kInvalido, 1},
      {"\xE0\x80\x80", utf8::kInvalido, 1},
      {"\xED\xA0\x80", utf8::kInvalido, 1},
      // A low surrogate alone is no character either.
      {"\xED\xB0\x80", utf8::kInvalido, 1},
      {"\xED\xBF\xBF", utf8::kInvalido, 1},
      // The last characters before and after the surrogates.
      {"\xED\x9F\xBF", U'\uD7FF', 3},
      {"\xEE\x80\x80", U'\uE000', 3},
      {"\xF4\x90\x80\x80", utf8::kInvalido, 1},
  };
  for (const Decodificado& c : casos) {
    std::size_t tamanho = 0;
    EXPECT_EQ(utf8::decodifica(c.bytes.data(), c.bytes.size(), tamanho), c.cp)
        << c.bytes;
    EXPECT_EQ(tamanho, c.tamanho) << c.bytes;
  }
}

struct Grafema {
  std::string antes, grafema, depois;
};

TEST(utf8_test, um_caractere_e_o_que_se_junta_a_ele_sao_um_so) {
  const Grafema casos[] = {
      {"X", "I", "V"},
      {"X", "\xC3\xA3", "I"},
      {"", "e\xCC\x81", "I"},                  // e + combining acute
      {"X", "\xE0\xB8\x81\xE0\xB8\xB1", "I"},  // Thai ko kai + mai han-akat
      {"X", "1\xE2\x83\x9D", "I"},             // 1 + enclosing circle
      {"X", "\xE2\x9C\x85", "I"},              // U+2705
      {"X", "\xE2\x9D\xA4\xEF\xB8\x8F", "I"},  // heart + VS16
      {"X", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "I"},  // thumbs up + tone
      // A family: four emoji joined by ZWJ.
      {"X",
       "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91"
       "\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6",
       "I"},
      // A stray byte is a character of its own, and so is a control one.
      {"X", "\x80", "I"},
      {"X", "\x01", "\xCC\x81"},
  };
  for (const Grafema& c : casos) {
    const std::string s = c.antes + c.grafema + c.depois;
    const std::size_t inicio = c.antes.size();
    const std::size_t fim = inicio + c.grafema.size();
    EXPECT_EQ(utf8::fimDoGrafema(s.data(), s.size(), inicio, true), fim) << s;
    EXPECT_EQ(utf8::inicioDoGrafema(s.data(), fim, true), inicio) << s;
  }
}

TEST(utf8_test, sem_utf8_cada_byte_e_um_caractere) {
  const std::string s = "X\xC3\xA3I";
  EXPECT_EQ(utf8::fimDoGrafema(s.data(), s.size(), 1, false), 2u);
  EXPECT_EQ(utf8::inicioDoGrafema(s.data(), 3, false), 2u);
}

struct Disputa {
  std::string grafema;
  bool disputado;
};

// Where terminals part ways on the columns: joined sequences, skin tones,
// variation selectors, East Asia's ambiguous widths; not what every
// terminal draws alike, a combining accent (ambiguous, but in no column of
// its own) among it.
TEST(utf8_test, disputado_onde_os_terminais_diferem) {
  const Disputa casos[] = {
      {"\U0001F468\u200d\U0001F469\u200d\U0001F467", true},
      {"\U0001F44D\U0001F3FD", true},
      {"\u2764\uFE0F", true},
      {"\u2764\uFE0E", true},
      {"#\uFE0F\u20E3", true},
      {"\u00E9", true},
      {"\u20AC", true},
      {"\u00A1", true},
      {"\u2026", true},
      {"\u03B1", true},
      {"\uE000", true},
      {"I", false},
      {"\u00E3", false},
      {"\u00E7", false},
      {"e\u0301", false},
      {"\u4E2D", false},
      {"\U0001F680", false},
      {"\U0001F44D", false},
      {"\U0001F468\u200d", false},
      {"\xFF", false},
  };
  for (const Disputa& c : casos) {
    EXPECT_EQ(utf8::disputado(c.grafema.data(), c.grafema.size()), c.disputado)
        << c.grafema;
  }
}

}  // namespace
