// The program in tmux, which answers where its cursor is as it draws: the
// family of three emoji in two columns, not the six the system's tables
// give, and its rows wrapped again on a change of width. The steps of the
// tests on libvterm's screen, run again in an emulator nobody here wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/textos.h"
#include "tests/tmux.h"

namespace {

const std::string kPrograma = ROMANOS_EXE;
const std::string kFamilia = "\U0001F468\u200d\U0001F469\u200d\U0001F467";
const std::string kPolegar = "\U0001F44D\U0001F3FD";

// The rows (from 0) whose text starts with inicio.
std::vector<int> linhasQueComecam(const std::string& tela,
                                  const std::string& inicio) {
  std::vector<int> r;
  std::istringstream linhas(tela);
  std::string linha;
  for (int y = 0; std::getline(linhas, linha); ++y) {
    if (linha.rfind(inicio, 0) == 0) r.push_back(y);
  }
  return r;
}

std::string linha(const std::string& tela, int y) {
  std::istringstream linhas(tela);
  std::string l;
  for (int i = 0; i <= y; ++i) {
    if (!std::getline(linhas, l)) return "";
  }
  return l;
}

// At 40 columns, behind the first prompt's two rows: Left lands on the D
// where tmux drew it, and End, Ctrl-U leave the prompt whole.
TEST(NoTmuxPerguntado, EmojiOndeOTmuxDesenha) {
  ROMANOS_PULA_SEM_TMUX();
  Tmux t({kPrograma}, {"LC_ALL=C.UTF-8"}, 40, 20);
  ASSERT_TRUE(noPrimeiroNumeral(t));
  const std::vector<int> prompt =
      linhasQueComecam(t.tela(), texto::primeiro.substr(0, 40));
  ASSERT_EQ(prompt.size(), 1u) << t.retrato();
  const int y = prompt[0];
  t.digita("A" + kFamilia + "C" + kPolegar + "D");
  ASSERT_TRUE(t.espera("C" + kPolegar + "D"));
  // Typed at the end, the D leaves the cursor where tmux put it.
  const Cursor fim = t.cursor();
  ASSERT_EQ(fim.y, y + 1) << t.retrato();
  t.teclas({"Left"});
  ASSERT_TRUE(t.esperaCursor({fim.x - 1, fim.y}));
  t.teclas({"End", "C-u"});
  ASSERT_TRUE(t.esperaCursor({8, y + 1}));
  EXPECT_EQ(linha(t.tela(), y), texto::primeiro.substr(0, 40)) << t.retrato();
  EXPECT_EQ(linha(t.tela(), y + 1), "sculo):") << t.retrato();
  t.digita("XIV\rI\r");
  ASSERT_TRUE(t.espera("O resultado e:  XV"));
}

// Reads the window until feito holds, or the deadline passes.
template <typename Condicao>
bool ate(Condicao feito) {
  const long limite = agoraMs() + prazo(kPrazoMs);
  while (!feito()) {
    if (agoraMs() > limite) return false;
    usleep(20000);
  }
  return true;
}

// tmux wraps its rows again, where the environment, without TMUX and
// TERM_PROGRAM (over ssh, say), says nothing of it: where the cursor went
// tells, and the line is drawn once, at 25 columns and back at 40. A V typed
// after each change shows once the program has drawn the line again.
TEST(NoTmuxPerguntado, RedimensionadoComoOTmuxFez) {
  ROMANOS_PULA_SEM_TMUX();
  Tmux t({kPrograma}, {"TMUX", "TERM_PROGRAM", "LC_ALL=C.UTF-8"}, 40, 20);
  ASSERT_TRUE(noPrimeiroNumeral(t));
  t.digita(std::string(60, 'I'));
  ASSERT_TRUE(t.espera(std::string(28, 'I')));
  int celulas = static_cast<int>(texto::primeiro.size()) + 60;
  for (const int colunas : {25, 40}) {
    SCOPED_TRACE(std::to_string(colunas) + " columns");
    t.redimensiona(colunas, 20);
    t.digita("V");
    ++celulas;
    const auto desenhada = [&] {
      const std::string tela = t.tela();
      const std::vector<int> p = linhasQueComecam(tela, "Digite o primeiro");
      if (p.size() != 1) return false;
      const int fim = p[0] + (celulas - 1) / colunas;
      const std::string ultima = linha(tela, fim);
      return linha(tela, p[0] - 1) == "Opcao: 1" && !ultima.empty() &&
             ultima.back() == 'V' &&
             t.cursor() == Cursor{celulas % colunas, p[0] + celulas / colunas};
    };
    EXPECT_TRUE(ate(desenhada)) << t.retrato();
    EXPECT_EQ(linhasQueComecam(t.tela(true), "Digite o primeiro").size(), 1u)
        << t.tela(true);
  }
}

}  // namespace
