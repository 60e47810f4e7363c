// Runs a program over pipes with a deadline.
#include "processo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Reads /proc/<pid>/io as "key value" pairs and returns the count after "syscw:", the write system
// calls made. It gives -1 if the file cannot be read or has no such key. It only works while the
// process still has its /proc entry, that is, before it is reaped.
long leEscritas(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string chave;
  long valor;
  while (io >> chave >> valor) {
    if (chave == "syscw:") return valor;
  }
  return -1;
}

// With a standard stream closed, pipe2 may hand back that very descriptor:
// dup2 onto itself would then leave it to be closed by exec.
void poeEm(int fd, int alvo) {
  if (fd == alvo) {
    fcntl(fd, F_SETFD, 0);
  } else {
    dup2(fd, alvo);
  }
}

// Parsed once, on the first call, and kept in a static. Unset or empty gives 1, and "2.5" gives
// 2.5. A value like "2x", "0", "nan" or "5000" ends the whole test process with status 2.
double fatorDosPrazos() {
  static const double fator = [] {
    const char* texto = std::getenv("ROMANOS_PRAZO_FATOR");
    if (texto == nullptr || *texto == '\0') return 1.0;
    char* fim = nullptr;
    const double valor = std::strtod(texto, &fim);
    // A factor mistyped would quietly keep the deadlines it meant to change.
    if (*fim != '\0' || !(valor > 0) || valor > 1000) {
      std::fprintf(stderr,
                   "ROMANOS_PRAZO_FATOR=%s: not a number above 0 and up to "
                   "1000\n",
                   texto);
      std::exit(2);
    }
    return valor;
  }();
  return fator;
}

}  // namespace

int prazo(int baseMs) {
  const double ms = baseMs * fatorDosPrazos();
  // Clamped so the result fits an int and poll's timeout. For example, 60000 with a factor of 1000
  // is 6e7 and passes unchanged, while a larger product stops at 1e9.
  return ms > 1e9 ? 1000000000 : static_cast<int>(ms);
}

// With base 60000 and factor 2, this gives "120000 ms (60000 x ROMANOS_PRAZO_FATOR 2)".
std::string prazoDito(int baseMs) {
  char fator[32];
  std::snprintf(fator, sizeof fator, "%g", fatorDosPrazos());
  return std::to_string(prazo(baseMs)) + " ms (" + std::to_string(baseMs) +
         " x ROMANOS_PRAZO_FATOR " + fator + ")";
}

long agoraMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void executaPrograma(const std::vector<std::string>& argumentos,
                     const std::vector<std::string>& ambiente) {
  // putenv keeps the pointer rather than a copy. That is safe here because the strings outlive the
  // call: this process becomes the program or exits.
  for (const std::string& var : ambiente)
    putenv(const_cast<char*>(var.c_str()));
  std::vector<char*> argv;
  for (const std::string& a : argumentos)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

Execucao executa(const std::vector<std::string>& argumentos,
                 const std::string& entrada, int prazoMs,
                 const std::vector<std::string>& ambiente) {
  int paraEle[2], dele[2], erros[2];
  if (pipe2(paraEle, O_CLOEXEC) != 0 || pipe2(dele, O_CLOEXEC) != 0 ||
      pipe2(erros, O_CLOEXEC) != 0) {
    std::abort();
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session leaves the program with no controlling terminal.
    setsid();
    poeEm(paraEle[0], 0);
    poeEm(dele[1], 1);
    poeEm(erros[1], 2);
    executaPrograma(argumentos, ambiente);
  }
  close(paraEle[0]);
  close(dele[1]);
  close(erros[1]);
  // Non-blocking, so a program that stops reading never stalls this loop. SIGPIPE is ignored, so
  // writing after the program has gone returns an error instead of killing the test.
  fcntl(paraEle[1], F_SETFL, O_NONBLOCK);
  signal(SIGPIPE, SIG_IGN);

  Execucao execucao;
  std::size_t enviados = 0;
  // With nothing to send, closing at once makes the program's first read see the end of its input.
  if (entrada.empty()) close(paraEle[1]);
  int abertos = 2;
  const long limite = agoraMs() + prazo(prazoMs);
  char buffer[65536];
  while (abertos > 0) {
    pollfd fds[3] = {{dele[0], POLLIN, 0},
                     {erros[0], POLLIN, 0},
                     {enviados < entrada.size() ? paraEle[1] : -1, POLLOUT, 0}};
    const long resta = limite - agoraMs();
    if (resta <= 0) break;
    if (poll(fds, 3, static_cast<int>(resta)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      // A read that returns 0 or fails counts that stream as finished. The loop ends when both
      // output and errors are finished.
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? execucao.saida : execucao.erros)
            .append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        (i == 0 ? dele[0] : erros[0]) = -1;
        --abertos;
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const ssize_t n = write(paraEle[1], entrada.data() + enviados,
                              entrada.size() - enviados);
      if (n > 0) enviados += static_cast<std::size_t>(n);
      // Any error other than EAGAIN, such as EPIPE, gives up on the rest of the input so the pipe
      // gets closed.
      if (n < 0 && errno != EAGAIN) enviados = entrada.size();
      if (enviados == entrada.size()) close(paraEle[1]);
    }
  }
  // Reached after the deadline. Closing the input lets a program that is still reading see its
  // end.
  if (enviados < entrada.size()) close(paraEle[1]);
  if (dele[0] >= 0) close(dele[0]);
  if (erros[0] >= 0) close(erros[0]);

  // Waits without reaping, so that the write count can still be read.
  siginfo_t info{};
  const long resta = limite - agoraMs();
  // Checks every 10 ms, until one second past the deadline. WNOWAIT leaves the child unreaped so
  // that /proc/<pid>/io can still be read.
  for (long espera = 0; espera < resta + 1000; espera += 10) {
    info.si_pid = 0;
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (info.si_pid == pid) break;
    usleep(10000);
  }
  // If the child never ended, it is killed and reaped, and terminou stays false.
  if (info.si_pid != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return execucao;
  }
  execucao.escritas = leEscritas(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  execucao.terminou = true;
  // Death by a signal maps to 128 + the signal number; SIGPIPE (13), for example, gives 141.
  execucao.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return execucao;
}

// Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
std::string semCR(const std::string& texto) {
  std::string limpo;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
      continue;
    limpo += texto[i];
  }
  return limpo;
}

// Latin-1 bytes are the first 256 code points, so each byte of 0x80 or more becomes two bytes. For
// example, 0xE3 becomes 0xC3 0xA3.
std::string emUtf8(const std::string& latin1) {
  std::string utf8;
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (b >> 6));
      utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}
