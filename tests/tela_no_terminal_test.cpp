// The program itself in a pseudo-terminal, what it writes drawn by libvterm:
// the cells a person sees and the cursor among them, where habits and real
// emulators part from a plain reading of the bytes (emoji drawn in several
// cells, the right margin, a slow link, keys bunched by a link, an Enter
// too many).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "linha/colagem_vt.h"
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

// --- A terminal that is asked where it draws ---

const std::string kFamilia = "\U0001F468\u200d\U0001F469\u200d\U0001F467";
const std::string kPolegar = "\U0001F44D\U0001F3FD";
// A character every terminal draws in two columns, standing for the family
// where a terminal draws it so.
const std::string kLargo = "\u4e2d";
const std::string kPergunta = "\x1b[6n";

// The terminal the program is in, drawn by libvterm, which answers where
// its cursor is (ESC [ 6 n) as it draws: as xterm does, the family of
// three emoji in six columns, its rows cut on a change of width; as tmux
// does, the family in two columns, as one wide character; or it never
// answers. The test's own checks read this screen.
class Respondente {
 public:
  enum class Como { xterm, tmux, nunca };

  Respondente(Terminal& t, int colunas, Como como)
      : t_(t), tela_(colunas, Terminal::kLinhasDaJanela, false), como_(como) {
    t_.respondeCom(
        [this](const std::string& escrito) { return recebe(escrito); });
  }
  ~Respondente() { t_.respondeCom(nullptr); }

  const Emulador& tela() const { return tela_; }
  int perguntas() const { return perguntas_; }
  // Sent with the next answer, around it, as a terminal sends keys typed
  // and pasted as it answers; antes, the change of width made just then.
  void emVoltaDaProxima(const std::string& antes, const std::string& depois,
                        int colunas) {
    antes_ = antes;
    depois_ = depois;
    colunasNaResposta_ = colunas;
  }
  // The window made that many columns wide: the terminal's rows first,
  // then the program is told.
  void redimensiona(int colunas) {
    tela_.redimensiona(colunas);
    t_.redimensiona(colunas);
  }

  // Reads the screen until it is as esta says.
  testing::AssertionResult espera(
      const std::function<bool(const Emulador&)>& esta,
      const std::string& oQue) {
    const auto limite = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(prazo(kPrazoMs));
    while (!esta(tela_)) {
      if (std::chrono::steady_clock::now() > limite) {
        return testing::AssertionFailure()
               << "the screen never showed " << oQue << " in "
               << prazo(kPrazoMs) << " ms:\n"
               << tela_.retrato();
      }
      t_.aguarda(20);
    }
    return testing::AssertionSuccess();
  }

 private:
  std::string recebe(const std::string& escrito) {
    pendente_ += escrito;
    if (como_ == Como::tmux) {
      for (std::size_t p;
           (p = pendente_.find(kFamilia)) != std::string::npos;) {
        pendente_.replace(p, kFamilia.size(), kLargo);
      }
    }
    // What could still be the start of the family or of a question waits
    // for the rest.
    std::size_t guarda = 0;
    for (const std::string* s : {&kFamilia, &kPergunta}) {
      for (std::size_t n = std::min(s->size() - 1, pendente_.size());
           n > guarda; --n) {
        if (pendente_.compare(pendente_.size() - n, n, *s, 0, n) == 0) {
          guarda = n;
          break;
        }
      }
    }
    const std::string agora = pendente_.substr(0, pendente_.size() - guarda);
    pendente_.erase(0, agora.size());
    perguntas_ += static_cast<int>(conta(agora, kPergunta));
    tela_.escreve(agora);
    std::string resposta = tela_.tiraRespostas();
    if (como_ == Como::nunca || resposta.empty()) return "";
    if (colunasNaResposta_ > 0) {
      redimensiona(colunasNaResposta_);
      colunasNaResposta_ = 0;
    }
    resposta = antes_ + resposta + depois_;
    antes_.clear();
    depois_.clear();
    return resposta;
  }

  Terminal& t_;
  Emulador tela_;
  const Como como_;
  std::string pendente_;
  int perguntas_ = 0;
  std::string antes_;
  std::string depois_;
  int colunasNaResposta_ = 0;
};

// The rows from the prompt's first: the prompt, then what is typed, with
// no blanks, and the row above the prompt as it was.
std::function<bool(const Emulador&)> soOPromptE(const std::string& linha) {
  return [linha](const Emulador& e) {
    return terminaCom(
        lido(e), semBrancos("4 - Divisao" + opcao + "1" + primeiro + linha));
  };
}

const char* nomeDeComo(const testing::TestParamInfo<Respondente::Como>& c) {
  return c.param == Respondente::Como::tmux ? "como_tmux" : "como_xterm";
}

class Perguntado : public testing::TestWithParam<Respondente::Como> {};

// At 40 columns, behind a prompt of two rows: Left lands on each character
// where the terminal drew it, and Ctrl-U leaves the prompt whole; the
// family asked about once is known at the next prompt.
TEST_P(Perguntado, DesenhaOndeOTerminalDisseQueDesenha) {
  const std::string familia =
      GetParam() == Respondente::Como::tmux ? kLargo : kFamilia;
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, 40);
  Respondente r(t, 40, GetParam());
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  t.digita("A" + kFamilia + "C" + kPolegar + "D");
  ASSERT_TRUE(r.espera(soOPromptE("A" + familia + "C" + kPolegar + "D"),
                       "the line typed"));
  EXPECT_GE(r.perguntas(), 1);
  t.digita("\x1b[D");
  ASSERT_TRUE(r.espera(cursorSobre("D"), "the cursor on the D"));
  t.digita("\x1b[D\x1b[D");
  ASSERT_TRUE(r.espera(cursorSobre("C"), "the cursor on the C"));
  t.digita("\x1b[F\x15");
  ASSERT_TRUE(r.espera(
      [](const Emulador& e) {
        return soOPromptE("")(e) &&
               e.naCelula(e.cursor().row, e.cursor().col - 2) == ":";
      },
      "the prompt whole, the cursor after it"));
  t.digita("XIV\n");
  ASSERT_TRUE(t.espera(segundo));
  const int perguntas = r.perguntas();
  t.digita(kFamilia);
  ASSERT_TRUE(
      r.espera([&](const Emulador& e) { return terminaCom(lido(e), familia); },
               "the family at the second prompt"));
  t.digita("\x7fI\n");
  ASSERT_TRUE(t.espera(naTela(resultado("XV"))));
  EXPECT_EQ(r.perguntas(), perguntas);
}

INSTANTIATE_TEST_SUITE_P(Tela, Perguntado,
                         testing::Values(Respondente::Como::xterm,
                                         Respondente::Como::tmux),
                         nomeDeComo);

// A terminal that never answers is asked once, the first disputed
// character's wait the only one, and the line is drawn as before.
TEST(TelaPerguntada, QuemNaoRespondeEPerguntadoUmaVez) {
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, 40);
  Respondente r(t, 40, Respondente::Como::nunca);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  t.digita("A" + kFamilia + "C");
  ASSERT_TRUE(r.espera(soOPromptE("A" + kFamilia + "C"), "the line typed"));
  t.digita("\x1b[D");
  ASSERT_TRUE(r.espera(cursorSobre("C"), "the cursor on the C"));
  t.digita("\x1b[F\u00e9" + kPolegar);
  ASSERT_TRUE(r.espera(soOPromptE("A" + kFamilia + "C\u00e9" + kPolegar),
                       "the line typed on"));
  t.digita("\x15XIV\nI\n");
  ASSERT_TRUE(t.espera(naTela(resultado("XV"))));
  EXPECT_EQ(r.perguntas(), 1);
}

// The answer comes behind a typed key, before a paste and a typed key, as
// the window changes width: none of it is lost, and the answer is none of
// the line.
TEST(TelaPerguntada, ARespostaNuncaEDigitada) {
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, 40);
  Respondente r(t, 40, Respondente::Como::xterm);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  r.emVoltaDaProxima("X", "\x1b[200~V\x1b[201~I", 50);
  t.digita("\u00e9");
  ASSERT_TRUE(r.espera(soOPromptE("\u00e9XVI"), "the line and the keys"));
  t.digita("\x01\x1b[3~");
  ASSERT_TRUE(r.espera(soOPromptE("XVI"), "the line without the e"));
  t.digita("\nI\n");
  ASSERT_TRUE(t.espera(naTela(resultado("XVII"))));
  EXPECT_EQ(t.tela().find(naTela(opcaoInvalida)), std::string::npos)
      << t.tela();
}

// The answer to a question that had no answer in time, come at last while
// the program asks whether to go on, is no key there; the same bytes,
// never asked for, are a key (Shift-F3 on some terminals), which is no
// answer to it.
TEST(TelaPerguntada, RespostaAtrasadaNaoEDigitada) {
  for (const bool perguntado : {true, false}) {
    SCOPED_TRACE(perguntado ? "asked" : "not asked");
    Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, 80);
    ASSERT_TRUE(t.espera("Opcao: "));
    t.digita("1\n");
    ASSERT_TRUE(t.espera(primeiro));
    t.digita(perguntado ? "\u00e9\x7fX\n" : "X\n");
    ASSERT_TRUE(t.espera(segundo));
    t.digita("V\n");
    ASSERT_TRUE(t.espera(naTela(resultado("XV") + pergunta)));
    t.enviaDoTerminal("\x1b[1;2R");
    t.aguarda(300);
    EXPECT_EQ(t.tela().find(naTela(opcaoInvalida)) == std::string::npos,
              perguntado)
        << t.tela();
    EXPECT_EQ(conta(t.tela(), kPergunta), perguntado ? 1u : 0u);
    t.digita("n");
    ASSERT_TRUE(t.espera(pausa));
  }
}

// A terminal named dumb, or an editor's shell buffer, is asked nothing:
// neither of the characters terminals draw their own way, nor after a
// change of width.
TEST(TelaPerguntada, SemEscapesNadaEPerguntado) {
  for (const char* ambiente : {"TERM=dumb", "INSIDE_EMACS=29.1,comint"}) {
    SCOPED_TRACE(ambiente);
    Terminal t({kPrograma}, {"LC_ALL=C.UTF-8", ambiente}, false, 40);
    ASSERT_TRUE(t.espera("Opcao: "));
    t.digita("1\n");
    ASSERT_TRUE(t.espera(primeiro));
    t.digita("\u00e9" + kFamilia);
    ASSERT_TRUE(t.espera(kFamilia));
    t.redimensiona(30);
    t.aguarda(100);
    t.digita("\x7f\x7fX\nV\n");
    ASSERT_TRUE(t.espera(naTela(resultado("XV"))));
    EXPECT_EQ(t.tela().find('\x1b'), std::string::npos) << t.tela();
  }
}

// xterm started from a terminal that named itself in the environment
// (VTE_VERSION) cuts its rows on a change of width, where the environment
// says they are wrapped again: where the cursor went says which, once.
TEST(TelaPerguntada, RedimensionadoComoOTerminalFez) {
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8", "VTE_VERSION=7200"}, false, 40);
  Respondente r(t, 40, Respondente::Como::xterm);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  const std::string linha(60, 'I');
  t.digita(linha);
  ASSERT_TRUE(r.espera(soOPromptE(linha), "the line typed"));
  r.redimensiona(25);
  ASSERT_TRUE(r.espera(soOPromptE(linha), "the line at 25 columns"));
  t.aguarda(200);
  EXPECT_TRUE(soOPromptE(linha)(r.tela())) << r.tela().retrato();
  r.redimensiona(40);
  ASSERT_TRUE(r.espera(soOPromptE(linha), "the line at 40 columns again"));
  t.aguarda(200);
  EXPECT_TRUE(soOPromptE(linha)(r.tela())) << r.tela().retrato();
  EXPECT_EQ(r.perguntas(), 1);
}

// --- Stopped or ended inside a long line ---

constexpr int kEstreita = 40;
const std::string kSessentaI(60, 'I');

// The rows of the first prompt and 60 I at 40 columns, from row y: the
// prompt's first 40 columns, the rest of it and 32 I, then 28 I.
testing::AssertionResult linhaInteira(const Emulador& e, int y) {
  if (e.texto(y) == primeiro.substr(0, kEstreita) &&
      e.texto(y + 1) == primeiro.substr(kEstreita) + kSessentaI.substr(28) &&
      e.texto(y + 2) == kSessentaI.substr(32)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "the line is not whole from row " << y << ":\n"
         << e.retrato();
}

// The last row that starts the first prompt, or -1.
int ultimoPrompt(const Emulador& e) {
  int y = -1;
  for (int l = 0; l < e.linhas(); ++l) {
    if (e.texto(l).rfind(primeiro.substr(0, kEstreita), 0) == 0) y = l;
  }
  return y;
}

// Option 1, 60 I and Home at 40 columns: the cursor on the first I, in the
// middle row of the line's three; y is the prompt's first row.
void linhaLongaNoInicio(Terminal& t, int& y) {
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  t.digita(kSessentaI);
  t.digita("\x1b[H");
  ASSERT_TRUE(esperaTela(
      t, kEstreita,
      [](const Emulador& e) {
        const int p = ultimoPrompt(e);
        return p >= 0 && linhaInteira(e, p) && e.cursor().row == p + 1 &&
               e.cursor().col == 8;
      },
      "the line whole and the cursor on its first I"));
  y = ultimoPrompt(*tela(t, kEstreita));
}

// Ctrl-Z there: the job-control shell's text starts the row below the
// line, which stays whole; after fg the line is drawn again below, with
// the cursor where it was; Ctrl-C then leaves the cursor below that one.
TEST(TelaNoTerminal, CtrlZECtrlCDeixamOCursorAbaixoDaLinha) {
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, true, kEstreita);
  int y = -1;
  ASSERT_NO_FATAL_FAILURE(linhaLongaNoInicio(t, y));
  t.digita("\x1a");
  ASSERT_TRUE(t.espera("[parado]\r\n"));
  std::unique_ptr<Emulador> e = tela(t, kEstreita);
  EXPECT_TRUE(linhaInteira(*e, y));
  EXPECT_EQ(e->texto(y + 3), "[parado]") << e->retrato();

  t.digita("fg\n");
  ASSERT_TRUE(esperaTela(
      t, kEstreita,
      [y](const Emulador& agora) {
        return ultimoPrompt(agora) == y + 5 && linhaInteira(agora, y + 5) &&
               agora.cursor().row == y + 6 && agora.cursor().col == 8;
      },
      "the line drawn again below fg, the cursor on its first I"));
  e = tela(t, kEstreita);
  EXPECT_TRUE(linhaInteira(*e, y));
  EXPECT_EQ(e->texto(y + 4), "fg") << e->retrato();

  t.digita("\x03");
  EXPECT_EQ(t.esperaFim(), 128 + SIGINT);
  e = tela(t, kEstreita);
  EXPECT_TRUE(linhaInteira(*e, y + 5));
  EXPECT_EQ(e->cursor().row, y + 8) << e->retrato();
  EXPECT_EQ(e->cursor().col, 0) << e->retrato();
}

// With the echo off only the prompt is shown, and a stop or an end goes
// on from where it left the cursor: to the row below it, nothing more.
TEST(TelaNoTerminal, SemEcoCtrlCDeixaOCursorAbaixoDoPrompt) {
  Terminal t({"/bin/sh", "-c", "stty -echo && exec \"$0\"", kPrograma},
             {"LC_ALL=C.UTF-8"}, false, kEstreita);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  t.digita(kSessentaI + "\x1b[H");
  t.aguarda(200);
  const std::unique_ptr<Emulador> antes = tela(t, kEstreita);
  const VTermPos cursor = antes->cursor();
  t.digita("\x03");
  EXPECT_EQ(t.esperaFim(), 128 + SIGINT);
  const std::unique_ptr<Emulador> e = tela(t, kEstreita);
  EXPECT_EQ(e->escrito(0), antes->escrito(0)) << e->retrato();
  EXPECT_EQ(e->texto(cursor.row).find('I'), std::string::npos) << e->retrato();
  EXPECT_EQ(e->cursor().row, cursor.row + 1) << e->retrato();
  EXPECT_EQ(e->cursor().col, 0) << e->retrato();
}

// At the question and at the pause no line is edited: Ctrl-C leaves the
// cursor where it was and writes nothing but the paste marking's end.
class SemLinha : public testing::TestWithParam<const char*> {};

TEST_P(SemLinha, CtrlCNaoMoveOCursor) {
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, kEstreita);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 X V\n");
  ASSERT_TRUE(t.espera(pergunta));
  if (std::string(GetParam()) == "pausa") {
    t.digita("n");
    ASSERT_TRUE(t.espera(pausa));
  }
  t.aguarda(200);
  const std::size_t antes = t.tela().size();
  const VTermPos cursor = tela(t, kEstreita)->cursor();
  t.digita("\x03");
  EXPECT_EQ(t.esperaFim(), 128 + SIGINT);
  EXPECT_EQ(semControles(t.tela().substr(antes)), "");
  const std::unique_ptr<Emulador> e = tela(t, kEstreita);
  EXPECT_EQ(e->cursor().row, cursor.row) << e->retrato();
  EXPECT_EQ(e->cursor().col, cursor.col) << e->retrato();
}

INSTANTIATE_TEST_SUITE_P(TelaNoTerminal, SemLinha,
                         testing::Values("pergunta", "pausa"),
                         [](const testing::TestParamInfo<const char*>& caso) {
                           return std::string(caso.param);
                         });

// A line of 10,000 characters at a screen of 40 columns and 20 rows: the
// screen is a window onto its rows, the cursor always in it, and a key in
// the middle writes the window's rows at most, not the line again.
TEST(TelaNoTerminal, LinhaMaisAltaQueATela) {
  static constexpr int kColunas = 40;
  static constexpr int kAltura = 20;
  Terminal t({kPrograma}, {"LC_ALL=C.UTF-8"}, false, kColunas, kAltura);
  auto agora = [&t] {
    auto e = std::make_unique<Emulador>(kColunas, kAltura, false);
    e->escreve(t.tela());
    return e;
  };
  // Reads the screen until the cursor is on the cell of the character at
  // byte cursor of texto, or after its end, and every row of the screen is
  // the row of the line laid out whole that the cursor's row makes it.
  auto mostra = [&](const std::string& texto, std::size_t cursor,
                    const std::string& oQue) {
    const std::string tudo = primeiro + texto;
    const std::size_t celula = primeiro.size() + cursor;
    const auto linha = static_cast<int>(celula / kColunas);
    const auto coluna = static_cast<int>(celula % kColunas);
    const auto limite = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(prazo(kPrazoMs));
    for (;;) {
      const std::unique_ptr<Emulador> e = agora();
      const VTermPos c = e->cursor();
      bool igual = c.col == coluna && linha >= c.row;
      for (int l = 0; igual && l < kAltura; ++l) {
        const auto inicio =
            static_cast<std::size_t>(linha - c.row + l) * kColunas;
        std::string esperada =
            inicio < tudo.size() ? tudo.substr(inicio, kColunas) : "";
        igual = e->texto(l) == esperada;
      }
      if (igual) return testing::AssertionSuccess();
      if (std::chrono::steady_clock::now() > limite) {
        return testing::AssertionFailure()
               << "the screen never showed " << oQue << ", the cursor on row "
               << linha << ", column " << coluna << " of the line:\n"
               << e->retrato();
      }
      t.aguarda(20);
    }
  };
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(primeiro));
  std::string texto(10000, 'I');
  t.envia(std::string(colagemVt::kInicio) + texto + colagemVt::kFim, 1024, 0);
  ASSERT_TRUE(mostra(texto, texto.size(), "the paste's last rows"));
  t.digita("\x1b[H");
  ASSERT_TRUE(
      mostra(texto, 0, "the line's first rows, the prompt's among them"));
  EXPECT_EQ(agora()->texto(0), primeiro.substr(0, kColunas))
      << agora()->retrato();
  const std::size_t antes = t.tela().size();
  t.digita("V");
  texto.insert(0, "V");
  ASSERT_TRUE(mostra(texto, 1, "the V at the cursor"));
  const std::size_t escritos = t.tela().size() - antes;
  std::cout << "bytes written by a key at the start of a line of "
            << texto.size() << " characters, " << kColunas << "x" << kAltura
            << ": " << escritos << "\n";
  EXPECT_LE(escritos, static_cast<std::size_t>(kColunas * kAltura + 200));
  t.digita("\x1b[F");
  ASSERT_TRUE(mostra(texto, texto.size(), "the line's last rows"));
  t.digita("\x7f");
  texto.pop_back();
  ASSERT_TRUE(mostra(texto, texto.size(), "the last I erased"));
  t.digita("\r");
  // V and 9,999 I: more letters than a numeral has.
  ASSERT_TRUE(t.espera(naTela(longo + menu)));
}

}  // namespace
