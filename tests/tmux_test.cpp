// The program in tmux, an emulator nobody here wrote: the line as tmux
// draws it and the cursor where tmux put it, the steps of the tests on
// libvterm's screen run again where emulators are known to part.
#include "tests/tmux.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/textos.h"

namespace {

const std::string kPrograma = ROMANOS_EXE;

// The row (from 0) whose text starts with inicio, or -1.
int linhaQueComeca(const std::string& tela, const std::string& inicio) {
  std::istringstream linhas(tela);
  std::string linha;
  for (int y = 0; std::getline(linhas, linha); ++y) {
    if (linha.rfind(inicio, 0) == 0) return y;
  }
  return -1;
}

// At 40 columns the first prompt takes a row and 8 columns of the next;
// 60 I then fill that row and 28 columns of a third.
TEST(NoTmux, LinhaQueDobraAMargemComHomeEEnd) {
  ROMANOS_PULA_SEM_TMUX();
  Tmux t({kPrograma}, {"LC_ALL=C.UTF-8"}, 40, 20);
  ASSERT_TRUE(noPrimeiroNumeral(t));
  const int y = linhaQueComeca(t.tela(), texto::primeiro.substr(0, 40));
  ASSERT_GE(y, 0) << t.retrato();
  t.digita(std::string(60, 'I'));
  ASSERT_TRUE(t.esperaCursor({28, y + 2}));
  EXPECT_EQ(linhaQueComeca(t.tela(), std::string(28, 'I')), y + 2)
      << t.retrato();
  t.teclas({"Home"});
  ASSERT_TRUE(t.esperaCursor({8, y + 1}));
  t.digita("X");
  ASSERT_TRUE(t.esperaLinha(y + 2, std::string(29, 'I')));
  ASSERT_TRUE(t.esperaLinha(y + 1, "sculo): X" + std::string(31, 'I')));
  EXPECT_EQ(t.cursor(), (Cursor{9, y + 1})) << t.retrato();
  t.teclas({"End"});
  ASSERT_TRUE(t.esperaCursor({29, y + 2}));
}

// The rows of the first prompt and 60 I at 40 columns, from row y.
bool linhaInteira(const std::string& tela, int y) {
  std::istringstream linhas(tela);
  std::vector<std::string> l;
  for (std::string linha; std::getline(linhas, linha);) l.push_back(linha);
  const auto em = [&l](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < l.size()
               ? l[static_cast<std::size_t>(i)]
               : std::string();
  };
  return em(y) == texto::primeiro.substr(0, 40) &&
         em(y + 1) == "sculo): " + std::string(32, 'I') &&
         em(y + 2) == std::string(28, 'I');
}

// The last row (from 0) whose text starts with inicio, or -1.
int ultimaQueComeca(const std::string& tela, const std::string& inicio) {
  std::istringstream linhas(tela);
  std::string linha;
  int achada = -1;
  for (int y = 0; std::getline(linhas, linha); ++y) {
    if (linha.rfind(inicio, 0) == 0) achada = y;
  }
  return achada;
}

// Under bash at 40×20: option 1, 60 I, Home, Ctrl-Z. bash's report of the
// stop comes below the line, which stays whole; after fg the line is drawn
// again with the cursor on its first I, and Ctrl-C there leaves bash's
// prompt below it.
TEST(NoTmux, CtrlZECtrlCDeixamALinhaInteira) {
  ROMANOS_PULA_SEM_TMUX();
  Tmux t({kPrograma}, {"LC_ALL=C.UTF-8"}, 40, 20, true);
  ASSERT_TRUE(noPrimeiroNumeral(t));
  t.digita(std::string(60, 'I'));
  t.teclas({"Home"});
  const std::string inicio = texto::primeiro.substr(0, 40);
  int y = ultimaQueComeca(t.tela(), inicio);
  ASSERT_TRUE(t.esperaCursor({8, y + 1}));
  ASSERT_TRUE(linhaInteira(t.tela(), y)) << t.retrato();

  t.teclas({"C-z"});
  ASSERT_TRUE(t.esperaQue(
      [](const std::string& agora) {
        const int parado = ultimaQueComeca(agora, "[1]+  Stopped");
        return parado >= 0 && ultimaQueComeca(agora, "$") > parado;
      },
      "bash's prompt after its report of the stop"));
  std::string tela = t.tela();
  y = ultimaQueComeca(tela, inicio);
  EXPECT_TRUE(linhaInteira(tela, y)) << t.retrato();
  EXPECT_GT(ultimaQueComeca(tela, "[1]+  Stopped"), y + 2) << t.retrato();

  t.digita("fg\r");
  ASSERT_TRUE(t.esperaQue(
      [&](const std::string& agora) {
        const int p = ultimaQueComeca(agora, inicio);
        return p > ultimaQueComeca(agora, "$ fg") && linhaInteira(agora, p) &&
               t.cursor() == Cursor{8, p + 1};
      },
      "the line below fg, the cursor on its first I"));

  t.teclas({"C-c"});
  ASSERT_TRUE(t.esperaQue(
      [&](const std::string& agora) {
        return ultimaQueComeca(agora, "$") > ultimaQueComeca(agora, inicio) + 2;
      },
      "bash's prompt below the line"));
  tela = t.tela();
  y = ultimaQueComeca(tela, inicio);
  EXPECT_TRUE(linhaInteira(tela, y)) << t.retrato();
  const Cursor noFim = t.cursor();
  EXPECT_EQ(noFim.x, 2) << t.retrato();
  EXPECT_EQ(noFim.y, ultimaQueComeca(tela, "$")) << t.retrato();
}

// How many rows the window's scrollback holds.
std::size_t linhasDoHistorico(const Tmux& t) {
  const std::string tudo = t.tela(true);
  std::size_t n = 0;
  for (char c : tudo) n += c == '\n' ? 1 : 0;
  return n;
}

// 10,000 I at 40 × 20: the line takes 252 rows. Home shows its first, the
// prompt's among them; a V typed there shows at the cursor, and the
// scrollback stays as it was; End shows its last.
TEST(NoTmux, LinhaMaisAltaQueATela) {
  ROMANOS_PULA_SEM_TMUX();
  Tmux t({kPrograma}, {"LC_ALL=C.UTF-8"}, 40, 20);
  ASSERT_TRUE(noPrimeiroNumeral(t));
  t.digita(std::string(10000, 'I'));
  // The cell after the last I is 48 + 10,000 from the prompt's start: row
  // 251, column 8, at the screen's bottom.
  ASSERT_TRUE(t.esperaCursor({8, 19}));
  t.teclas({"Home"});
  ASSERT_TRUE(t.esperaCursor({8, 1}));
  ASSERT_TRUE(t.esperaLinha(0, texto::primeiro.substr(0, 40)));
  ASSERT_TRUE(t.esperaLinha(1, "sculo): " + std::string(32, 'I')));
  const std::size_t historico = linhasDoHistorico(t);
  t.digita("V");
  ASSERT_TRUE(t.esperaLinha(1, "sculo): V" + std::string(31, 'I')));
  ASSERT_TRUE(t.esperaCursor({9, 1}));
  for (int y = 2; y < 20; ++y) {
    ASSERT_TRUE(t.esperaLinha(y, std::string(40, 'I')));
  }
  EXPECT_EQ(linhasDoHistorico(t), historico) << t.retrato();
  t.teclas({"End"});
  ASSERT_TRUE(t.esperaCursor({9, 19}));
  ASSERT_TRUE(t.esperaLinha(19, std::string(9, 'I')));
  ASSERT_TRUE(t.esperaLinha(18, std::string(40, 'I')));
  t.teclas({"BSpace"});
  ASSERT_TRUE(t.esperaCursor({8, 19}));
  t.teclas({"Enter"});
  // V and 9,999 I: more letters than a numeral has.
  ASSERT_TRUE(t.espera("Invalido! Digite no maximo 14 caracteres"));
  ASSERT_TRUE(t.espera("Opcao:"));
}

}  // namespace
