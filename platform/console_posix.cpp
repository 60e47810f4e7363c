// The console on POSIX: the keyboard is the controlling terminal.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/console.h"

namespace {

// Long enough for the rest of an escape sequence to arrive, short enough
// not to take the next key a person presses.
constexpr int kRestoDaTeclaMs = 50;

int gTerminal = -1;
bool gDisplayUtf8 = false;
bool gTecladoUtf8 = false;
// Written only while gModoTecla is 0, so the handlers never see them torn.
termios gOriginal;
termios gModo;
volatile std::sig_atomic_t gModoTecla = 0;

void restauraTerminal() {
  if (gModoTecla != 0) tcsetattr(gTerminal, TCSANOW, &gOriginal);
}

void aoSair() {
  restauraTerminal();
  gModoTecla = 0;
}

void aoTerminar(int sinal) {
  restauraTerminal();
  std::signal(sinal, SIG_DFL);
  raise(sinal);
}

void aoSuspender(int sinal) {
  const int salvo = errno;
  restauraTerminal();
  std::signal(sinal, SIG_DFL);
  sigset_t so;
  sigemptyset(&so);
  sigaddset(&so, sinal);
  sigprocmask(SIG_UNBLOCK, &so, nullptr);
  raise(sinal);
  // Stopped until continued; then the key is still awaited.
  sigprocmask(SIG_BLOCK, &so, nullptr);
  std::signal(sinal, aoSuspender);
  if (gModoTecla != 0) tcsetattr(gTerminal, TCSANOW, &gModo);
  errno = salvo;
}

void instala(int sinal, void (*tratador)(int)) {
  struct sigaction antes;
  sigaction(sinal, nullptr, &antes);
  // A signal ignored by whoever started us (nohup) stays ignored.
  if (antes.sa_handler == SIG_IGN) return;
  struct sigaction acao;
  std::memset(&acao, 0, sizeof acao);
  acao.sa_handler = tratador;
  sigemptyset(&acao.sa_mask);
  acao.sa_flags = SA_RESTART;
  sigaction(sinal, &acao, nullptr);
}

bool localeEhUtf8() {
  const char* antes = std::setlocale(LC_CTYPE, "");
  const bool utf8 =
      antes != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

bool esperaByte(int ms, unsigned char& byte) {
  pollfd espera = {gTerminal, POLLIN, 0};
  int prontos;
  do {
    prontos = poll(&espera, 1, ms);
  } while (prontos < 0 && errno == EINTR);
  if (prontos <= 0) return false;
  ssize_t lidos;
  do {
    lidos = read(gTerminal, &byte, 1);
  } while (lidos < 0 && errno == EINTR);
  return lidos == 1;
}

// An arrow or a function key sends ESC [ or ESC O and more; Alt with a key
// sends ESC and the key; a letter outside ASCII sends several UTF-8 bytes.
// They all are one press, so none of their bytes may answer a later request.
void descartaRestoDaTecla(unsigned char primeiro) {
  unsigned char byte;
  if (primeiro == 0x1B) {
    if (!esperaByte(kRestoDaTeclaMs, byte)) return;
    if (byte == 'O') {
      esperaByte(kRestoDaTeclaMs, byte);
    } else if (byte == '[') {
      // Parameters and intermediates up to the final byte, 0x40 to 0x7E.
      for (int i = 0; i < 32 && esperaByte(kRestoDaTeclaMs, byte); ++i) {
        if (byte >= 0x40 && byte <= 0x7E) break;
      }
    } else {
      primeiro = byte;
    }
  }
  if (!gTecladoUtf8 || primeiro < 0xC0) return;
  const int seguem = primeiro >= 0xF0 ? 3 : primeiro >= 0xE0 ? 2 : 1;
  for (int i = 0; i < seguem && esperaByte(kRestoDaTeclaMs, byte); ++i) {
  }
}

void escreveTudo(const char* texto, std::size_t tamanho) {
  while (tamanho > 0) {
    const ssize_t escritos = write(STDOUT_FILENO, texto, tamanho);
    if (escritos < 0 && errno == EINTR) continue;
    // Nobody reads the output any more; the dialogue still runs to its end.
    if (escritos <= 0) return;
    texto += escritos;
    tamanho -= static_cast<std::size_t>(escritos);
  }
}

}  // namespace

namespace console {

void inicia() {
  gTecladoUtf8 = localeEhUtf8();
  gDisplayUtf8 = gTecladoUtf8 && isatty(STDOUT_FILENO) != 0;

  gTerminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (gTerminal >= 0 && tcgetattr(gTerminal, &gOriginal) != 0) {
    close(gTerminal);
    gTerminal = -1;
  }
  if (gTerminal < 0) return;

  std::atexit(aoSair);
  for (int sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    instala(sinal, aoTerminar);
  instala(SIGTSTP, aoSuspender);
}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  for (;;) {
    const ssize_t lidos = read(STDIN_FILENO, destino, capacidade);
    if (lidos >= 0) return static_cast<std::size_t>(lidos);
    if (errno != EINTR) return 0;
  }
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  if (!gDisplayUtf8) {
    escreveTudo(texto, tamanho);
    return;
  }
  char recodificado[2 * 4096];
  while (tamanho > 0) {
    std::size_t usado = 0;
    for (; tamanho > 0 && usado + 2 <= sizeof recodificado;
         ++texto, --tamanho) {
      const auto byte = static_cast<unsigned char>(*texto);
      if (byte < 0x80) {
        recodificado[usado++] = static_cast<char>(byte);
      } else {
        recodificado[usado++] = static_cast<char>(0xC0 | (byte >> 6));
        recodificado[usado++] = static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    escreveTudo(recodificado, usado);
  }
}

bool temTeclado() { return gTerminal >= 0; }

bool haLinhaDigitada() {
  // In canonical mode a terminal only reports input once a line is ended.
  if (isatty(STDIN_FILENO) == 0) return false;
  pollfd espera = {STDIN_FILENO, POLLIN, 0};
  return poll(&espera, 1, 0) > 0 && (espera.revents & POLLIN) != 0;
}

int leTecla() {
  tcgetattr(gTerminal, &gOriginal);
  gModo = gOriginal;
  gModo.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  gModo.c_cc[VMIN] = 1;
  gModo.c_cc[VTIME] = 0;
  gModoTecla = 1;
  tcsetattr(gTerminal, TCSANOW, &gModo);

  unsigned char primeiro = 0;
  ssize_t lidos;
  do {
    lidos = read(gTerminal, &primeiro, 1);
  } while (lidos < 0 && errno == EINTR);
  if (lidos == 1) descartaRestoDaTecla(primeiro);

  tcsetattr(gTerminal, TCSANOW, &gOriginal);
  gModoTecla = 0;
  return lidos == 1 ? primeiro : -1;
}

}  // namespace console
