// Text typed ahead handed over a character at a time: each character's
// bytes whole, by the rule the screen draws characters by.
#include "linha/texto_adiantado.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linha/utf8.h"

namespace {

struct Caso {
  std::string texto;
  std::vector<std::string> caracteres;
  bool utf8 = true;
};

TEST(TextoAdiantado, DaUmCaractereInteiroDeCadaVez) {
  const Caso casos[] = {
      {"\xe2\x82\xac"
       "a",
       {"\xe2\x82\xac", "a"}},
      {"\xf0\x9f\x9a\x80\xc3\xa3", {"\xf0\x9f\x9a\x80", "\xc3\xa3"}},
      // A surrogate, overlong forms, past U+10FFFF: no characters, a byte
      // each.
      {"\xed\xa0\x80", {"\xed", "\xa0", "\x80"}},
      {"\xe0\x80\x80", {"\xe0", "\x80", "\x80"}},
      {"\xf4\x90\x80\x80", {"\xf4", "\x90", "\x80", "\x80"}},
      {"\xc0\xaf", {"\xc0", "\xaf"}},
      // Cut short where the text ends, and stray continuation bytes.
      {"a\xe2\x82", {"a", "\xe2", "\x82"}},
      {"\x80\xbf", {"\x80", "\xbf"}},
      // Without UTF-8 each byte is a character.
      {"\xc3\xa3", {"\xc3", "\xa3"}, false},
  };
  for (const Caso& c : casos) {
    TextoAdiantado adiantado;
    adiantado.acrescenta(c.texto.data(), c.texto.size(), false);
    std::vector<std::string> tirados;
    std::size_t inicio = 0;
    while (!adiantado.vazio()) {
      char destino[8];
      const std::size_t n = adiantado.tiraCaractere(destino, c.utf8);
      ASSERT_GT(n, 0u) << testing::PrintToString(c.texto);
      tirados.emplace_back(destino, n);
      // The screen takes the same bytes for one character.
      if (c.utf8) {
        std::size_t tamanho = 0;
        utf8::decodifica(c.texto.data() + inicio, c.texto.size() - inicio,
                         tamanho);
        EXPECT_EQ(tamanho, n) << testing::PrintToString(c.texto);
      }
      inicio += n;
    }
    EXPECT_EQ(tirados, c.caracteres) << testing::PrintToString(c.texto);
  }
}

}  // namespace
