// The program itself in a pseudo-terminal, what it writes drawn by libvterm:
// the cells a person sees and the cursor among them, where habits and real
// emulators part from a plain reading of the bytes (emoji drawn in several
// cells, the right margin, a slow link, keys bunched by a link, an Enter
// too many).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tests/emulador.h"
#include "tests/sessoes.h"
#include "tests/terminal.h"

namespace {

using namespace texto;

const std::string kPrograma = ROMANOS_EXE;

// The screen as it is now.
std::unique_ptr<Emulador> tela(const Terminal& t, int colunas) {
  auto e =
      std::make_unique<Emulador>(colunas, Terminal::kLinhasDaJanela, false);
  e->escreve(t.tela());
  return e;
}

// Reads the screen until it is as esta says, or the deadline passes.
testing::AssertionResult esperaTela(
    Terminal& t, int colunas, const std::function<bool(const Emulador&)>& esta,
    const std::string& oQue) {
  const auto limite = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(prazo(kPrazoMs));
  for (;;) {
    const std::unique_ptr<Emulador> e = tela(t, colunas);
    if (esta(*e)) return testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() > limite) {
      return testing::AssertionFailure()
             << "the screen never showed " << oQue << " in " << prazo(kPrazoMs)
             << " ms:\n"
             << e->retrato();
    }
    t.aguarda(20);
  }
}

std::string semBrancos(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c != ' ') r += c;
  }
  return r;
}

// What the screen holds, cell by cell, with no blanks: what a person reads.
std::string lido(const Emulador& e) { return semBrancos(e.escrito(0)); }

// The cursor on the cell that holds texto.
std::function<bool(const Emulador&)> cursorSobre(const std::string& texto) {
  return [texto](const Emulador& e) {
    return e.naCelula(e.cursor().row, e.cursor().col) == texto;
  };
}

// A text of the program's as the terminal gets it: a line end is a
// carriage return and a line feed.
std::string naTela(const std::string& texto) {
  std::string r;
  for (char c : texto) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

bool terminaCom(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() &&
         s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

class NaLargura : public testing::TestWithParam<int> {};

// Each emoji of a family, and a skin tone, in the cells the terminal gives
// them: Left lands before the character after the family, and Ctrl-U
// leaves nothing of the line on the screen.
TEST_P(NaLargura, LargurasDosEmojiComoOTerminalDesenha) {
  const int w = GetParam();
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, w);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  t.digita(
      "a\u00e3\u20ac\u2705\U0001F680\u30cf\U0001F468\u200d\U0001F469\u200d"
      "\U0001F467\U0001F44D\U0001F3FDb");
  ASSERT_TRUE(esperaTela(
      t, w,
      [](const Emulador& e) { return terminaCom(lido(e), "\U0001F3FDb"); },
      "the line typed"));
  t.digita("\x1b[D");
  ASSERT_TRUE(esperaTela(t, w, cursorSobre("b"), "the cursor on the b"));
  t.digita("\x1b[D");
  ASSERT_TRUE(esperaTela(t, w, cursorSobre("\U0001F44D"),
                         "the cursor on the thumb, the skin tone and all"));
  t.digita("\x1b[F\x15XIV");
  ASSERT_TRUE(esperaTela(
      t, w,
      [](const Emulador& e) {
        return terminaCom(lido(e), semBrancos(primeiro) + "XIV") &&
               e.naCelula(e.cursor().row, e.cursor().col - 1) == "V";
      },
      "the prompt, then XIV and the cursor after it"));
  t.digita("\nI\n");
  ASSERT_TRUE(t.espera(naTela(resultado("XV"))));
}

// The prompt and the line end in the last column: the cursor waits at the
// start of the next row, where the next character goes; and Enter there
// makes no empty row.
TEST_P(NaLargura, NaMargemOCursorVaiParaALinhaSeguinte) {
  const int w = GetParam();
  // Blanks before the numeral, so that a valid one fills the row.
  const std::size_t n =
      static_cast<std::size_t>(w - static_cast<int>(primeiro.size()) % w);
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, w);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  t.digita(std::string(n - 2, ' ') + "XI");
  auto naMargem = [w](const Emulador& e) {
    const VTermPos c = e.cursor();
    return c.col == 0 && c.row > 0 && e.naCelula(c.row - 1, w - 1) == "I";
  };
  ASSERT_TRUE(esperaTela(t, w, naMargem, "the cursor at the next row's start"));
  t.digita("V");
  ASSERT_TRUE(esperaTela(
      t, w,
      [](const Emulador& e) {
        return e.cursor().col == 1 && e.naCelula(e.cursor().row, 0) == "V";
      },
      "the V at the start of the row"));
  t.digita("\x7f");
  ASSERT_TRUE(
      esperaTela(t, w, naMargem, "the cursor at the next row's start again"));
  const int linhaDoCursor = tela(t, w)->cursor().row;
  t.digita("\n");
  ASSERT_TRUE(t.espera(segundo));
  t.digita("I\n");
  ASSERT_TRUE(t.espera(naTela(resultado("XII"))));
  const std::unique_ptr<Emulador> e = tela(t, w);
  EXPECT_EQ(e->texto(linhaDoCursor).rfind("Digite o segundo", 0), 0u)
      << e->retrato();
}

INSTANTIATE_TEST_SUITE_P(Tela, NaLargura, testing::Values(20, 50, 80));

// Enter on an empty line, at the menu and at a numeral: the prompt again
// on the row the cursor went to.
TEST(TelaNoTerminal, LinhaVaziaMostraOPedidoDeNovo) {
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, 80);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("\n");
  auto noPedido = [](const std::string& pedido) {
    return [pedido](const Emulador& e) {
      const VTermPos c = e.cursor();
      return c.row > 0 && e.texto(c.row) + " " == pedido &&
             e.texto(c.row - 1) + " " == pedido &&
             c.col == static_cast<int>(pedido.size());
    };
  };
  ASSERT_TRUE(esperaTela(t, 80, noPedido("Opcao: "), "Opcao: on two rows"));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  t.digita("  \n");
  ASSERT_TRUE(
      esperaTela(t, 80, noPedido(primeiro), "the first prompt on two rows"));
  t.digita("X V\n");
  ASSERT_TRUE(t.espera(naTela(resultado("XV"))));
}

// "s", then the option and Enter, joined into one write as a link that
// bunches keys sends them: the s answers, and the rest is the option.
TEST(TelaNoTerminal, RespostaJuntaComAOpcao) {
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, 80);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 X V\n");
  ASSERT_TRUE(t.espera(pergunta));
  t.digita("s3\r");
  ASSERT_TRUE(t.esperaVezes(primeiro, 2));
  t.digita("X II\n");
  ASSERT_TRUE(t.espera(naTela(resultado("XX"))));
  const std::unique_ptr<Emulador> e = tela(t, 80);
  EXPECT_NE(e->retrato().find("|Opcao: 3\n"), std::string::npos)
      << e->retrato();
}

// Each byte a quarter of a second after the one before, as over a slow
// link: Left is still Left. A machine that stretched a gap past the
// program's wait shows nothing, and the run is made again.
TEST(TelaNoTerminal, EnlaceLentoMantemAsSetas) {
  for (int vez = 0; vez < 5; ++vez) {
    Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, 80);
    ASSERT_TRUE(t.espera("Opcao: "));
    t.digita("1\n");
    ASSERT_TRUE(t.espera(primeiro));
    if (!t.digitaAosPoucos("XV\x1b[DI", 260, 450)) continue;
    ASSERT_TRUE(esperaTela(
        t, 80,
        [](const Emulador& e) {
          return terminaCom(lido(e), semBrancos(primeiro) + "XIV");
        },
        "XIV at the prompt"));
    t.digita("\nI\n");
    ASSERT_TRUE(t.espera(naTela(resultado("XV"))));
    return;
  }
  GTEST_SKIP() << "the machine never kept the gaps under 450 ms";
}

}  // namespace
