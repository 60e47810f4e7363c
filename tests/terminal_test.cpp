// The built program on a real pseudo-terminal: keys, echo, type-ahead, and
// the terminal settings it leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string kPrograma = ROMANOS_EXE;
constexpr int kPrazoMs = 10000;

const std::string kPergunta = "Deseja continuar: s ou n (S ou N)?: ";
const std::string kMenu = "\r\nDigite a operacao que deseja executar\r\n";
const std::string kInvalida = "Opcao Invalida\r\n";
const std::string kPausa = "Pressione qualquer tecla para continuar. . . ";

long agoraMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

std::size_t conta(const std::string& texto, const std::string& trecho) {
  std::size_t n = 0;
  for (std::size_t p = texto.find(trecho); p != std::string::npos;
       p = texto.find(trecho, p + 1)) {
    ++n;
  }
  return n;
}

bool mesmoModo(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void executaPrograma() {
  execl(kPrograma.c_str(), kPrograma.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

// What a job-control shell does around the program: runs it as the
// foreground job, reports "[parado]" when it stops, takes the terminal back,
// and on the line "fg" gives it back and continues the job. Without it the
// program's process group would be orphaned and the kernel would discard
// its stop signal.
[[noreturn]] void executaComoTarefa() {
  signal(SIGTTOU, SIG_IGN);
  const pid_t tarefa = fork();
  if (tarefa == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    executaPrograma();
  }
  setpgid(tarefa, tarefa);
  tcsetpgrp(STDIN_FILENO, tarefa);
  for (;;) {
    int status = 0;
    if (waitpid(tarefa, &status, WUNTRACED) != tarefa) _exit(126);
    if (!WIFSTOPPED(status)) {
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    tcsetpgrp(STDIN_FILENO, getpgrp());
    const char aviso[] = "[parado]\n";
    if (write(STDOUT_FILENO, aviso, sizeof aviso - 1) < 0) _exit(125);
    char linha[16];
    if (read(STDIN_FILENO, linha, sizeof linha) <= 0) _exit(124);
    tcsetpgrp(STDIN_FILENO, tarefa);
    kill(-tarefa, SIGCONT);
  }
}

// The program on the slave side of a pty; the test types on the master.
class Terminal {
 public:
  explicit Terminal(const char* locale = "C", bool comoTarefa = false) {
    pid_ = forkpty(&mestre_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      setenv("LC_ALL", locale, 1);
      if (comoTarefa) executaComoTarefa();
      executaPrograma();
    }
    tcgetattr(mestre_, &original_);
  }

  ~Terminal() {
    if (pid_ > 0 && !terminou_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(mestre_);
  }

  const std::string& tela() const { return tela_; }
  const termios& original() const { return original_; }

  // Reads the screen until it holds trecho after position desde.
  bool espera(const std::string& trecho, std::size_t desde = 0) {
    const long limite = agoraMs() + kPrazoMs;
    while (tela_.find(trecho, desde) == std::string::npos) {
      if (!leUmPouco(limite - agoraMs())) return false;
    }
    return true;
  }

  void digita(const std::string& teclas) {
    ASSERT_EQ(write(mestre_, teclas.data(), teclas.size()),
              static_cast<ssize_t>(teclas.size()));
  }

  termios modo() const {
    termios t;
    tcgetattr(mestre_, &t);
    return t;
  }

  // Waits until the key mode is on (or off) as the program switches it.
  bool esperaModoTecla(bool ligado) {
    for (long limite = agoraMs() + kPrazoMs; agoraMs() < limite;) {
      const bool canonico = (modo().c_lflag & ICANON) != 0;
      if (canonico != ligado) return true;
      usleep(1000);
    }
    return false;
  }

  // The exit status, or 128 + signal; -1 if it did not end in time.
  int esperaFim(int prazoMs = kPrazoMs) {
    for (long limite = agoraMs() + prazoMs; agoraMs() < limite;) {
      leUmPouco(10);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        terminou_ = true;
        while (leUmPouco(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
    return -1;
  }

  void sinaliza(int sinal) { kill(pid_, sinal); }

 private:
  bool leUmPouco(long ms) {
    pollfd espera = {mestre_, POLLIN, 0};
    if (poll(&espera, 1, static_cast<int>(ms < 0 ? 0 : ms)) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(mestre_, buffer, sizeof buffer);
    if (n <= 0) return false;
    tela_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int mestre_ = -1;
  pid_t pid_ = -1;
  bool terminou_ = false;
  termios original_;
  std::string tela_;
};

// Answers the prompts up to the continue question, with the key mode on.
void chegaAPergunta(Terminal& t, const std::string& linha = "1 X V\n") {
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita(linha);
  ASSERT_TRUE(t.espera(kPergunta));
  ASSERT_TRUE(t.esperaModoTecla(true));
}

TEST(Terminal, TeclaTomadaDeImediatoSemEco) {
  Terminal t;
  chegaAPergunta(t);
  const termios modo = t.modo();
  EXPECT_EQ(modo.c_lflag & (ICANON | ECHO), 0u);
  const std::size_t depois = t.tela().size();
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  // No echo of the s: the question is followed by the line ends alone.
  EXPECT_EQ(t.tela().substr(depois, 6 + kMenu.size()), "\r\n\r\n\r\n" + kMenu);
  ASSERT_TRUE(t.espera("Opcao: ", depois));
  t.digita("2 X I\n");
  ASSERT_TRUE(t.espera("O resultado e:  IX\r\n", depois));
}

TEST(Terminal, LinhaAdiantadaNaoRespondeAPergunta) {
  Terminal t;
  ASSERT_TRUE(t.espera("Opcao: "));
  // Two cycles typed at once: the second line waits in the stream.
  t.digita("1 I I\n2 X I\n");
  ASSERT_TRUE(t.espera(kPergunta));
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.digita("s");
  ASSERT_TRUE(t.espera("O resultado e:  IX\r\n"));
  ASSERT_TRUE(t.espera(kPergunta, t.tela().find("IX")));
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 0u) << t.tela();
}

struct TeclaDeVariosBytes {
  const char* nome;
  const char* bytes;
  const char* locale;
};

void PrintTo(const TeclaDeVariosBytes& caso, std::ostream* os) {
  *os << caso.nome;
}

class TeclaComposta : public testing::TestWithParam<TeclaDeVariosBytes> {};

TEST_P(TeclaComposta, ContaComoUmaTecla) {
  Terminal t(GetParam().locale);
  chegaAPergunta(t);
  t.digita(GetParam().bytes);
  ASSERT_TRUE(t.espera(kInvalida + kPergunta));
  ASSERT_TRUE(t.esperaModoTecla(true));
  const std::size_t depois = t.tela().size();
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 1u) << t.tela();
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TeclaComposta,
    testing::Values(TeclaDeVariosBytes{"seta", "\x1b[A", "C"},
                    TeclaDeVariosBytes{"f5", "\x1b[15~", "C"},
                    TeclaDeVariosBytes{"f1", "\x1bOP", "C"},
                    TeclaDeVariosBytes{"alt_s", "\x1bs", "C"},
                    TeclaDeVariosBytes{"cedilha_utf8", "\xc3\xa7", "C.UTF-8"}),
    [](const testing::TestParamInfo<TeclaDeVariosBytes>& info) {
      return std::string(info.param.nome);
    });

TEST(Terminal, PausaEsperaUmaTecla) {
  Terminal t;
  chegaAPergunta(t);
  t.digita("n");
  ASSERT_TRUE(t.espera("\r\n Fim \r\n" + kPausa));
  ASSERT_TRUE(t.esperaModoTecla(true));
  EXPECT_EQ(t.esperaFim(300), -1) << "the pause did not wait for a key";
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_EQ(t.tela().substr(t.tela().size() - kPausa.size() - 2),
            kPausa + "\r\n");
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

struct Rajada {
  const char* nome;
  const char* teclas;
  std::string depois;  // what the screen shows after the burst
};

void PrintTo(const Rajada& caso, std::ostream* os) { *os << caso.nome; }

class TeclasNumaRajada : public testing::TestWithParam<Rajada> {};

// Bytes that arrive with the key go to whoever reads next, as they would
// on a console: never lost, never turned into a line of their own.
TEST_P(TeclasNumaRajada, VaoParaQuemLeASeguir) {
  Terminal t;
  chegaAPergunta(t);
  const std::size_t depois = t.tela().size();
  t.digita(GetParam().teclas);
  ASSERT_TRUE(t.espera(GetParam().depois, depois)) << t.tela().substr(depois);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TeclasNumaRajada,
    testing::Values(
        Rajada{"outra_pergunta", "qs",
               "Opcao Invalida\r\nDeseja continuar: s ou n (S ou N)?: "
               "\r\n\r\n\r\n\r\nDigite"},
        Rajada{"proximo_ciclo", "s3 II V\n", "O resultado e:  X\r\n"},
        Rajada{"pausa", "nx", "\r\n Fim \r\n" + kPausa + "\r\n"}),
    [](const testing::TestParamInfo<Rajada>& info) {
      return std::string(info.param.nome);
    });

TEST(Terminal, SuspensaoDevolveOTerminalERetomaATecla) {
  Terminal t("C", true);
  chegaAPergunta(t);
  t.digita("\x1a");
  ASSERT_TRUE(t.espera("[parado]\r\n"));
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
  const std::size_t depois = t.tela().size();
  t.digita("fg\n");
  ASSERT_TRUE(t.esperaModoTecla(true));
  EXPECT_EQ(t.modo().c_lflag & (ICANON | ECHO), 0u);
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  // The shell's line echoed, then no s: the key mode came back with no echo.
  EXPECT_EQ(t.tela().substr(depois, 10 + kMenu.size()),
            "fg\r\n\r\n\r\n\r\n" + kMenu);
  t.digita("1 I I\n");
  ASSERT_TRUE(t.espera(kPergunta, depois));
  t.digita("nx");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

struct Codificacao {
  const char* locale;
  const char* naoExiste;
};

void PrintTo(const Codificacao& caso, std::ostream* os) { *os << caso.locale; }

class MensagemDeZero : public testing::TestWithParam<Codificacao> {};

TEST_P(MensagemDeZero, MostraOATilDoTerminal) {
  Terminal t(GetParam().locale);
  chegaAPergunta(t, "2 X X\n");
  EXPECT_NE(t.tela().find(std::string("Resultado ZERO. ") +
                          GetParam().naoExiste + " existe nos romanos!\r\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminal, MensagemDeZero,
                         testing::Values(Codificacao{"C.UTF-8", "N\xc3\xa3o"},
                                         Codificacao{"C", "N\xe3o"}));

struct Saida {
  const char* nome;
  const char* teclas;  // typed at the question; empty: the signal is sent
  int sinal;
  int status;
};

void PrintTo(const Saida& caso, std::ostream* os) { *os << caso.nome; }

class TerminalDeixadoComoEstava : public testing::TestWithParam<Saida> {};

TEST_P(TerminalDeixadoComoEstava, NaSaida) {
  Terminal t;
  chegaAPergunta(t);
  ASSERT_FALSE(mesmoModo(t.modo(), t.original()));
  if (*GetParam().teclas != '\0') {
    t.digita(GetParam().teclas);
  } else {
    t.sinaliza(GetParam().sinal);
  }
  EXPECT_EQ(t.esperaFim(), GetParam().status);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalDeixadoComoEstava,
    testing::Values(Saida{"fim_normal", "nx", 0, 0},
                    Saida{"ctrl_c", "\x03", 0, 128 + SIGINT},
                    Saida{"ctrl_c_na_pausa", "n\x03", 0, 128 + SIGINT},
                    Saida{"ctrl_barra", "\x1c", 0, 128 + SIGQUIT},
                    Saida{"sigterm", "", SIGTERM, 128 + SIGTERM},
                    Saida{"sighup", "", SIGHUP, 128 + SIGHUP}),
    [](const testing::TestParamInfo<Saida>& info) {
      return std::string(info.param.nome);
    });

}  // namespace
