// Drives a program on a pseudo-terminal.
#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "processo.h"

namespace {

// What a job-control shell does around the program: runs it as the
// foreground job, reports "[parado]" when it stops, takes the terminal back,
// and on the next line typed gives it back and continues the job. Without
// it the program's process group would be orphaned and the kernel would
// discard its stop signal.
[[noreturn]] void executaComoTarefa(const std::vector<std::string>& argumentos,
                                    const std::vector<std::string>& ambiente) {
  // Ignoring SIGTTOU lets this process call tcsetpgrp on the terminal while its own group is not
  // in the foreground. The child restores the default before it runs the program, so the program
  // itself is not affected.
  signal(SIGTTOU, SIG_IGN);
  const pid_t tarefa = fork();
  if (tarefa == 0) {
    // The child and the parent both set the group and hand over the terminal, so the job owns the
    // terminal whichever of them runs first after fork.
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    executaPrograma(argumentos, ambiente);
  }
  setpgid(tarefa, tarefa);
  tcsetpgrp(STDIN_FILENO, tarefa);
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid report stops as well as exits. If waitpid fails, the process exits
    // with 126.
    if (waitpid(tarefa, &status, WUNTRACED) != tarefa) _exit(126);
    if (!WIFSTOPPED(status)) {
      // The job's result becomes this process's own exit status, using the same encoding as
      // esperaFim: the exit code, or 128 plus the signal number.
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    // The terminal is taken back before the notice is written and the line is read.
    tcsetpgrp(STDIN_FILENO, getpgrp());
    const char aviso[] = "[parado]\n";
    if (write(STDOUT_FILENO, aviso, sizeof aviso - 1) < 0) _exit(125);
    char linha[16];
    // Any input resumes the job, and the text of the line is never checked. End of input or an
    // error exits with 124 instead.
    if (read(STDIN_FILENO, linha, sizeof linha) <= 0) _exit(124);
    tcsetpgrp(STDIN_FILENO, tarefa);
    // The negative pid sends SIGCONT to every process in the job's group.
    kill(-tarefa, SIGCONT);
  }
}

// trecho with its control characters spelt out, for a failure message.
std::string legivel(const std::string& trecho) {
  static const char kHex[] = "0123456789abcdef";
  std::string r;
  for (const char c : trecho) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\r') {
      r += "\\r";
    } else if (c == '\n') {
      r += "\\n";
    } else if (b < 0x20 || b == 0x7f) {
      // Other control bytes become a hex escape: a tab (0x09) becomes \x09, and DEL becomes \x7f.
      r += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

std::size_t conta(const std::string& texto, const std::string& trecho) {
  std::size_t n = 0;
  // The next search starts at p + 1, so overlapping matches all count: conta("aaa", "aa") is 2. An
  // empty trecho matches at every position, so it counts size() + 1.
  for (std::size_t p = texto.find(trecho); p != std::string::npos;
       p = texto.find(trecho, p + 1)) {
    ++n;
  }
  return n;
}

bool mesmoModo(const termios& a, const termios& b) {
  // Only the four flag words and the control characters are compared. The speeds and any other
  // fields are left out.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string semControles(const std::string& tela) {
  std::string texto;
  for (std::size_t i = 0; i < tela.size(); ++i) {
    // A CSI sequence is dropped whole. The scan skips ESC and [, then the parameter bytes, and the
    // final byte in 0x40..0x7E is skipped by the loop's ++i after continue. So "\x1b[9Cab" gives
    // "ab". An unterminated sequence drops everything to the end of the input.
    if (tela[i] == '\x1b' && i + 1 < tela.size() && tela[i + 1] == '[') {
      i += 2;
      while (i < tela.size() && !(tela[i] >= 0x40 && tela[i] <= 0x7E)) ++i;
      continue;
    }
    texto += tela[i];
  }
  return texto;
}

Terminal::Terminal(const std::vector<std::string>& argumentos,
                   const std::vector<std::string>& ambiente, bool comoTarefa,
                   int colunas, int linhas) {
  winsize tamanho = {};
  tamanho.ws_row = static_cast<unsigned short>(linhas);
  tamanho.ws_col = static_cast<unsigned short>(colunas);
  // The settings the program finds, known before it runs: read once it has
  // started, they might already be its own key mode.
  int mestre = -1;
  int escravo = -1;
  // This pseudo-terminal is opened only to read the default settings, and it is closed again
  // straight away. If the open or the read fails, forkpty uses its own defaults and original_ is
  // read from the master afterwards.
  const bool conhecido =
      openpty(&mestre, &escravo, nullptr, nullptr, &tamanho) == 0 &&
      tcgetattr(escravo, &original_) == 0;
  if (mestre >= 0) close(mestre);
  if (escravo >= 0) close(escravo);
  pid_ = forkpty(&mestre_, nullptr, conhecido ? &original_ : nullptr, &tamanho);
  if (pid_ == 0) {
    // The program learns from its environment what terminal it is in: here
    // the one this pseudo-terminal stands for, not the one (or none, as
    // under CI) the tests were started from. ambiente may say otherwise.
    setenv("TERM", "xterm", 1);
    for (const char* nome :
         {"INSIDE_EMACS", "TMUX", "VTE_VERSION", "KONSOLE_VERSION",
          "KITTY_WINDOW_ID", "WT_SESSION", "TERM_PROGRAM",
          "ALACRITTY_WINDOW_ID", "WEZTERM_PANE"}) {
      unsetenv(nome);
    }
    // executaComoTarefa never returns, so under comoTarefa pid_ is the job-control process and not
    // the program.
    if (comoTarefa) executaComoTarefa(argumentos, ambiente);
    executaPrograma(argumentos, ambiente);
  }
  if (!conhecido) tcgetattr(mestre_, &original_);
  // Writes that do not fit wait for the screen to be read, not in write.
  fcntl(mestre_, F_SETFL, fcntl(mestre_, F_GETFL) | O_NONBLOCK);
}

Terminal::~Terminal() {
  // The process is killed only if esperaFim or aindaRodaApos has not already reaped it.
  if (pid_ > 0 && !terminou_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(mestre_);
}

testing::AssertionResult Terminal::espera(const std::string& trecho,
                                          std::size_t desde) {
  const long limite = agoraMs() + prazo(prazoMs_);
  while (tela_.find(trecho, desde) == std::string::npos) {
    // leUmPouco also fails at once when the read fails, as after the program's exit. In that case
    // the wait ends before the deadline.
    if (!leUmPouco(limite - agoraMs())) {
      return testing::AssertionFailure()
             << "no \"" << legivel(trecho) << "\" on the screen"
             << (desde > 0 ? " after byte " + std::to_string(desde) : "")
             << " within " << prazoDito(prazoMs_);
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult Terminal::esperaVezes(const std::string& trecho,
                                               std::size_t vezes) {
  const long limite = agoraMs() + prazo(prazoMs_);
  // The whole screen is counted again after each read, with overlapping matches included.
  while (conta(tela_, trecho) < vezes) {
    if (!leUmPouco(limite - agoraMs())) {
      return testing::AssertionFailure()
             << "\"" << legivel(trecho) << "\" on the screen "
             << conta(tela_, trecho) << " times, not " << vezes << ", within "
             << prazoDito(prazoMs_);
    }
  }
  return testing::AssertionSuccess();
}

void Terminal::digita(const std::string& teclas) {
  envia(teclas, teclas.size(), 0);
}

void Terminal::envia(const std::string& texto, std::size_t pedaco,
                     int pausaMs) {
  for (std::size_t feito = 0; feito < texto.size();) {
    // For example, 10000 bytes with pedaco 4096 are written in pieces ending at 4096, 8192 and
    // 10000.
    const std::size_t fimDoPedaco = std::min(texto.size(), feito + pedaco);
    while (feito < fimDoPedaco) {
      pollfd espera = {mestre_, POLLIN | POLLOUT, 0};
      if (poll(&espera, 1, prazo(prazoMs_)) <= 0) std::abort();
      // The program's output is drained while input is written. Otherwise both sides could block
      // on full buffers, as in a large paste.
      if ((espera.revents & POLLIN) != 0) leUmPouco(0);
      if ((espera.revents & POLLOUT) == 0) continue;
      const ssize_t n =
          write(mestre_, texto.data() + feito, fimDoPedaco - feito);
      if (n < 0 && errno != EAGAIN && errno != EINTR) std::abort();
      if (n > 0) feito += static_cast<std::size_t>(n);
    }
    // The pause comes only between pieces, never after the last one.
    if (pausaMs > 0 && feito < texto.size()) aguarda(pausaMs);
  }
}

void Terminal::aguarda(long ms) {
  for (const long limite = agoraMs() + ms; agoraMs() < limite;) {
    leUmPouco(limite - agoraMs());
  }
}

termios Terminal::modo() const {
  termios t;
  // The settings are read through the master, so they are the ones the program sets on its side.
  tcgetattr(mestre_, &t);
  return t;
}

testing::AssertionResult Terminal::esperaModoTecla(bool ligado) {
  for (long limite = agoraMs() + prazo(prazoMs_); agoraMs() < limite;) {
    // Key mode means ICANON is cleared. The mode is polled every millisecond, and the screen is
    // not read during this wait.
    const bool canonico = (modo().c_lflag & ICANON) != 0;
    if (canonico != ligado) return testing::AssertionSuccess();
    usleep(1000);
  }
  return testing::AssertionFailure()
         << "the key mode not " << (ligado ? "on" : "off") << " within "
         << prazoDito(prazoMs_);
}

int Terminal::esperaFim(int prazoMs) {
  for (long limite = agoraMs() + prazo(prazoMs); agoraMs() < limite;) {
    // Output is read during the wait, so the program never stalls on a full terminal.
    leUmPouco(10);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      terminou_ = true;
      // Output still buffered after the exit is read until a read fails.
      while (leUmPouco(0)) {
      }
      // For example, death by SIGINT (2) gives 130.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  // The program is left running; the destructor kills it.
  return -1;
}

bool Terminal::aindaRodaApos(long ms) {
  aguarda(ms);
  int status = 0;
  // If the process was already reaped, this returns false. If waitpid does not report pid_, it
  // returns true.
  if (terminou_ || waitpid(pid_, &status, WNOHANG) != pid_) return !terminou_;
  terminou_ = true;
  return false;
}

bool Terminal::digitaAosPoucos(const std::string& teclas, long pausaMs,
                               long limiteMs) {
  using Relogio = std::chrono::steady_clock;
  bool aTempo = true;
  Relogio::time_point anterior{};
  for (std::size_t i = 0; i < teclas.size(); ++i) {
    const Relogio::time_point antes = Relogio::now();
    digita(std::string(1, teclas[i]));
    // The gap runs from just before the previous write to just after this one. For example, with
    // limiteMs 180, if the previous write began at t=0 and this one ends at 190, the result is
    // false.
    if (i > 0 &&
        Relogio::now() - anterior > std::chrono::milliseconds(limiteMs)) {
      aTempo = false;
    }
    anterior = antes;
    aguarda(pausaMs);
  }
  return aTempo;
}

// Only pid_ is signalled, not its group.
void Terminal::sinaliza(int sinal) { kill(pid_, sinal); }

void Terminal::redimensiona(int colunas) {
  winsize tamanho = {};
  // The current rows are kept, and only the columns change.
  ioctl(mestre_, TIOCGWINSZ, &tamanho);
  tamanho.ws_col = static_cast<unsigned short>(colunas);
  ioctl(mestre_, TIOCSWINSZ, &tamanho);
}

void Terminal::sinalizaPrimeiroPlano(int sinal) {
  // This is the foreground group on the program's side. The negative pid reaches every process in
  // that group.
  const pid_t grupo = tcgetpgrp(mestre_);
  if (grupo > 0) kill(-grupo, sinal);
}

bool Terminal::leUmPouco(long ms) {
  pollfd espera = {mestre_, POLLIN, 0};
  // A negative wait is treated as zero. At most one read of up to 64 KiB is taken.
  if (poll(&espera, 1, static_cast<int>(ms < 0 ? 0 : ms)) <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(mestre_, buffer, sizeof buffer);
  if (n <= 0) return false;
  tela_.append(buffer, static_cast<std::size_t>(n));
  // responde_ sees whatever one read returned. That may be part of one of the program's writes, or
  // several of them joined together.
  if (responde_)
    enviaDoTerminal(
        responde_(std::string(buffer, static_cast<std::size_t>(n))));
  return true;
}

// Small, and written while the program waits for it: no wait for room.
void Terminal::enviaDoTerminal(const std::string& bytes) {
  // The loop retries at once on EAGAIN, without polling.
  for (std::size_t feito = 0; feito < bytes.size();) {
    const ssize_t n =
        write(mestre_, bytes.data() + feito, bytes.size() - feito);
    if (n < 0 && errno != EAGAIN && errno != EINTR) std::abort();
    if (n > 0) feito += static_cast<std::size_t>(n);
  }
}
