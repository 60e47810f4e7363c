// The console on POSIX: the keyboard is the controlling terminal.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>

#include "linha/colagem_vt.h"
#include "linha/console.h"
#include "linha/leitor_vt.h"
#include "linha/tela_editavel.h"
#include "linha/utf8.h"

namespace {

int gTerminal = -1;
bool gSaidaUtf8 = false;
bool gTecladoUtf8 = false;
bool gEntradaEhTerminal = false;
bool gSaidaEhTerminal = false;
bool gAceitaEscapes = true;

// The handlers read these only while gModoTecla is 1, and gModoTecla is
// set only after them, behind a fence, with every handled signal blocked.
termios gOriginal;
termios gModo;
volatile std::sig_atomic_t gModoTecla = 0;
// Set by a resume from a stop while a key was awaited.
volatile std::sig_atomic_t gRetomado = 0;
// Counts every continue, so that a stop asked for can be told to have come.
volatile std::sig_atomic_t gContinuacoes = 0;
// Set when the display's width may have changed.
volatile std::sig_atomic_t gRedimensionado = 0;

// What takes the cursor below the line being edited, for a stop or an end
// to write before the terminal is put back. Changed only with every
// handled signal blocked; the handler that writes it empties it, since the
// line is no longer where it counts from.
char gAbaixoDaLinha[64];
volatile std::sig_atomic_t gTamanhoAbaixo = 0;

// Every signal we handle, blocked while any of their handlers runs and
// while the key mode is switched, so that no handler sees it half done.
sigset_t gTratados;

void escreveNoTerminal(const char* texto, std::size_t tamanho) {
  while (tamanho > 0) {
    const ssize_t n = write(gTerminal, texto, tamanho);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    texto += n;
    tamanho -= static_cast<std::size_t>(n);
  }
}

// Safe in a signal handler: the terminal as it was found, paste marking
// off. Every way out and every stop comes through here.
void restauraTerminal() {
  if (gModoTecla == 0) return;
  if (gAceitaEscapes) {
    escreveNoTerminal(colagemVt::kDesligada, sizeof colagemVt::kDesligada - 1);
  }
  tcsetattr(gTerminal, TCSANOW, &gOriginal);
}

// Safe in a signal handler. From the background the screen is the
// shell's: nothing of ours is written on it.
void deixaALinha() {
  if (gModoTecla == 0 || gTamanhoAbaixo == 0) return;
  if (tcgetpgrp(gTerminal) == getpgrp()) {
    escreveNoTerminal(gAbaixoDaLinha, static_cast<std::size_t>(gTamanhoAbaixo));
  }
  gTamanhoAbaixo = 0;
}

void aoSair() {
  restauraTerminal();
  gModoTecla = 0;
}

// For a signal whose default ends the process: the terminal first, then the
// end the signal would have given, core dump included. A fault raised by
// the processor comes back at once when the handler returns.
void aoTerminar(int sinal) {
  deixaALinha();
  restauraTerminal();
  gModoTecla = 0;
  std::signal(sinal, SIG_DFL);
  raise(sinal);
}

void instala(int sinal, void (*tratador)(int));

void retomaModoTecla() {
  if (gModoTecla == 0) return;
  tcsetattr(gTerminal, TCSANOW, &gModo);
  if (gAceitaEscapes) {
    escreveNoTerminal(colagemVt::kLigada, sizeof colagemVt::kLigada - 1);
  }
}

void aoSuspender(int sinal) {
  const int salvo = errno;
  deixaALinha();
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

void aoRedimensionar(int) { gRedimensionado = 1; }

// Every continue after a stop, whichever signal stopped us; it alone says
// that the screen is to be drawn again, so that it is drawn once.
void aoContinuar(int) {
  const int salvo = errno;
  retomaModoTecla();
  if (gModoTecla != 0) gRetomado = 1;
  gContinuacoes = gContinuacoes + 1;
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
  sigaddset(&gTratados, SIGWINCH);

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
  instala(SIGWINCH, aoRedimensionar);
}

// A terminal that moves no cursor by escape sequences: a dumb one, none
// named at all, or an editor's shell buffer, which shows them as text.
bool terminalAceitaEscapes() {
  const char* termo = std::getenv("TERM");
  if (termo == nullptr || *termo == '\0' || std::strcmp(termo, "dumb") == 0) {
    return false;
  }
  return std::getenv("INSIDE_EMACS") == nullptr;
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

enum class Locale { utf8, c, outro };

// The C or POSIX locale is what a system gives where nobody chose one
// (containers, minimal servers), and so is a locale named but not installed:
// it says nothing of the terminal. Any other locale is a choice.
Locale localeDoAmbiente() {
  const char* nome = std::setlocale(LC_CTYPE, "");
  Locale locale = Locale::outro;
  if (nome == nullptr || std::strcmp(nome, "C") == 0 ||
      std::strcmp(nome, "POSIX") == 0) {
    locale = Locale::c;
  } else if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
    locale = Locale::utf8;
  }
  std::setlocale(LC_CTYPE, "C");
  return locale;
}

// A terminal set to erase UTF-8 characters whole (IUTF8) is one that takes
// and sends UTF-8.
bool terminalUtf8(int fd) {
  termios modo;
  return tcgetattr(fd, &modo) == 0 && (modo.c_iflag & IUTF8) != 0;
}

// The two rules of encodings, the output's and the keyboard's, are one: a
// locale that names its encoding decides, and only the C locale, which
// chooses nothing, leaves it to the terminal's own word.
//
// Everything written on standard output, the dialogue and the answer to an
// option alike: a locale chosen says it for every output, a terminal, a
// pipe or a file, as less, grep or tee then expect: UTF-8 in a UTF-8
// locale, the texts' own Latin-1 in any other. In the C locale a terminal
// says it, and a pipe or a file gets the bytes as they are.
bool saidaEmUtf8(Locale locale, bool saidaEhTerminal) {
  switch (locale) {
    case Locale::utf8:
      return true;
    case Locale::c:
      return saidaEhTerminal && terminalUtf8(STDOUT_FILENO);
    case Locale::outro:
      break;
  }
  return false;
}

// What the keyboard sends. A terminal's IUTF8 is often inherited from
// another one around it (luit, an ssh session, a terminal started from
// one) and says nothing over a locale that names an encoding, which is
// what the keys are sent in; terminal: -1 when there is none.
bool tecladoEmUtf8(Locale locale, int terminal) {
  switch (locale) {
    case Locale::utf8:
      return true;
    case Locale::c:
      return terminal >= 0 && terminalUtf8(terminal);
    case Locale::outro:
      break;
  }
  return false;
}

// The environment's, once conheceTela has looked.
Locale gLocale = Locale::c;

ssize_t leSemInterrupcao(int fd, void* destino, std::size_t capacidade) {
  ssize_t lidos;
  do {
    lidos = read(fd, destino, capacidade);
  } while (lidos < 0 && errno == EINTR);
  return lidos;
}

// Going on after the output has failed would report success for text
// nobody got, and after the input has failed, for answers never read.
// Where SIGPIPE has its default action a closed pipe has
// already ended the program by that signal, as for any filter; the exit
// puts the terminal back, as every other way out does.
[[noreturn]] void terminaPorFalha(const char* oQue, int erro) {
  char mensagem[256];
  std::snprintf(mensagem, sizeof mensagem, "romanos: erro de %s: %s\n", oQue,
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
    if (escritos <= 0) terminaPorFalha("escrita", escritos < 0 ? errno : EIO);
    texto += escritos;
    tamanho -= static_cast<std::size_t>(escritos);
  }
}

// Started in the background (`romanos &`), the terminal's settings are
// still the shell's, raw while it edits its command line: taken as the ones
// to restore, they would leave every line unechoed and the shell's mode
// behind at the end. So the program stops, as any reader of the terminal in
// the background does, until it is given the terminal (fg); the whole job
// stops, as a job-control shell stops it.
void esperaPrimeiroPlano() {
  struct sigaction antes;
  if (sigaction(SIGTTIN, nullptr, &antes) != 0 || antes.sa_handler == SIG_IGN) {
    return;
  }
  for (;;) {
    const pid_t primeiroPlano = tcgetpgrp(gTerminal);
    if (primeiroPlano < 0 || primeiroPlano == getpgrp()) return;
    // A stop that never comes (the signal blocked by whoever started us,
    // or an orphaned job, whose stops the kernel drops) would make this
    // spin: the program then goes on as it is.
    const std::sig_atomic_t vistas = gContinuacoes;
    kill(0, SIGTTIN);
    if (gContinuacoes == vistas) return;
  }
}

// Asks the terminal where its cursor is, with pedido, and waits for the
// answer (row and column, from 1); false when none came in time.
bool perguntaPosicao(const std::string& pedido, long& linha, long& coluna);
bool podePerguntar();

// The controlling terminal, on which the program draws the lines it edits.
class Terminal final : public console::TelaEditavel {
 public:
  console::Edicao edicao() override {
    const termios& t = gOriginal;
    const bool estendido = (t.c_lflag & IEXTEN) != 0;
    auto caractere = [&](int qual, bool vale) {
      return vale && t.c_cc[qual] != _POSIX_VDISABLE ? t.c_cc[qual] : -1;
    };
    console::Edicao e;
    e.apaga = caractere(VERASE, true);
    e.apagaLinha = caractere(VKILL, true);
    e.apagaPalavra = caractere(VWERASE, estendido);
    e.literal = caractere(VLNEXT, estendido);
    e.fimDaEntrada = caractere(VEOF, true);
    e.reescreve = caractere(VREPRINT, estendido);
    e.eco = (t.c_lflag & ECHO) != 0;
    e.ecoDeControle = (t.c_lflag & ECHOCTL) != 0;
    return e;
  }

  void ecoa(const char* texto, std::size_t tamanho) override {
    escreveNoTerminal(texto, tamanho);
  }

  // Told before every wait for a key, mostly the same again: only a change
  // costs the blocking of the signals.
  void abaixoDaLinha(const char* bytes, std::size_t tamanho) override {
    // Never so long; left empty rather than cut short.
    if (tamanho > sizeof gAbaixoDaLinha) tamanho = 0;
    if (static_cast<std::size_t>(gTamanhoAbaixo) == tamanho &&
        std::memcmp(gAbaixoDaLinha, bytes, tamanho) == 0) {
      return;
    }
    const SinaisBloqueados bloqueados;
    std::memcpy(gAbaixoDaLinha, bytes, tamanho);
    gTamanhoAbaixo = static_cast<std::sig_atomic_t>(tamanho);
  }

  int colunas() override {
    winsize tamanho;
    if (ioctl(gTerminal, TIOCGWINSZ, &tamanho) != 0) return 0;
    return tamanho.ws_col;
  }

  int linhas() override {
    winsize tamanho;
    if (ioctl(gTerminal, TIOCGWINSZ, &tamanho) != 0) return 0;
    return tamanho.ws_row;
  }

  bool aceitaEscapes() override { return gAceitaEscapes; }

  // The terminals that say who they are and are known to wrap again.
  bool refluiAoRedimensionar() override {
    for (const char* nome : {"TMUX", "VTE_VERSION", "KONSOLE_VERSION",
                             "KITTY_WINDOW_ID", "WT_SESSION", "TERM_PROGRAM",
                             "ALACRITTY_WINDOW_ID", "WEZTERM_PANE"}) {
      const char* valor = std::getenv(nome);
      if (valor != nullptr && *valor != '\0') return true;
    }
    return false;
  }

  // The grapheme at the row's start, then where the cursor went. A space
  // first, so that nothing the row ended with (tmux keeps a joiner last
  // written, wherever the cursor goes after it) joins what is measured.
  console::Medida mede(const char* grafema, std::size_t n) override {
    console::Medida m;
    if (!podePerguntar()) return m;
    long linha = 0;
    long coluna = 0;
    m.escreveu = true;
    if (perguntaPosicao("\r \r" + std::string(grafema, n) + "\x1b[6n", linha,
                        coluna)) {
      m.colunas = static_cast<int>(coluna - 1);
    }
    return m;
  }

  int colunaDoCursor() override {
    long linha = 0;
    long coluna = 0;
    if (!podePerguntar() || !perguntaPosicao("\x1b[6n", linha, coluna)) {
      return -1;
    }
    return static_cast<int>(coluna - 1);
  }
};

}  // namespace

namespace console {

void preparaPadroes() {
  // Read-only, so that using one behaves as the closed descriptor did to
  // the program: the input ends at once, a write is refused (and is a
  // failed write).
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int aberto = open("/dev/null", O_RDONLY);
    if (aberto >= 0 && aberto != fd) {
      dup2(aberto, fd);
      close(aberto);
    }
  }
}

void conheceTela() {
  gLocale = localeDoAmbiente();
  gSaidaEhTerminal = isatty(STDOUT_FILENO) != 0;
  gSaidaUtf8 = saidaEmUtf8(gLocale, gSaidaEhTerminal);
}

void inicia() {
  conheceTela();
  gAceitaEscapes = terminalAceitaEscapes();

  gTerminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (gTerminal >= 0 && tcgetattr(gTerminal, &gOriginal) != 0) {
    close(gTerminal);
    gTerminal = -1;
  }
  gTecladoUtf8 = tecladoEmUtf8(gLocale, gTerminal);
  if (gTerminal < 0) return;

  // Only the controlling terminal has our session; /dev/tty is that one.
  gEntradaEhTerminal = tcgetsid(STDIN_FILENO) == getsid(0);
  const bool saidaNoTerminal = tcgetsid(STDOUT_FILENO) == getsid(0);
  if (!console::perguntaVista(gEntradaEhTerminal, saidaNoTerminal)) {
    // Left alone: not even a stop for reading it from the background.
    close(gTerminal);
    gTerminal = -1;
    gEntradaEhTerminal = false;
    return;
  }

  std::atexit(aoSair);
  instalaTratadores();
}

// A read that fails (a directory as standard input, a disk error) is not
// the end of the input: taken as such, the program would say " Fim " and
// report success on answers it never got.
std::size_t leEntrada(char* destino, std::size_t capacidade) {
  for (;;) {
    const ssize_t lidos = leSemInterrupcao(STDIN_FILENO, destino, capacidade);
    if (lidos >= 0) return static_cast<std::size_t>(lidos);
    // Standard input left non-blocking by whoever shares it: wait for it.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd espera = {STDIN_FILENO, POLLIN, 0};
      if (poll(&espera, 1, -1) >= 0 || errno == EINTR) continue;
    }
    terminaPorFalha("leitura", errno);
  }
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  if (!gSaidaUtf8) {
    escreveNaSaida(texto, tamanho);
    return;
  }
  char recodificado[2 * 4096];
  while (tamanho > 0) {
    std::size_t usado = 0;
    for (; tamanho > 0 && usado + 2 <= sizeof recodificado;
         ++texto, --tamanho) {
      usado += utf8::deLatin1(static_cast<unsigned char>(*texto),
                              recodificado + usado);
    }
    escreveNaSaida(recodificado, usado);
  }
}

// A terminal has nowhere to show a calculation but the text that says it.
void mostraCalculo(int, const char*, int, const char*, int, bool, int,
                   const char*, const char*) {}

bool temTeclado() { return gTerminal >= 0; }

bool entradaEhTeclado() { return gEntradaEhTerminal; }

// The terminal's own line editing is never on: the program edits every
// line.
Linhas linhas() {
  static Terminal terminal;
  return Linhas(terminal);
}

// From the first read to the end: no line editing and no echo by the
// terminal, which passes on what is typed at once; its signal keys stay,
// and so does its output processing.
void ligaModoTecla() {
  if (gModoTecla != 0) return;
  esperaPrimeiroPlano();
  const SinaisBloqueados bloqueados;
  tcgetattr(gTerminal, &gOriginal);
  gModo = gOriginal;
  gModo.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  // Enter as the terminal sends it, a CR, apart from a line feed: only so
  // is a paste whose lines end in CR LF told from one with empty lines.
  gModo.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR));
  gModo.c_cc[VMIN] = 1;
  gModo.c_cc[VTIME] = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gModoTecla = 1;
  gRetomado = 0;
  tcsetattr(gTerminal, TCSANOW, &gModo);
  if (gAceitaEscapes) {
    escreveNoTerminal(colagemVt::kLigada, sizeof colagemVt::kLigada - 1);
  }
}

void desligaModoTecla() {
  const SinaisBloqueados bloqueados;
  restauraTerminal();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gModoTecla = 0;
}

}  // namespace console

namespace {

// Waits up to esperaMs (-1: no limit) for the terminal to have something:
// Leitura::tecla when it has. A resume and a change of width end the wait
// only if contaRetomado; a change of width as Leitura::nenhuma, for
// leTecla to report as a key.
console::Leitura esperaTerminal(int esperaMs, bool contaRetomado) {
  using console::Leitura;
  pollfd espera = {gTerminal, POLLIN, 0};
  timespec prazo = {esperaMs / 1000, (esperaMs % 1000) * 1000000L};
  // The handled signals are let in only while ppoll waits, so that a stop
  // cannot slip in between the check and the wait unseen.
  const SinaisBloqueados bloqueados;
  for (;;) {
    if (contaRetomado && gRedimensionado != 0) return Leitura::nenhuma;
    if (contaRetomado && gRetomado != 0) {
      gRetomado = 0;
      // Shown again only where it was shown.
      if (gSaidaEhTerminal) return Leitura::retomada;
    }
    const int prontos =
        ppoll(&espera, 1, esperaMs < 0 ? nullptr : &prazo, &bloqueados.antes());
    if (prontos < 0 && errno == EINTR) continue;
    if (prontos < 0) return Leitura::sumiu;
    if (prontos == 0) return Leitura::nenhuma;
    if ((espera.revents & POLLIN) == 0) return Leitura::sumiu;
    return Leitura::tecla;
  }
}

// While the terminal is asked where its cursor is, a resume and a change
// of width wait for the next key: the answer is awaited alone.
bool gPerguntando = false;
// A terminal that once gave no answer in time is asked nothing again.
bool gSemResposta = false;
// The keys that came while an answer was awaited, for leTecla to hand out
// before it reads more.
std::deque<console::Tecla> gGuardadas;

// The terminal's bytes, for its keys. A resume, a change of width and a
// terminal gone end only the wait for a new key; the rest of one that has
// begun just stops coming.
LeitorVt::Recebidos recebeDoTerminal(unsigned char* destino,
                                     std::size_t capacidade, int esperaMs,
                                     bool inicio) {
  using console::Leitura;
  const Leitura pronto = esperaTerminal(esperaMs, inicio && !gPerguntando);
  if (pronto != Leitura::tecla) return {0, inicio ? pronto : Leitura::nenhuma};
  const ssize_t n = leSemInterrupcao(gTerminal, destino, capacidade);
  if (n > 0) return {static_cast<std::size_t>(n), Leitura::tecla};
  return {0, inicio ? Leitura::sumiu : Leitura::nenhuma};
}

LeitorVt gLeitor(4096, recebeDoTerminal);

long agoraMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Only a terminal that moves its cursor by escapes answers, and only in
// key mode, where the answer is not echoed and comes at once.
bool podePerguntar() {
  return gTerminal >= 0 && gAceitaEscapes && gModoTecla != 0 && !gSemResposta;
}

// A terminal answers at once; one that does not within the wait for the
// rest of a key is taken for one that never will. An answer that comes
// later still is left out of the keys when it comes.
bool perguntaPosicao(const std::string& pedido, long& linha, long& coluna) {
  gLeitor.pedePosicao();
  escreveNoTerminal(pedido.data(), pedido.size());
  gPerguntando = true;
  bool respondeu = false;
  for (const long limite = agoraMs() + LeitorVt::kRestoDaTeclaMs;;) {
    if (gLeitor.tiraPosicao(linha, coluna)) {
      respondeu = true;
      break;
    }
    const long falta = limite - agoraMs();
    if (falta <= 0) break;
    console::Tecla tecla;
    const console::Leitura n =
        gLeitor.leTecla(tecla, static_cast<int>(falta), gTecladoUtf8);
    if (n == console::Leitura::tecla) gGuardadas.push_back(tecla);
    if (n == console::Leitura::sumiu) break;
  }
  gPerguntando = false;
  if (!respondeu) gSemResposta = true;
  return respondeu;
}

}  // namespace

namespace console {

Leitura leTecla(Tecla& tecla, int esperaMs) {
  for (;;) {
    // Reported as soon as seen, ahead of keys already read: they are drawn
    // at the new width.
    if (gRedimensionado != 0 && gModoTecla != 0) {
      gRedimensionado = 0;
      tecla = Tecla();
      tecla.tipo = Tecla::redimensiona;
      return Leitura::tecla;
    }
    if (!gGuardadas.empty()) {
      tecla = gGuardadas.front();
      gGuardadas.pop_front();
      return Leitura::tecla;
    }
    const Leitura n = gLeitor.leTecla(tecla, esperaMs, gTecladoUtf8);
    // A change of width that ended the wait is reported above.
    if (n != Leitura::nenhuma || gRedimensionado == 0) return n;
  }
}

bool tecladoUtf8() { return gTecladoUtf8; }

}  // namespace console
