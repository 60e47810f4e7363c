// The console on POSIX: the keyboard is the controlling terminal.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/console.h"

namespace {

int gTerminal = -1;
bool gDisplayUtf8 = false;
bool gTecladoUtf8 = false;
bool gEntradaEhTerminal = false;
bool gSaidaEhTerminal = false;

// The handlers read these only while gModoTecla is 1, and gModoTecla is
// set only after them, behind a fence, with every handled signal blocked.
termios gOriginal;
termios gModo;
volatile std::sig_atomic_t gModoTecla = 0;
// Set by a resume from a stop while a key was awaited.
volatile std::sig_atomic_t gRetomado = 0;

// Every signal we handle, blocked while any of their handlers runs and
// while the key mode is switched, so that no handler sees it half done.
sigset_t gTratados;

void restauraTerminal() {
  if (gModoTecla != 0) tcsetattr(gTerminal, TCSANOW, &gOriginal);
}

void aoSair() {
  restauraTerminal();
  gModoTecla = 0;
}

// For a signal whose default ends the process: the terminal first, then the
// end the signal would have given, core dump included. A fault raised by
// the processor comes back at once when the handler returns.
void aoTerminar(int sinal) {
  restauraTerminal();
  gModoTecla = 0;
  std::signal(sinal, SIG_DFL);
  raise(sinal);
}

void instala(int sinal, void (*tratador)(int));

void retomaModoTecla() {
  if (gModoTecla != 0) tcsetattr(gTerminal, TCSANOW, &gModo);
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
  instala(sinal, aoSuspender);
  retomaModoTecla();
  errno = salvo;
}

// Every continue after a stop, whichever signal stopped us; it alone says
// that the screen is to be drawn again, so that it is drawn once.
void aoContinuar(int) {
  const int salvo = errno;
  retomaModoTecla();
  if (gModoTecla != 0) gRetomado = 1;
  errno = salvo;
}

void instala(int sinal, void (*tratador)(int)) {
  struct sigaction antes;
  if (sigaction(sinal, nullptr, &antes) != 0) return;
  // A signal ignored by whoever started us (nohup) stays ignored.
  if (antes.sa_handler == SIG_IGN) return;
  struct sigaction acao;
  std::memset(&acao, 0, sizeof acao);
  acao.sa_handler = tratador;
  acao.sa_mask = gTratados;
  acao.sa_flags = SA_RESTART;
  sigaction(sinal, &acao, nullptr);
}

// Whether a signal's default action leaves the process running: ignored,
// stopped or continued. SIGKILL and SIGSTOP cannot be caught at all.
bool naoTermina(int sinal) {
  for (int s : {SIGCHLD, SIGCONT, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGURG,
                SIGWINCH, SIGKILL}) {
    if (s == sinal) return true;
  }
  return false;
}

void instalaTratadores() {
  // Every signal whose default ends the process, faults included, however
  // many the system has; those reserved by the C library refuse a handler.
  sigemptyset(&gTratados);
  for (int sinal = 1; sinal < NSIG; ++sinal) {
    if (!naoTermina(sinal)) sigaddset(&gTratados, sinal);
  }
  sigaddset(&gTratados, SIGTSTP);
  sigaddset(&gTratados, SIGCONT);

  for (int sinal = 1; sinal < NSIG; ++sinal) {
    if (!naoTermina(sinal)) instala(sinal, aoTerminar);
  }
  instala(SIGTSTP, aoSuspender);
  // A read or a change of the terminal from the background stops the
  // program too, and a shell without line editing of its own would find
  // the terminal raw. These two are never blocked: from the background, a
  // change of the terminal must stop the program before it is made.
  instala(SIGTTIN, aoSuspender);
  instala(SIGTTOU, aoSuspender);
  instala(SIGCONT, aoContinuar);
}

class SinaisBloqueados {
 public:
  SinaisBloqueados() { sigprocmask(SIG_BLOCK, &gTratados, &antes_); }
  ~SinaisBloqueados() { sigprocmask(SIG_SETMASK, &antes_, nullptr); }
  SinaisBloqueados(const SinaisBloqueados&) = delete;
  SinaisBloqueados& operator=(const SinaisBloqueados&) = delete;
  const sigset_t& antes() const { return antes_; }

 private:
  sigset_t antes_;
};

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

// Going on after the output has failed would report success for text
// nobody got. Where SIGPIPE has its default action a closed pipe has
// already ended the program by that signal, as for any filter; the exit
// puts the terminal back, as every other way out does.
[[noreturn]] void terminaPorFalhaDeEscrita(int erro) {
  char mensagem[256];
  std::snprintf(mensagem, sizeof mensagem, "romanos: erro de escrita: %s\n",
                std::strerror(erro));
  // Nothing is left to tell if standard error fails as well.
  if (write(STDERR_FILENO, mensagem, std::strlen(mensagem)) < 0) {
  }
  std::exit(1);
}

void escreveNaSaida(const char* texto, std::size_t tamanho) {
  while (tamanho > 0) {
    const ssize_t escritos = write(STDOUT_FILENO, texto, tamanho);
    if (escritos < 0 && errno == EINTR) continue;
    if (escritos <= 0) terminaPorFalhaDeEscrita(escritos < 0 ? errno : EIO);
    texto += escritos;
    tamanho -= static_cast<std::size_t>(escritos);
  }
}

void escreveTudo(int fd, const char* texto, std::size_t tamanho) {
  while (tamanho > 0) {
    const ssize_t escritos = write(fd, texto, tamanho);
    if (escritos < 0 && errno == EINTR) continue;
    // The echo of typed text on a terminal that is gone (hung up) is lost;
    // the dialogue's own output then fails and ends the program.
    if (escritos <= 0) return;
    texto += escritos;
    tamanho -= static_cast<std::size_t>(escritos);
  }
}

bool ehControle(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool ehCaractere(const termios& t, cc_t c, unsigned char byte) {
  return t.c_cc[c] != _POSIX_VDISABLE && t.c_cc[c] == byte;
}

// What the terminal's own echo does with typed bytes, to show kept bytes
// as if they had been typed at the prompt.
class Eco {
 public:
  Eco(const termios& modo, char* linha) : modo_(modo), linha_(linha) {}

  void acrescenta(unsigned char c) {
    linha_[tamanho_++] = static_cast<char>(c);
    if (c == '\n') {
      if ((modo_.c_lflag & (ECHO | ECHONL)) != 0) mostra("\n", 1);
    } else if (ehControle(c) && c != '\t' && (modo_.c_lflag & ECHOCTL) != 0) {
      const char visivel[2] = {'^', static_cast<char>(c ^ 0x40)};
      mostra(visivel, 2);
    } else {
      const char byte = static_cast<char>(c);
      mostra(&byte, 1);
    }
  }

  // Erases the last character of the line; false when there is none.
  bool apaga() {
    if (tamanho_ == 0 || linha_[tamanho_ - 1] == '\n') return false;
    std::size_t inicio = tamanho_ - 1;
    if ((modo_.c_iflag & IUTF8) != 0) {
      while (inicio > 0 &&
             (static_cast<unsigned char>(linha_[inicio]) & 0xC0) == 0x80) {
        --inicio;
      }
    }
    const auto c = static_cast<unsigned char>(linha_[inicio]);
    tamanho_ = inicio;
    if ((modo_.c_lflag & ECHOE) != 0) {
      const int colunas =
          ehControle(c) && c != '\t' && (modo_.c_lflag & ECHOCTL) ? 2 : 1;
      for (int i = 0; i < colunas; ++i) mostra("\b \b", 3);
    }
    return true;
  }

  void flush() const {
    if (ecoado_ > 0) escreveTudo(gTerminal, eco_, ecoado_);
  }
  std::size_t tamanho() const { return tamanho_; }

 private:
  void mostra(const char* texto, std::size_t n) {
    if ((modo_.c_lflag & ECHO) == 0 && !(n == 1 && *texto == '\n')) return;
    if (ecoado_ + n > sizeof eco_) {
      flush();
      ecoado_ = 0;
    }
    std::memcpy(eco_ + ecoado_, texto, n);
    ecoado_ += n;
  }

  const termios& modo_;
  char* linha_;
  std::size_t tamanho_ = 0;
  char eco_[1024];
  std::size_t ecoado_ = 0;
};

}  // namespace

namespace console {

void preparaPadroes() {
  // Opened the other way round, so that using one still fails as the
  // closed descriptor would: reading gives nothing, a write is refused.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int aberto =
        open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (aberto >= 0 && aberto != fd) {
      dup2(aberto, fd);
      close(aberto);
    }
  }
}

void inicia() {
  gTecladoUtf8 = localeEhUtf8();
  gSaidaEhTerminal = isatty(STDOUT_FILENO) != 0;
  gDisplayUtf8 = gTecladoUtf8 && gSaidaEhTerminal;

  gTerminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (gTerminal >= 0 && tcgetattr(gTerminal, &gOriginal) != 0) {
    close(gTerminal);
    gTerminal = -1;
  }
  if (gTerminal < 0) return;

  // Only the controlling terminal has our session; /dev/tty is that one.
  gEntradaEhTerminal = tcgetsid(STDIN_FILENO) == getsid(0);

  std::atexit(aoSair);
  instalaTratadores();
}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  const ssize_t lidos = leSemInterrupcao(STDIN_FILENO, destino, capacidade);
  return lidos > 0 ? static_cast<std::size_t>(lidos) : 0;
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  if (!gDisplayUtf8) {
    escreveNaSaida(texto, tamanho);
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
    escreveNaSaida(recodificado, usado);
  }
}

bool temTeclado() { return gTerminal >= 0; }

bool entradaEhTeclado() { return gEntradaEhTerminal; }

bool haLinhaDigitada() {
  // In its normal mode a terminal reports input only once a line is ended
  // (or the end-of-input key is pressed).
  return gEntradaEhTerminal && pronto(STDIN_FILENO, 0);
}

std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                              bool& jaMostrada) {
  jaMostrada = true;
  return leEntrada(destino, capacidade);
}

void ligaModoTecla() {
  const SinaisBloqueados bloqueados;
  tcgetattr(gTerminal, &gOriginal);
  gModo = gOriginal;
  gModo.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  gModo.c_cc[VMIN] = 1;
  gModo.c_cc[VTIME] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gModoTecla = 1;
  gRetomado = 0;
  tcsetattr(gTerminal, TCSANOW, &gModo);
}

void desligaModoTecla() {
  const SinaisBloqueados bloqueados;
  tcsetattr(gTerminal, TCSANOW, &gOriginal);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gModoTecla = 0;
}

long leTeclado(char* destino, std::size_t capacidade, int esperaMs) {
  pollfd espera = {gTerminal, POLLIN, 0};
  timespec prazo = {esperaMs / 1000, (esperaMs % 1000) * 1000000L};
  {
    // The handled signals are let in only while ppoll waits, so that a
    // stop cannot slip in between the check and the wait unseen.
    const SinaisBloqueados bloqueados;
    for (;;) {
      if (gRetomado != 0) {
        gRetomado = 0;
        // Shown again only where the question was shown.
        if (gSaidaEhTerminal) return kRetomado;
      }
      const int prontos = ppoll(&espera, 1, esperaMs < 0 ? nullptr : &prazo,
                                &bloqueados.antes());
      if (prontos < 0 && errno == EINTR) continue;
      if (prontos < 0) return kTecladoSumiu;
      if (prontos == 0) return 0;
      if ((espera.revents & POLLIN) == 0) return kTecladoSumiu;
      break;
    }
  }
  std::size_t lidos = 0;
  while (lidos < capacidade && (lidos == 0 || pronto(gTerminal, 0))) {
    const ssize_t n =
        leSemInterrupcao(gTerminal, destino + lidos, capacidade - lidos);
    if (n <= 0) break;
    lidos += static_cast<std::size_t>(n);
  }
  return lidos > 0 ? static_cast<long>(lidos) : kTecladoSumiu;
}

bool tecladoUtf8() { return gTecladoUtf8; }

std::size_t mostraDigitado(char* linha, std::size_t tamanho) {
  const termios& modo = gOriginal;
  Eco eco(modo, linha);
  const bool edita = (modo.c_lflag & ICANON) != 0;
  const bool estendido = edita && (modo.c_lflag & IEXTEN) != 0;
  auto ehPalavra = [&] {
    const auto c = static_cast<unsigned char>(linha[eco.tamanho() - 1]);
    return std::isalnum(c) != 0 || c == '_';
  };
  bool literal = false;
  for (std::size_t i = 0; i < tamanho; ++i) {
    auto c = static_cast<unsigned char>(linha[i]);
    if (c == '\r' && (modo.c_iflag & IGNCR) != 0) continue;
    if (c == '\r' && (modo.c_iflag & ICRNL) != 0) c = '\n';
    if (literal || !edita) {
      literal = false;
      eco.acrescenta(c);
    } else if (ehCaractere(modo, VERASE, c)) {
      eco.apaga();
    } else if (ehCaractere(modo, VKILL, c)) {
      while (eco.apaga()) {
      }
    } else if (estendido && ehCaractere(modo, VWERASE, c)) {
      // As the terminal does: what is not a word first, then the word.
      bool viuPalavra = false;
      while (eco.tamanho() > 0 && (!viuPalavra || ehPalavra())) {
        viuPalavra = viuPalavra || ehPalavra();
        if (!eco.apaga()) break;
      }
    } else if (estendido && ehCaractere(modo, VLNEXT, c)) {
      literal = true;
    } else if (ehCaractere(modo, VEOF, c) ||
               (estendido && ehCaractere(modo, VREPRINT, c))) {
      // The terminal would take these itself and pass nothing on.
    } else {
      eco.acrescenta(c);
    }
  }
  eco.flush();
  return eco.tamanho();
}

}  // namespace console
