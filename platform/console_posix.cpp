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

bool pronto(int fd, int ms) {
  pollfd espera = {fd, POLLIN, 0};
  int prontos;
  do {
    prontos = poll(&espera, 1, ms);
  } while (prontos < 0 && errno == EINTR);
  return prontos > 0 && (espera.revents & POLLIN) != 0;
}

ssize_t leSemInterrupcao(int fd, void* destino, std::size_t capacidade) {
  ssize_t lidos;
  do {
    lidos = read(fd, destino, capacidade);
  } while (lidos < 0 && errno == EINTR);
  return lidos;
}

// Bytes that came in with a key, typed or pasted in the same burst. Left in
// the terminal they would turn into a line when the key mode ends; kept
// here they go to whoever reads next, a key request or the input stream,
// as they would on a console that never leaves its key mode.
char gPendentes[256];
std::size_t gInicioPendentes = 0;
std::size_t gFimPendentes = 0;
bool gEntradaEhTerminal = false;

bool temPendentes() { return gInicioPendentes < gFimPendentes; }

void guardaOQueJaChegou() {
  if (!temPendentes()) gInicioPendentes = gFimPendentes = 0;
  while (gFimPendentes < sizeof gPendentes && pronto(gTerminal, 0)) {
    const ssize_t lidos =
        leSemInterrupcao(gTerminal, gPendentes + gFimPendentes,
                         sizeof gPendentes - gFimPendentes);
    if (lidos <= 0) return;
    gFimPendentes += static_cast<std::size_t>(lidos);
  }
}

// The next byte from the keyboard within ms (-1: however long it takes).
bool proximoByte(int ms, unsigned char& byte) {
  if (temPendentes()) {
    byte = static_cast<unsigned char>(gPendentes[gInicioPendentes++]);
    return true;
  }
  if (ms >= 0 && !pronto(gTerminal, ms)) return false;
  return leSemInterrupcao(gTerminal, &byte, 1) == 1;
}

// An arrow or a function key sends ESC [ or ESC O and more; Alt with a key
// sends ESC and the key; a letter outside ASCII sends several UTF-8 bytes.
// They all are one press, so none of their bytes may answer a later request.
void descartaRestoDaTecla(unsigned char primeiro) {
  unsigned char byte;
  if (primeiro == 0x1B) {
    if (!proximoByte(kRestoDaTeclaMs, byte)) return;
    if (byte == 'O') {
      proximoByte(kRestoDaTeclaMs, byte);
    } else if (byte == '[') {
      // Parameters and intermediates up to the final byte, 0x40 to 0x7E.
      for (int i = 0; i < 32 && proximoByte(kRestoDaTeclaMs, byte); ++i) {
        if (byte >= 0x40 && byte <= 0x7E) break;
      }
    } else {
      primeiro = byte;
    }
  }
  if (!gTecladoUtf8 || primeiro < 0xC0) return;
  const int seguem = primeiro >= 0xF0 ? 3 : primeiro >= 0xE0 ? 2 : 1;
  for (int i = 0; i < seguem && proximoByte(kRestoDaTeclaMs, byte); ++i) {
  }
}

void escreveTudo(const char* texto, std::size_t tamanho) {
  while (tamanho > 0) {
    const ssize_t escritos = write(STDOUT_FILENO, texto, tamanho);
    if (escritos < 0 && errno == EINTR) continue;
    // A display that is gone (a hung-up terminal) takes nothing more; the
    // dialogue still runs to the end of its input. A closed pipe ends the
    // program with SIGPIPE before this, as for any filter.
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

  // Only the controlling terminal has our session; /dev/tty is that one.
  gEntradaEhTerminal = tcgetsid(STDIN_FILENO) == getsid(0);

  std::atexit(aoSair);
  for (int sinal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    instala(sinal, aoTerminar);
  instala(SIGTSTP, aoSuspender);
}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  if (gEntradaEhTerminal && temPendentes()) {
    std::size_t n = 0;
    while (n < capacidade && temPendentes()) {
      destino[n++] = gPendentes[gInicioPendentes++];
    }
    return n;
  }
  const ssize_t lidos = leSemInterrupcao(STDIN_FILENO, destino, capacidade);
  return lidos > 0 ? static_cast<std::size_t>(lidos) : 0;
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
  // Bytes kept from the last key are the next key's, not a line. Otherwise,
  // in canonical mode a terminal only reports input once a line is ended.
  if (!gEntradaEhTerminal || temPendentes()) return false;
  return pronto(STDIN_FILENO, 0);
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
  const bool lida = proximoByte(-1, primeiro);
  if (lida) {
    descartaRestoDaTecla(primeiro);
    guardaOQueJaChegou();
  }

  tcsetattr(gTerminal, TCSANOW, &gOriginal);
  gModoTecla = 0;
  return lida ? primeiro : -1;
}

}  // namespace console
