// The console's keyboard in process, on a scripted console: which typed
// byte answers a key request and which goes to the input stream.
#include "teclado.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "tests/console_roteirizado.h"
#include "tests/sessoes.h"

namespace {

using namespace texto;

class TecladoDoConsoleTest : public testing::Test {
 protected:
  void SetUp() override { roteiro = ConsoleRoteirizado(); }

  // The dialogue as main runs it when there is a keyboard.
  int executa() {
    Saida saida(console::escreveSaida);
    return executaDialogoNoConsole(saida);
  }
};

TEST_F(TecladoDoConsoleTest, ColagemDeLinhasNaPerguntaDaSeusCiclos) {
  roteiro.linhas = {"1 X V\n"};
  roteiro.rajadas = {{"s1 I I\n2 X I\nn"}, {"s"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  // Each kept line is shown at the prompt that takes it; the question in
  // between waited for a key of its own.
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("XV")) + novoCiclo + menu +
                              "<1 I I\n>" + primeiro + segundo +
                              resultado("II") + pergunta + novoCiclo + menu +
                              "<2 X I\n>" + primeiro + segundo +
                              resultado("IX") + pergunta + fim + pausa + "\n");
  // The pasted n answered the last question from the queue.
  EXPECT_EQ(roteiro.esperas, 3);
}

TEST_F(TecladoDoConsoleTest, LinhaParcialGuardadaSeJuntaAoQueSeDigitaDepois) {
  roteiro.linhas = {"1 X V\n", " X V\n"};
  roteiro.rajadas = {{"s1"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("XV")) + novoCiclo + menu +
                              "<1>" + primeiro + segundo + resultado("XV") +
                              pergunta + fim + pausa + "\n");
}

TEST_F(TecladoDoConsoleTest, LinhasAdiantadasVaoTodasParaAEntrada) {
  roteiro.linhas = {"1 I I\n", "2 X I\n", "3 V V\n"};
  roteiro.linhasAdiantadas = 3;
  roteiro.rajadas = {{"s"}, {"s"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("II")) + novoCiclo +
                              ciclo(resultado("IX")) + novoCiclo +
                              ciclo(resultado("XXV")) + fim + pausa + "\n");
}

// Far more than a terminal's own buffer holds: none of it is dropped.
TEST_F(TecladoDoConsoleTest, ColagemGrandeNaoPerdeNenhumaLinha) {
  constexpr int kLinhas = 5000;
  for (int i = 0; i < kLinhas; ++i) roteiro.linhas.push_back("1 I I\n");
  roteiro.linhasAdiantadas = kLinhas;
  for (int i = 1; i < kLinhas; ++i) roteiro.rajadas.push_back({"s"});
  roteiro.rajadas.push_back({"n"});
  roteiro.rajadas.push_back({"x"});
  EXPECT_EQ(executa(), 0);
  std::string esperado = banner + ciclo(resultado("II"));
  for (int i = 1; i < kLinhas; ++i) {
    esperado += novoCiclo + ciclo(resultado("II"));
  }
  EXPECT_EQ(roteiro.tela, esperado + fim + pausa + "\n");
}

TEST_F(TecladoDoConsoleTest, FimDaEntradaDigitadoAdiantadoVemDepoisDasLinhas) {
  roteiro.linhas = {"1 I I\n", "2 X I\n", ""};
  roteiro.linhasAdiantadas = 3;
  roteiro.rajadas = {{"s"}, {"s"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("II")) + novoCiclo +
                              ciclo(resultado("IX")) + novoCiclo + menu + fim);
}

struct Tecla {
  const char* nome;
  std::vector<ConsoleRoteirizado::Rajada> rajadas;
  bool utf8;
  std::size_t invalidas;
};

void PrintTo(const Tecla& caso, std::ostream* os) { *os << caso.nome; }

class UmaTecla : public TecladoDoConsoleTest,
                 public testing::WithParamInterface<Tecla> {};

// However its bytes arrive, one key press gives one answer; a byte that
// only looks like the start of a longer key does not swallow the next.
TEST_P(UmaTecla, DaUmaResposta) {
  roteiro.linhas = {"1 I I\n"};
  roteiro.utf8 = GetParam().utf8;
  roteiro.rajadas.assign(GetParam().rajadas.begin(), GetParam().rajadas.end());
  roteiro.rajadas.push_back({"n"});
  roteiro.rajadas.push_back({"x"});
  EXPECT_EQ(executa(), 0);
  std::string esperado = banner + ciclo(resultado("II"));
  for (std::size_t i = 0; i < GetParam().invalidas; ++i) {
    esperado += opcaoInvalida + pergunta;
  }
  EXPECT_EQ(roteiro.tela, esperado + fim + pausa + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, UmaTecla,
    testing::Values(
        Tecla{"seta_de_uma_vez", {{"\x1b[A"}}, false, 1},
        Tecla{
            "seta_em_pedacos", {{"\x1b"}, {"[", true}, {"A", true}}, false, 1},
        Tecla{"esc_sozinho", {{"\x1b"}}, false, 1},
        Tecla{"f1", {{"\x1bOP"}}, false, 1},
        Tecla{"f5", {{"\x1b[15~"}}, false, 1},
        Tecla{"alt_s", {{"\x1bs"}}, false, 1},
        Tecla{"emoji", {{"\xf0\x9f\x98\x80"}}, true, 1},
        Tecla{"emoji_em_pedacos", {{"\xf0\x9f"}, {"\x98\x80", true}}, true, 1},
        Tecla{"byte_e0_de_code_page", {{"\xe0"}, {"q"}}, false, 2},
        Tecla{"inicio_utf8_sem_continuacao", {{"\xc3q"}}, true, 2},
        Tecla{"duas_teclas_numa_rajada", {{"qq"}}, false, 2}),
    [](const testing::TestParamInfo<Tecla>& info) {
      return std::string(info.param.nome);
    });

// Standard input from a file: what is typed can only ever be keys.
TEST_F(TecladoDoConsoleTest, ComEntradaDeArquivoORestoDaRajadaSaoTeclas) {
  roteiro.entradaEhTeclado = false;
  roteiro.linhas = {"1 X V\n2 X I\n"};
  roteiro.rajadas = {{"s1\nn"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("XV")) + novoCiclo +
                              ciclo(resultado("IX")) + opcaoInvalida +
                              pergunta + opcaoInvalida + pergunta + fim +
                              pausa + "\n");
}

}  // namespace
