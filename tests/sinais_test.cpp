// The POSIX console's signal handlers, looked at from inside a process that
// has a terminal: which signals they cover and what they block.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "linha/console.h"

namespace {

// Those whose default does not end the process, and the two no handler
// can take.
bool naoTermina(int sinal) {
  for (int s : {SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG,
                SIGWINCH, SIGKILL}) {
    if (s == sinal) return true;
  }
  return false;
}

// Every handler must block the signals that stop, continue or end the
// program, or one can run inside another half way through.
int confereMascaras(const char* quando) {
  int falhas = 0;
  for (int sinal = 1; sinal < NSIG; ++sinal) {
    struct sigaction acao;
    // The C library keeps a few for itself and refuses to show them.
    if (sigaction(sinal, nullptr, &acao) != 0) continue;
    if (naoTermina(sinal) && sinal != SIGTSTP && sinal != SIGCONT) continue;
    if (acao.sa_handler == SIG_DFL || acao.sa_handler == SIG_IGN) {
      std::fprintf(stderr, "%s: signal %d has no handler\n", quando, sinal);
      ++falhas;
      continue;
    }
    for (int outro : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT}) {
      if (sigismember(&acao.sa_mask, outro) != 1) {
        std::fprintf(stderr, "%s: handler of %d lets %d in\n", quando, sinal,
                     outro);
        ++falhas;
      }
    }
  }
  return falhas;
}

TEST(Sinais, TodosOsQueTerminamTemTratadorQueBloqueiaOsOutros) {
  int mestre = -1;
  const pid_t filho = forkpty(&mestre, nullptr, nullptr, nullptr);
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    console::inicia();
    int falhas = confereMascaras("at start");
    // A stop in an orphaned process group is discarded, so the handler
    // runs through and puts itself back, as after fg.
    raise(SIGTSTP);
    falhas += confereMascaras("after a stop");
    _exit(falhas == 0 ? 0 : 1);
  }
  std::string relato;
  char buffer[4096];
  ssize_t n;
  while ((n = read(mestre, buffer, sizeof buffer)) > 0)
    relato.append(buffer, static_cast<std::size_t>(n));
  int status = 0;
  ASSERT_EQ(waitpid(filho, &status, 0), filho);
  close(mestre);
  ASSERT_TRUE(WIFEXITED(status)) << relato;
  EXPECT_EQ(WEXITSTATUS(status), 0) << relato;
}

}  // namespace
