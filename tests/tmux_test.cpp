// The program in tmux, an emulator nobody here wrote: the line as tmux
// draws it and the cursor where tmux put it, the steps of the tests on
// libvterm's screen run again where emulators are known to part.
#include "tests/tmux.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
  ASSERT_TRUE(t.iniciado());
  ASSERT_TRUE(t.espera("Opcao:"));
  t.digita("1\r");
  ASSERT_TRUE(t.espera("sculo):"));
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

}  // namespace
