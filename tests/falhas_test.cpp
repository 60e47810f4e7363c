// The built program when its streams fail or are missing, and when it is
// stopped from the terminal while a key is awaited: it must never report
// success for output nobody got, nor wait where nobody can answer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "casos.h"
#include "processo.h"
#include "terminal.h"
#include "textos.h"

namespace {

using casos::operator<<;

const std::string kPrograma = ROMANOS_EXE;
const std::string& kPergunta = texto::pergunta;

// A shell line run with the program as $0.
std::vector<std::string> noShell(const std::string& linha) {
  return {"bash", "-c", linha, kPrograma};
}

struct Caso {
  const char* nome;
  const char* linha;
  const char* entrada;
  int status;
  const char* erros;
};

class Falha : public testing::TestWithParam<Caso> {};

// However the output fails, the first failed write ends the program with
// status 1 and the reason; where SIGPIPE kills, it still kills. The closed
// pipe cases are bounded by timeout, which a program that goes on writing
// into the void would run into (status 137).
TEST_P(Falha, TerminaDeImediatoEDizPorque) {
  const Caso& caso = GetParam();
  // Longer than the 60 s of timeout below, so that a program that writes
  // on is seen as such.
  const Execucao e = executa(noShell(caso.linha), caso.entrada, 2 * kPrazoMs);
  ASSERT_TRUE(e.terminou);
  EXPECT_EQ(e.status, caso.status) << e.erros;
  EXPECT_EQ(e.erros, caso.erros);
}

constexpr char kCiclo[] = "1 X V n\n";
constexpr char kFimDoDisco[] =
    "romanos: erro de escrita: No space left on device\n";
constexpr char kFechada[] = "romanos: erro de escrita: Bad file descriptor\n";
// The program's status; yes and head only feed and close the pipe.
#define PIPE_FECHADO(sinal)                                     \
  "yes '1 X V s' 2>/dev/null | timeout -s KILL 60 env --" sinal \
  "-signal=PIPE \"$0\" | head -c1 >/dev/null; exit ${PIPESTATUS[1]}"

INSTANTIATE_TEST_SUITE_P(
    Saidas, Falha,
    testing::Values(
        Caso{"dialogo_em_dev_full", "exec \"$0\" >/dev/full", kCiclo, 1,
             kFimDoDisco},
        Caso{"help_em_dev_full", "exec \"$0\" --help >/dev/full", "", 1,
             kFimDoDisco},
        Caso{"version_em_dev_full", "exec \"$0\" --version >/dev/full", "", 1,
             kFimDoDisco},
        Caso{"pipe_fechado_com_sigpipe_ignorado", PIPE_FECHADO("ignore"), "", 1,
             "romanos: erro de escrita: Broken pipe\n"},
        Caso{"pipe_fechado_com_sigpipe_normal", PIPE_FECHADO("default"), "",
             128 + SIGPIPE, ""},
        Caso{"saida_fechada", "exec \"$0\" >&-", kCiclo, 1, kFechada},
        Caso{"entrada_que_falha", "exec \"$0\" </", "", 1,
             "romanos: erro de leitura: Is a directory\n"},
        Caso{"version_com_saida_fechada", "exec \"$0\" --version >&-", "", 1,
             kFechada},
        // Standard error closed too: nothing to say it on, still status 1.
        Caso{"saida_e_erros_fechados", "exec \"$0\" >&- 2>&-", kCiclo, 1, ""}),
    casos::PeloNome());

// With standard output closed, the terminal opened later must not take its
// number and get the dialogue.
TEST(Fechado, SaidaFechadaNumTerminalEhFalhaDeEscrita) {
  Terminal t(noShell("exec \"$0\" >&-"), {"LC_ALL=C"});
  EXPECT_EQ(t.esperaFim(), 1) << t.tela();
  EXPECT_EQ(semControles(t.tela()),
            "romanos: erro de escrita: Bad file descriptor\r\n");
}

// With standard input closed, the end of input comes at the first read:
// the terminal opened later must not become the input.
TEST(Fechado, EntradaFechadaNumTerminalEhFimDaEntrada) {
  Terminal t(noShell("exec \"$0\" <&-"), {"LC_ALL=C"});
  EXPECT_TRUE(t.espera("Opcao: \r\n Fim \r\n")) << t.tela();
  EXPECT_EQ(t.esperaFim(), 0) << t.tela();
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

// A write that fails while the key mode is on (the question shown again
// after a stop, on a display that has gone) must put the terminal back
// before the program ends, as every other way out does.
TEST(Fechado, FalhaEmModoTeclaRestauraOTerminal) {
  // The display is a second pseudo-terminal, made only once the program's
  // terminal is up, so that this process alone holds its master side and
  // closing that hangs the display up. Its name comes through a FIFO.
  const std::string fifo =
      testing::TempDir() + "romanos-display-" + std::to_string(getpid());
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Terminal t({"bash", "-c", "exec \"$0\" >\"$(cat \"$1\")\"", kPrograma, fifo},
             {"LC_ALL=C"}, true);
  int mestre = -1, escravo = -1;
  ASSERT_EQ(openpty(&mestre, &escravo, nullptr, nullptr, nullptr), 0);
  char nome[256] = {};
  ASSERT_EQ(ttyname_r(escravo, nome, sizeof nome), 0);
  const std::string display = nome;
  { std::ofstream(fifo) << display; }
  unlink(fifo.c_str());
  close(escravo);
  t.digita("1 X V\n");
  ASSERT_TRUE(t.esperaModoTecla(true)) << t.tela();
  close(mestre);
  t.sinalizaPrimeiroPlano(SIGTSTP);
  ASSERT_TRUE(t.espera("[parado]\r\n")) << t.tela();
  t.digita("fg\n");
  EXPECT_EQ(t.esperaFim(), 1) << t.tela();
  EXPECT_NE(t.tela().find("romanos: erro de escrita: Input/output error\r\n"),
            std::string::npos)
      << t.tela();
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

// Standard input left non-blocking by a process that shares the pipe: a
// read with nothing there yet is a wait, neither the end of the input nor
// a failure.
TEST(Entrada, SemBloqueioEsperaOQueVem) {
  const Execucao e = executa(
      noShell("(sleep 0.3; printf '1 X V n\\n') | perl -MFcntl -e "
              "'fcntl(STDIN, F_SETFL, O_NONBLOCK) or die; exec @ARGV' \"$0\""),
      "");
  ASSERT_TRUE(e.terminou);
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(e.erros, "");
  EXPECT_NE(e.saida.find("O resultado e:  XV"), std::string::npos) << e.saida;
}

class Parada : public testing::TestWithParam<int> {};

// A background read or write of the terminal stops the program as Ctrl-Z
// does: the terminal as it was while stopped, and after fg the key mode
// back and the question shown again.
TEST_P(Parada, DuranteATeclaComoCtrlZ) {
  Terminal t({kPrograma}, {"LC_ALL=C"}, true);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 X V\n");
  ASSERT_TRUE(t.espera(kPergunta));
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.sinalizaPrimeiroPlano(GetParam());
  ASSERT_TRUE(t.espera("[parado]\r\n")) << t.tela();
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
  const std::size_t depois = t.tela().size();
  t.digita("fg\n");
  ASSERT_TRUE(t.espera("\r" + kPergunta, depois)) << t.tela();
  // Paste marking back on with the key mode, then the question in place.
  EXPECT_NE(t.tela().find("\x1b[?2004h", depois), std::string::npos);
  EXPECT_EQ(semControles(t.tela().substr(depois)), "fg\r\n\r" + kPergunta);
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.digita("n");
  ASSERT_TRUE(t.espera("continuar. . . ", depois));
  t.digita("z");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

INSTANTIATE_TEST_SUITE_P(Sinais, Parada, testing::Values(SIGTTIN, SIGTTOU),
                         [](const testing::TestParamInfo<int>& caso) {
                           return std::string(
                               caso.param == SIGTTIN ? "sigttin" : "sigttou");
                         });

}  // namespace
