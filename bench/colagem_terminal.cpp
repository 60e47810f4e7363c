// The cost of a paste at a Linux terminal, per pasted line: N lines of x
// pasted, marked, at the menu of the program on a pseudo-terminal, each
// refused and the menu shown again, timed from the paste until the last
// menu is on the screen. A figure for the README, not a test:
//   colagem_terminal build/romanos
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string kOpcao = "Opcao: ";

struct Sessao {
  int mestre = -1;
  pid_t pid = -1;
  std::string resto;  // the end of what was read, for a match cut in two
  std::size_t opcoes = 0;

  // Reads what is there, up to ms; counts the menus it holds.
  void le(int ms) {
    pollfd espera = {mestre, POLLIN, 0};
    if (poll(&espera, 1, ms) <= 0) return;
    char buffer[65536];
    const ssize_t n = read(mestre, buffer, sizeof buffer);
    if (n <= 0) return;
    std::string texto =
        resto + std::string(buffer, static_cast<std::size_t>(n));
    for (std::size_t p = texto.find(kOpcao); p != std::string::npos;
         p = texto.find(kOpcao, p + 1)) {
      ++opcoes;
    }
    const std::size_t guarda = kOpcao.size() - 1;
    resto = texto.size() > guarda ? texto.substr(texto.size() - guarda) : texto;
  }
};

double mede(const char* programa, int linhas) {
  Sessao s;
  winsize tamanho = {};
  tamanho.ws_row = 50;
  tamanho.ws_col = 200;
  s.pid = forkpty(&s.mestre, nullptr, nullptr, &tamanho);
  if (s.pid == 0) {
    setenv("LC_ALL", "C", 1);
    execl(programa, programa, static_cast<char*>(nullptr));
    _exit(127);
  }
  fcntl(s.mestre, F_SETFL, fcntl(s.mestre, F_GETFL) | O_NONBLOCK);
  while (s.opcoes < 1) s.le(1000);
  std::string colagem = "\x1b[200~";
  for (int i = 0; i < linhas; ++i) colagem += "x\n";
  colagem += "\x1b[201~";

  const auto inicio = std::chrono::steady_clock::now();
  for (std::size_t feito = 0; feito < colagem.size();) {
    pollfd espera = {s.mestre, POLLIN | POLLOUT, 0};
    poll(&espera, 1, 1000);
    if ((espera.revents & POLLIN) != 0) s.le(0);
    if ((espera.revents & POLLOUT) == 0) continue;
    const ssize_t n =
        write(s.mestre, colagem.data() + feito,
              std::min<std::size_t>(4096, colagem.size() - feito));
    if (n > 0) feito += static_cast<std::size_t>(n);
  }
  while (s.opcoes < static_cast<std::size_t>(linhas) + 1) s.le(1000);
  const auto fim = std::chrono::steady_clock::now();

  kill(s.pid, SIGKILL);
  waitpid(s.pid, nullptr, 0);
  close(s.mestre);
  return std::chrono::duration<double, std::micro>(fim - inicio).count() /
         linhas;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: colagem_terminal PROGRAMA\n");
    return 2;
  }
  std::printf("linhas\tus/linha\n");
  double porLinha[3] = {};
  const int tamanhos[3] = {1000, 10000, 100000};
  for (int i = 0; i < 3; ++i) {
    porLinha[i] = mede(argv[1], tamanhos[i]);
    std::printf("%d\t%.1f\n", tamanhos[i], porLinha[i]);
  }
  std::printf("100000/10000: %.2f\n", porLinha[2] / porLinha[1]);
  return 0;
}
