// The built program over pipes, as a script runs it: no terminal at all.
#include "processo.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <random>
#include <string>
#include <tuple>

#include "casos.h"
#include "sessoes.h"

namespace {

using casos::operator<<;

const std::string kPrograma = ROMANOS_EXE;

// A pipe gets the texts as the locale says: in the C locale as they are,
// the a with tilde as the byte 0xE3, and in a UTF-8 locale as UTF-8. Each
// session runs under both, so that the result never rests on the one the
// tests happen to inherit.
const std::string kLocales[] = {"C", "C.UTF-8"};

class SessaoPorPipe
    : public testing::TestWithParam<std::tuple<Sessao, std::string>> {};

TEST_P(SessaoPorPipe, EscreveExatamenteOTexto) {
  const Sessao& sessao = std::get<0>(GetParam());
  const std::string& locale = std::get<1>(GetParam());
  const Execucao e = executa({kPrograma}, sessao.entrada, kPrazoMs,
                             {"LC_ALL=" + locale, "LANG=" + locale});
  ASSERT_TRUE(e.terminou);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.saida, locale == "C" ? sessao.saida : emUtf8(sessao.saida));
  EXPECT_EQ(e.erros, "");
}

INSTANTIATE_TEST_SUITE_P(
    Programa, SessaoPorPipe,
    testing::Combine(testing::ValuesIn(sessoes()), testing::ValuesIn(kLocales)),
    [](const testing::TestParamInfo<std::tuple<Sessao, std::string>>& caso) {
      std::string nome = std::string(std::get<0>(caso.param).nome) + "_" +
                         std::get<1>(caso.param);
      for (char& c : nome) {
        if (c == '.' || c == '-') c = '_';
      }
      return nome;
    });

// Without a UTF-8 locale on this machine the sessions above would run under
// two non-UTF-8 locales and could not see output recoded for a pipe.
TEST(Programa, LocaleUtf8DosTestesExiste) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  ASSERT_NE(utf8, nullptr) << "locale C.UTF-8 is not installed";
  EXPECT_STREQ(nl_langinfo_l(CODESET, utf8), "UTF-8");
  freelocale(utf8);
}

std::string milCiclos() {
  // Every refusal and every kind of result, a thousand times.
  const std::string ciclos[] = {"1 XIV VI q s", "7 2 X X s", "1 Xi 4 X A s",
                                "3 MMMM MMMM s", "1 MMMMMMMMMMMMMMMM 2 I X s"};
  std::string entrada;
  for (int i = 0; i < 1000; ++i) entrada += ciclos[i % 5] + "\n";
  return entrada + "4 X III n\n";
}

TEST(Programa, MilCiclosPorPipeEscrevemPoucasVezes) {
  const Execucao e = executa({kPrograma}, milCiclos());
  ASSERT_TRUE(e.terminou);
  EXPECT_EQ(e.status, 0);
  EXPECT_GT(e.escritas, 0);
  EXPECT_LE(e.escritas, 4 * 1001);
  EXPECT_EQ(e.saida.substr(e.saida.size() - 7), texto::fim);
  std::cout << "writes for 1001 piped cycles: " << e.escritas << "\n";
}

struct Hostil {
  const char* nome;
  std::string entrada;
};

std::string binarioAleatorio(unsigned semente, std::size_t tamanho) {
  std::mt19937 gerador(semente);
  std::string bytes(tamanho, '\0');
  for (char& c : bytes) c = static_cast<char>(gerador() & 0xFF);
  return bytes;
}

class EntradaHostil : public testing::TestWithParam<Hostil> {};

// Whatever comes in, the program ends by itself, cleanly, at the input's end.
TEST_P(EntradaHostil, TerminaLimpo) {
  const Execucao e = executa({kPrograma}, GetParam().entrada, 2 * kPrazoMs);
  ASSERT_TRUE(e.terminou);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.erros, "");
  ASSERT_GE(e.saida.size(), texto::fim.size());
  EXPECT_EQ(e.saida.substr(e.saida.size() - texto::fim.size()), texto::fim);
}

INSTANTIATE_TEST_SUITE_P(
    Programa, EntradaHostil,
    testing::Values(
        Hostil{"palavra_de_um_mega",
               "1 " + std::string(1 << 20, 'M') + " 1 I I s"},
        Hostil{"numero_de_um_mega", std::string(1 << 20, '9') + " 1 I I s"},
        Hostil{"brancos_de_um_mega", std::string(1 << 20, ' ')},
        Hostil{"bytes_nulos", std::string(4096, '\0')},
        Hostil{"nulos_entre_entradas", std::string("1\0 X\0\0 \0V s\0", 13)},
        Hostil{"binario_1", binarioAleatorio(1, 1 << 16)},
        Hostil{"binario_2", binarioAleatorio(2, 1 << 16)},
        Hostil{"binario_3", binarioAleatorio(3, 1 << 20)}),
    casos::PeloNome());

}  // namespace
