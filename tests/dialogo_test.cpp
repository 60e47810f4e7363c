// The dialogue driven in memory: input in, exact output bytes out.
#include "dialogo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sessoes.h"

namespace {

// Delivers the input in the pieces given, one per read, as a terminal hands
// over one line at a time, and records what was on screen at each read.
struct Console {
  std::vector<std::string> pedacos;
  std::size_t proximo = 0;
  std::string tela;
  bool registraTela = false;
  std::vector<std::string> telaAoLer;
  int escritas = 0;

  Saida saida{[this](const char* texto, std::size_t tamanho) {
    tela.append(texto, tamanho);
    ++escritas;
  }};
  Entrada entrada{[this](char* destino, std::size_t capacidade) {
                    if (registraTela) telaAoLer.push_back(tela);
                    if (proximo == pedacos.size()) return std::size_t{0};
                    std::string& pedaco = pedacos[proximo];
                    const std::size_t n = std::min(capacidade, pedaco.size());
                    pedaco.copy(destino, n);
                    pedaco.erase(0, n);
                    if (pedaco.empty()) ++proximo;
                    return n;
                  },
                  &saida};

  explicit Console(std::vector<std::string> p) : pedacos(std::move(p)) {}
};

// Keys pressed on a keyboard, apart from the input stream.
class TecladoRoteirizado final : public Teclado {
 public:
  explicit TecladoRoteirizado(std::string teclas)
      : teclas_(std::move(teclas)) {}
  int leTecla() override {
    if (proxima_ == teclas_.size()) return semTecla;
    return static_cast<unsigned char>(teclas_[proxima_++]);
  }
  bool temPessoa() const override { return true; }
  std::size_t lidas() const { return proxima_; }

 private:
  std::string teclas_;
  std::size_t proxima_ = 0;
};

class SessaoSemTeclado : public testing::TestWithParam<Sessao> {};

TEST_P(SessaoSemTeclado, EscreveExatamenteOTexto) {
  Console console({GetParam().entrada});
  TecladoDaEntrada teclado(console.entrada);
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  EXPECT_EQ(console.tela, GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Dialogo, SessaoSemTeclado,
                         testing::ValuesIn(sessoes()),
                         [](const testing::TestParamInfo<Sessao>& info) {
                           return std::string(info.param.nome);
                         });

TEST(Dialogo, TeclaVemDoTecladoENaoDaLinhaAdiantada) {
  using namespace texto;
  // The second cycle's entries were typed ahead; the keyboard answers.
  Console console({"1 X V\n2 X I\n"});
  TecladoRoteirizado teclado("snx");
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  EXPECT_EQ(console.tela, banner + ciclo(resultado("XV")) + novoCiclo +
                              ciclo(resultado("IX")) + fim + pausa + "\n");
  EXPECT_EQ(teclado.lidas(), 3u);
}

TEST(Dialogo, PausaEsperaUmaTeclaDepoisDaDespedida) {
  using namespace texto;
  Console console({"1 I I\n"});
  TecladoRoteirizado teclado("?N");
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  // The pause found no key: the request was shown, the line end still comes.
  EXPECT_EQ(console.tela, banner + ciclo(resultado("II")) + opcaoInvalida +
                              pergunta + fim + pausa + "\n");
}

TEST(Dialogo, TecladoQueSomeTerminaSemPausa) {
  using namespace texto;
  Console console({"1 I I\n"});
  TecladoRoteirizado teclado("");
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  EXPECT_EQ(console.tela, banner + ciclo(resultado("II")) + fim);
}

TEST(Dialogo, CadaPedidoEstaNaTelaAntesDeEsperar) {
  using namespace texto;
  Console console({"7\n", "1\n", "XIV\n", "VI\n", "q\n", "n\n"});
  console.registraTela = true;
  TecladoDaEntrada teclado(console.entrada);
  executaDialogo(console.entrada, console.saida, teclado);
  const std::vector<std::string> esperado = {
      banner + menu,
      banner + menu + opcaoInvalida + menu,
      banner + menu + opcaoInvalida + menu + primeiro,
      banner + menu + opcaoInvalida + menu + primeiro + segundo,
      banner + menu + opcaoInvalida + ciclo(resultado("XX")),
      banner + menu + opcaoInvalida + ciclo(resultado("XX")) + opcaoInvalida +
          pergunta,
  };
  EXPECT_EQ(console.telaAoLer, esperado);
}

TEST(Dialogo, UmaEscritaPorEsperaNoMaximo) {
  // A terminal hands over one line per read: the dialogue may then write
  // once per prompt, four times a cycle, but no more.
  std::vector<std::string> linhas;
  constexpr int kCiclos = 1000;
  for (int i = 0; i < kCiclos; ++i) {
    linhas.insert(linhas.end(), {"1\n", "MMMDCCCLXXXVII\n", "I\n", "s\n"});
  }
  Console console(linhas);
  TecladoDaEntrada teclado(console.entrada);
  executaDialogo(console.entrada, console.saida, teclado);
  // The last two: the menu before the input ends, and the farewell.
  EXPECT_LE(console.escritas, 4 * kCiclos + 2);
  EXPECT_GE(console.escritas, 4 * kCiclos);
}

TEST(Dialogo, EntradaDeUmaVezSaiEmPoucasEscritas) {
  std::string tudo;
  for (int i = 0; i < 1000; ++i) tudo += "3 XII XII s\n";
  Console console({tudo});
  TecladoDaEntrada teclado(console.entrada);
  executaDialogo(console.entrada, console.saida, teclado);
  // The output is flushed only when the buffer fills or input would wait.
  const std::size_t cheias = console.tela.size() / 4096;
  EXPECT_LE(console.escritas, static_cast<int>(cheias + 3));
}

}  // namespace
