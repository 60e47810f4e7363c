// The console on Windows: the keyboard is the console's own input buffer,
// read as key events, so that what waits there can be told apart (a whole
// line typed ahead, or keys) and an arrow is one key.
#include "platform/console_windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "linha/console.h"
#include "linha/linha_propria.h"
#include "linha/utf8.h"

namespace {

HANDLE gTeclado = INVALID_HANDLE_VALUE;
bool gEntradaEhTeclado = false;
// Whether standard input is a console, read by its line input.
bool gEntradaEhConsole = false;
console::Interrupcao gInterrupcao;
// Where the dialogue's output goes when standard output is the console.
HANDLE gDisplay = INVALID_HANDLE_VALUE;
// Where the console itself echoes what is typed: its screen, even when
// standard output goes to a file.
HANDLE gEco = INVALID_HANDLE_VALUE;
// A console may take less than it is given. False if it failed.
bool escreveLargo(HANDLE console, const wchar_t* texto, DWORD tamanho) {
  while (tamanho > 0) {
    DWORD escritos = 0;
    if (!WriteConsoleW(console, texto, tamanho, &escritos, nullptr) ||
        escritos == 0) {
      return false;
    }
    texto += escritos;
    tamanho -= escritos;
  }
  return true;
}

// Going on after the output has failed would report success for text
// nobody got; with no SIGPIPE, a pipe closed early comes here too. The
// reason is the system's text for erro, or the C library's for errno when
// the failure never reached the system.
[[noreturn]] void terminaPorFalha(const wchar_t* oQue, DWORD erro) {
  std::wstring mensagem = L"romanos: erro de ";
  mensagem += oQue;
  mensagem += L": ";
  wchar_t razao[512];
  DWORD n = erro == 0 ? 0
                      : FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM |
                                           FORMAT_MESSAGE_IGNORE_INSERTS,
                                       nullptr, erro, 0, razao, 512, nullptr);
  while (n > 0 && (razao[n - 1] == L'\r' || razao[n - 1] == L'\n' ||
                   razao[n - 1] == L' ')) {
    --n;
  }
  if (n > 0) {
    mensagem.append(razao, n);
  } else {
    for (const char* c = std::strerror(errno); *c != '\0'; ++c) {
      mensagem += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
  }
  mensagem += L"\r\n";
  // Nothing is left to tell if standard error fails as well.
  const HANDLE erros = GetStdHandle(STD_ERROR_HANDLE);
  DWORD modo = 0;
  if (GetConsoleMode(erros, &modo)) {
    escreveLargo(erros, mensagem.data(), static_cast<DWORD>(mensagem.size()));
  } else {
    char texto[1200];
    const int bytes = WideCharToMultiByte(
        CP_ACP, 0, mensagem.data(), static_cast<int>(mensagem.size()), texto,
        sizeof texto, nullptr, nullptr);
    DWORD escritos = 0;
    if (bytes > 0) {
      WriteFile(erros, texto, static_cast<DWORD>(bytes), &escritos, nullptr);
    }
  }
  std::exit(1);
}

// A console shows wide characters whatever its code page, so the Latin-1
// texts go out as UTF-16 there and no code page is changed behind the
// user's back.
void escreveNoConsole(HANDLE console, const char* texto, std::size_t tamanho) {
  wchar_t largo[2048];
  while (tamanho > 0) {
    DWORD usado = 0;
    for (; tamanho > 0 && usado < 2048; ++texto, --tamanho) {
      largo[usado++] = static_cast<wchar_t>(
          utf8::doLatin1(static_cast<unsigned char>(*texto)));
    }
    if (!escreveLargo(console, largo, usado)) {
      terminaPorFalha(L"escrita", GetLastError());
    }
  }
}

// Alt held with digits on the numeric keypad types the character those
// digits number: the digits type nothing, and the character comes with the
// release of Alt.
bool ehDigitoComAlt(const KEY_EVENT_RECORD& tecla) {
  const DWORD estado = tecla.dwControlKeyState;
  if ((estado & LEFT_ALT_PRESSED) == 0 || (estado & ENHANCED_KEY) != 0 ||
      tecla.uChar.UnicodeChar != 0) {
    return false;
  }
  switch (tecla.wVirtualKeyCode) {
    // The keypad's digits with Num Lock off.
    case VK_INSERT:
    case VK_END:
    case VK_DOWN:
    case VK_NEXT:
    case VK_LEFT:
    case VK_CLEAR:
    case VK_RIGHT:
    case VK_HOME:
    case VK_UP:
    case VK_PRIOR:
      return true;
    default:
      return tecla.wVirtualKeyCode >= VK_NUMPAD0 &&
             tecla.wVirtualKeyCode <= VK_NUMPAD9;
  }
}

// Whether the event types something: a key pressed, or Alt released with
// the character its keypad digits numbered.
bool ehTecla(const INPUT_RECORD& evento) {
  if (evento.EventType != KEY_EVENT) return false;
  const KEY_EVENT_RECORD& tecla = evento.Event.KeyEvent;
  if (!tecla.bKeyDown) {
    return tecla.wVirtualKeyCode == VK_MENU && tecla.uChar.UnicodeChar != 0;
  }
  return !ehDigitoComAlt(tecla);
}

bool ehEnter(const INPUT_RECORD& evento) {
  return ehTecla(evento) && evento.Event.KeyEvent.uChar.UnicodeChar == L'\r';
}

bool ehMetadeAlta(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool ehMetadeBaixa(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A character outside the Basic Multilingual Plane comes as two events, one
// per UTF-16 half, each alone or as the Alt release of its own keypad
// digits. The first half waits here for the second; only an event that
// carries a character replaces it, never the Alt press or the digits
// between the two.
wchar_t gMetadeAlta = 0;
// How many presses of the first waiting key event have been handed over
// already: an event may repeat its key.
WORD gVezesDadas = 0;
// The console's input code page, asked again each time its buffer is
// looked at rather than for every key: each question is a round trip to
// the console.
UINT gPagina = CP_UTF8;

// The key of a key code that types no text; false for those that are no
// key on their own (Shift, Ctrl, the locks...).
bool teclaSemTexto(WORD codigo, console::Tecla::Tipo& tipo) {
  using console::Tecla;
  switch (codigo) {
    case VK_UP:
      tipo = Tecla::cima;
      return true;
    case VK_DOWN:
      tipo = Tecla::baixo;
      return true;
    case VK_LEFT:
      tipo = Tecla::esquerda;
      return true;
    case VK_RIGHT:
      tipo = Tecla::direita;
      return true;
    case VK_HOME:
      tipo = Tecla::inicio;
      return true;
    case VK_END:
      tipo = Tecla::fim;
      return true;
    case VK_DELETE:
      tipo = Tecla::apaga;
      return true;
    case VK_INSERT:
    case VK_PRIOR:
    case VK_NEXT:
      tipo = Tecla::outra;
      return true;
    default:
      tipo = Tecla::outra;
      return codigo >= VK_F1 && codigo <= VK_F24;
  }
}

// One press of the event's key, whole: a character in the console's input
// code page, all its bytes (two for a double-byte code page's, four for
// UTF-8's outside the BMP), or a named key. False when it types nothing: a
// modifier alone, or the first half of a character. alto: the first half
// waiting, if any.
bool decodifica(const KEY_EVENT_RECORD& evento, wchar_t alto,
                console::Tecla& tecla) {
  tecla = console::Tecla{};
  const wchar_t c = evento.uChar.UnicodeChar;
  if (c == 0) return teclaSemTexto(evento.wVirtualKeyCode, tecla.tipo);
  if (ehMetadeAlta(c)) return false;
  const DWORD estado = evento.dwControlKeyState;
  const bool alt = (estado & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (estado & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  // Ctrl with Alt is AltGr, which types the character itself, and so does
  // the release of Alt after its keypad digits; Alt with a key types none.
  if (evento.bKeyDown && alt && !ctrl) {
    tecla.tipo = console::Tecla::outra;
    return true;
  }
  if (c == 0x1B) {
    tecla.tipo = console::Tecla::escape;
    return true;
  }
  tecla.tipo = console::Tecla::caractere;
  if (c == L'\r') {
    tecla.texto[0] = '\n';
    tecla.tamanho = 1;
    return true;
  }
  wchar_t par[2] = {c, 0};
  int largos = 1;
  if (ehMetadeBaixa(c) && alto != 0) {
    par[0] = alto;
    par[1] = c;
    largos = 2;
  }
  const int feitos = WideCharToMultiByte(gPagina, 0, par, largos, tecla.texto,
                                         sizeof tecla.texto, nullptr, nullptr);
  if (feitos <= 0) return false;
  tecla.tamanho = static_cast<std::size_t>(feitos);
  return true;
}

// One press of the first waiting event has been handed over (digitou: it
// typed something) or the event has been seen: true when it has no more
// to give and leaves the queue.
bool avanca(const INPUT_RECORD& evento, bool digitou) {
  if (!ehTecla(evento)) return true;
  const KEY_EVENT_RECORD& tecla = evento.Event.KeyEvent;
  const WORD vezes = tecla.wRepeatCount > 0 ? tecla.wRepeatCount : 1;
  if (digitou && ++gVezesDadas < vezes) return false;
  gVezesDadas = 0;
  const wchar_t c = tecla.uChar.UnicodeChar;
  if (c != 0) gMetadeAlta = ehMetadeAlta(c) ? c : 0;
  return true;
}

// What a key adds to a line typed ahead: its text, Backspace and Esc as
// the line input takes them (editaEMostraDigitado); named keys add nothing.
std::size_t bytesNaLinha(const console::Tecla& tecla, char* destino) {
  if (tecla.tipo == console::Tecla::escape) {
    destino[0] = '\x1b';
    return 1;
  }
  if (tecla.tipo != console::Tecla::caractere) return 0;
  std::memcpy(destino, tecla.texto, tecla.tamanho);
  return tecla.tamanho;
}

// Every call into the console is a round trip to it, costly under wine,
// so the lines typed ahead are taken out of it in large reads and handed
// over one by one: a paste costs a few calls per read, however much waits
// behind it. A peek copies what it asks for, so the buffer is looked at a
// bounded window at a time; a large one may also fail where the console's
// heap is small (64 KB on Windows 7). 1024 events are 20 KB.
constexpr DWORD kJanela = 1024;
// For keys: what follows the key stays in the buffer.
constexpr DWORD kJanelaDeTeclas = 32;

// Events taken out of the console's buffer ahead of use, when lines are
// typed ahead or a line is longer than a window: they come before whatever
// the buffer holds, used up from the front, and go back into the buffer if
// its own line input is to read them.
std::deque<INPUT_RECORD> gTirados;

// The last window peeked, from the head of the buffer.
std::vector<INPUT_RECORD> gJanela;

// Up to quantos events from the head of the console's buffer, without
// taking them.
bool espia(DWORD quantos) {
  gPagina = GetConsoleCP();
  gJanela.resize(quantos);
  DWORD vistos = 0;
  if (!PeekConsoleInputW(gTeclado, gJanela.data(), quantos, &vistos)) {
    gJanela.clear();
    return false;
  }
  gJanela.resize(vistos);
  return true;
}

// Takes the first quantos events out of the console's buffer, already seen
// in a window.
bool tira(std::size_t quantos) {
  INPUT_RECORD lixo[kJanelaDeTeclas];
  while (quantos > 0) {
    const DWORD pedido = quantos > kJanelaDeTeclas
                             ? kJanelaDeTeclas
                             : static_cast<DWORD>(quantos);
    DWORD lidos = 0;
    if (!ReadConsoleInputW(gTeclado, lixo, pedido, &lidos) || lidos == 0) {
      return false;
    }
    quantos -= lidos;
  }
  return true;
}

// How many events one read takes ahead. Wine's console moves everything
// behind what a read takes, so a paste costs fewer such moves the more a
// read takes; a console whose heap cannot hold that many says so, and the
// reads get smaller.
DWORD gLeitura = 16 * kJanela;

// Takes ahead, in one read, as many of the events waiting as a read takes.
// Only called when some are waiting.
bool tiraAdiantado() {
  static std::vector<INPUT_RECORD> lidos;
  for (;;) {
    lidos.resize(gLeitura);
    DWORD quantos = 0;
    const bool leu =
        ReadConsoleInputW(gTeclado, lidos.data(), gLeitura, &quantos) &&
        quantos > 0;
    const DWORD erro = GetLastError();
    if (leu) {
      gTirados.insert(gTirados.end(), lidos.begin(),
                      lidos.begin() + static_cast<std::ptrdiff_t>(quantos));
      return true;
    }
    if (erro != ERROR_NOT_ENOUGH_MEMORY || gLeitura <= kJanela) return false;
    gLeitura /= 2;
  }
}

// Whether a whole line waits: among the events taken ahead, or else in the
// console's buffer, which then is taken ahead a large read at a time until
// the line's end is among them. A line that has no end yet stays in the
// buffer unless it is longer than a window.
bool procuraLinha() {
  std::size_t visto = 0;
  for (;;) {
    for (; visto < gTirados.size(); ++visto) {
      if (ehEnter(gTirados[visto])) return true;
    }
    if (!espia(kJanela)) return false;
    const bool temEnter = std::any_of(gJanela.begin(), gJanela.end(), ehEnter);
    if (!temEnter && gJanela.size() < kJanela) return false;
    if (!tiraAdiantado()) return false;
  }
}

// Puts the events taken ahead back in front of what the console's buffer
// holds, for its own line input to read.
void devolveTirados() {
  if (gTirados.empty()) return;
  std::vector<INPUT_RECORD> todos(gTirados.begin(), gTirados.end());
  gTirados.clear();
  // The rest of a key partly handed over already.
  KEY_EVENT_RECORD& primeiro = todos.front().Event.KeyEvent;
  if (todos.front().EventType == KEY_EVENT && gVezesDadas > 0 &&
      primeiro.wRepeatCount > gVezesDadas) {
    primeiro.wRepeatCount =
        static_cast<WORD>(primeiro.wRepeatCount - gVezesDadas);
  }
  gVezesDadas = 0;
  std::vector<INPUT_RECORD> mais(kJanela);
  for (;;) {
    DWORD quantos = 0;
    if (!GetNumberOfConsoleInputEvents(gTeclado, &quantos) || quantos == 0 ||
        !ReadConsoleInputW(gTeclado, mais.data(),
                           quantos > kJanela ? kJanela : quantos, &quantos)) {
      break;
    }
    todos.insert(todos.end(), mais.begin(),
                 mais.begin() + static_cast<std::ptrdiff_t>(quantos));
  }
  for (std::size_t feitos = 0; feitos < todos.size();) {
    DWORD escritos = 0;
    const std::size_t resta = todos.size() - feitos;
    if (!WriteConsoleInputW(
            gTeclado, todos.data() + feitos,
            static_cast<DWORD>(resta > kJanela ? kJanela : resta), &escritos) ||
        escritos == 0) {
      return;
    }
    feitos += escritos;
  }
}

// The line input's end-of-input key: Ctrl-Z, then Enter.
constexpr char kCtrlZ = '\x1a';

// The system's own handling, which comes after, then ends the program as
// it ends any console program, whatever it was doing.
BOOL WINAPI aoControle(DWORD evento) {
  if (evento == CTRL_C_EVENT || evento == CTRL_BREAK_EVENT) {
    gInterrupcao.chega();
  }
  return FALSE;
}

// A console read that gave no bytes: Ctrl-C there must not pass for the
// end of input, or the program would say " Fim " and end with 0 before
// the handler's thread has ended it.
void terminaSeInterrompida(DWORD erroDaLeitura) {
  if (gInterrupcao.leituraVaziaFoiInterrompida(
          erroDaLeitura == ERROR_OPERATION_ABORTED,
          [](int ms) { Sleep(static_cast<DWORD>(ms)); })) {
    ExitProcess(STATUS_CONTROL_C_EXIT);
  }
}

bool ehConsole(HANDLE h) {
  DWORD modo = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo);
}

bool janelaVisivel() {
  const HWND janela = GetConsoleWindow();
  if (janela == nullptr) return false;
  // Looked up only here, so that the program still imports nothing but the
  // kernel and the C library. A window whose state cannot be asked is
  // taken as seen.
  const HMODULE user32 = LoadLibraryA("user32.dll");
  const FARPROC funcao =
      user32 != nullptr ? GetProcAddress(user32, "IsWindowVisible") : nullptr;
  if (funcao == nullptr) return true;
  using Visivel = BOOL(WINAPI*)(HWND);
  const auto visivel =
      reinterpret_cast<Visivel>(reinterpret_cast<void (*)()>(funcao));
  return visivel(janela) != FALSE;
}

}  // namespace

namespace console {

void preparaPadroes() {
  // So that using one behaves as the missing one did to the program:
  // the input, readable, is at its end at once; the outputs, read-only,
  // refuse every write.
  struct Padrao {
    DWORD qual;
    int fd;
    DWORD acesso;
    int modo;
  };
  const Padrao padroes[] = {{STD_INPUT_HANDLE, 0, GENERIC_READ, _O_RDONLY},
                            {STD_OUTPUT_HANDLE, 1, GENERIC_READ, _O_RDONLY},
                            {STD_ERROR_HANDLE, 2, GENERIC_READ, _O_RDONLY}};
  for (const Padrao& p : padroes) {
    const HANDLE h = GetStdHandle(p.qual);
    if (h != nullptr && h != INVALID_HANDLE_VALUE) continue;
    const HANDLE nul =
        CreateFileA("NUL", p.acesso, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (nul == INVALID_HANDLE_VALUE) continue;
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(nul),
                                   p.modo | _O_BINARY);
    if (fd < 0) {
      CloseHandle(nul);
      continue;
    }
    if (fd != p.fd) {
      _dup2(fd, p.fd);
      _close(fd);
    }
    SetStdHandle(p.qual, reinterpret_cast<HANDLE>(_get_osfhandle(p.fd)));
  }
}

void conheceTela() {
  const HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD modo = 0;
  if (saida != INVALID_HANDLE_VALUE && GetConsoleMode(saida, &modo)) {
    gDisplay = saida;
  }
}

void inicia() {
  conheceTela();
  // With standard input redirected the keyboard is still there, through
  // CONIN$, as long as a console is attached.
  gTeclado = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  DWORD modo = 0;
  if (gTeclado != INVALID_HANDLE_VALUE && !GetConsoleMode(gTeclado, &modo)) {
    CloseHandle(gTeclado);
    gTeclado = INVALID_HANDLE_VALUE;
  }
  gEntradaEhConsole = ehConsole(GetStdHandle(STD_INPUT_HANDLE));
  const bool saidaEhConsole = ehConsole(GetStdHandle(STD_OUTPUT_HANDLE));
  if (gTeclado != INVALID_HANDLE_VALUE &&
      !tecladoAlcancavel(true, gEntradaEhConsole, saidaEhConsole,
                         janelaVisivel())) {
    // Keys are then the input's, as where there is no console at all.
    CloseHandle(gTeclado);
    gTeclado = INVALID_HANDLE_VALUE;
  }
  gEntradaEhTeclado = gTeclado != INVALID_HANDLE_VALUE && gEntradaEhConsole;
  SetConsoleCtrlHandler(aoControle, TRUE);
  if (gDisplay != INVALID_HANDLE_VALUE) {
    gEco = gDisplay;
  } else if (gTeclado != INVALID_HANDLE_VALUE) {
    gEco = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }
}

// A read that fails (a directory as standard input, a disk error) is not
// the end of the input: taken as such, the program would say " Fim " and
// report success on answers it never got.
std::size_t leEntrada(char* destino, std::size_t capacidade) {
  if (gEntradaEhTeclado) devolveTirados();
  const unsigned int pedido =
      capacidade > 65536 ? 65536 : static_cast<unsigned int>(capacidade);
  SetLastError(0);
  errno = 0;
  const int lidos = _read(0, destino, pedido);
  if (lidos > 0) return static_cast<std::size_t>(lidos);
  const DWORD erro = GetLastError();
  if (gEntradaEhConsole) terminaSeInterrompida(erro);
  if (lidos < 0) terminaPorFalha(L"leitura", erro);
  return 0;
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  if (gDisplay != INVALID_HANDLE_VALUE) {
    escreveNoConsole(gDisplay, texto, tamanho);
    return;
  }
  // Text mode: each line end goes out as CR LF, as Windows programs write.
  while (tamanho > 0) {
    const unsigned int parte =
        tamanho > 65536 ? 65536 : static_cast<unsigned int>(tamanho);
    SetLastError(0);
    errno = 0;
    const int escritos = _write(1, texto, parte);
    if (escritos <= 0) terminaPorFalha(L"escrita", GetLastError());
    texto += escritos;
    tamanho -= static_cast<std::size_t>(escritos);
  }
}

// The console has nowhere to show a calculation but the text that says it.
void mostraCalculo(int, const char*, int, const char*, int, bool, int,
                   const char*, const char*) {}

bool temTeclado() { return gTeclado != INVALID_HANDLE_VALUE; }

bool entradaEhTeclado() { return gEntradaEhTeclado; }

namespace {

// The console's own line input edits the prompts' lines, with the editing,
// history and input methods its users know.
class LinhaDoConsole final : public LinhaPropria {
 public:
  bool haLinhaDigitada() override { return procuraLinha(); }
  std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                                bool& jaMostrada) override;
  std::size_t editaEMostraDigitado(char* linha, std::size_t tamanho) override;
};

}  // namespace

Linhas linhas() {
  static LinhaDoConsole linha;
  return Linhas(linha);
}

std::size_t LinhaDoConsole::tomaLinhaDigitada(char* destino,
                                              std::size_t capacidade,
                                              bool& jaMostrada) {
  // The console shows typed text only as a read takes it.
  jaMostrada = false;
  if (!procuraLinha()) return 0;
  std::size_t n = 0;
  bool fimDaLinha = false;
  while (!gTirados.empty() && !fimDaLinha) {
    const INPUT_RECORD& evento = gTirados.front();
    Tecla tecla;
    const bool digita = ehTecla(evento) &&
                        decodifica(evento.Event.KeyEvent, gMetadeAlta, tecla);
    char bytes[sizeof tecla.texto];
    const std::size_t tamanho = digita ? bytesNaLinha(tecla, bytes) : 0;
    // The presses of one event while they fit; one line at a time, even
    // where Enter repeats.
    bool usado = false;
    while (!usado && !fimDaLinha && n + tamanho <= capacidade) {
      std::memcpy(destino + n, bytes, tamanho);
      n += tamanho;
      fimDaLinha = ehEnter(evento);
      usado = avanca(evento, digita);
    }
    if (!usado) break;
    gTirados.pop_front();
  }
  // As the line input reads it: Ctrl-Z first is the end of input, and
  // anywhere else ends the line there.
  const void* ctrlZ = std::memchr(destino, kCtrlZ, n);
  if (ctrlZ != nullptr) {
    n = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - destino);
    if (n == 0) return 0;
    destino[n++] = '\n';
  }
  return n;
}

// ReadConsoleInputW takes raw key events, unechoed, as they come, whatever
// the console's mode, so the mode is left alone: with its processed input
// on, Ctrl-C still stops the program as at any console prompt, and nothing
// needs restoring however the program ends.
void ligaModoTecla() {}
void desligaModoTecla() {}

Leitura leTecla(Tecla& tecla, int esperaMs) {
  const ULONGLONG limite =
      GetTickCount64() + static_cast<ULONGLONG>(esperaMs < 0 ? 0 : esperaMs);
  bool achou = false;
  while (!gTirados.empty() && !achou) {
    const INPUT_RECORD& evento = gTirados.front();
    achou = ehTecla(evento) &&
            decodifica(evento.Event.KeyEvent, gMetadeAlta, tecla);
    if (avanca(evento, achou)) gTirados.pop_front();
  }
  while (!achou) {
    if (!espia(kJanelaDeTeclas)) return Leitura::sumiu;
    std::size_t vistos = 0;
    for (; vistos < gJanela.size() && !achou; ++vistos) {
      const INPUT_RECORD& evento = gJanela[vistos];
      achou = ehTecla(evento) &&
              decodifica(evento.Event.KeyEvent, gMetadeAlta, tecla);
      if (!avanca(evento, achou)) break;
    }
    if (!tira(vistos)) return Leitura::sumiu;
    if (achou) break;
    if (gJanela.size() == kJanelaDeTeclas) continue;
    // Key releases, mouse and focus events wake the wait but type nothing.
    DWORD espera = INFINITE;
    if (esperaMs >= 0) {
      const ULONGLONG agora = GetTickCount64();
      espera = agora >= limite ? 0 : static_cast<DWORD>(limite - agora);
    }
    const DWORD sinal = WaitForSingleObject(gTeclado, espera);
    if (sinal == WAIT_TIMEOUT) return Leitura::nenhuma;
    if (sinal != WAIT_OBJECT_0) return Leitura::sumiu;
  }
  // With processed input turned off by whoever started us, Ctrl-C comes
  // as a key; at a console it still means stop.
  if (tecla.tipo == Tecla::caractere && tecla.tamanho == 1 &&
      tecla.texto[0] == '\x03') {
    std::raise(SIGINT);
  }
  return Leitura::tecla;
}

bool tecladoUtf8() { return GetConsoleCP() == CP_UTF8; }

std::size_t LinhaDoConsole::editaEMostraDigitado(char* linha,
                                                 std::size_t tamanho) {
  const UINT pagina = GetConsoleCP();
  const std::size_t n = console::editaComoALinhaDoConsole(
      linha, tamanho, pagina == CP_UTF8, [pagina](unsigned char byte) {
        return IsDBCSLeadByteEx(pagina, byte) != 0;
      });

  if (gEco != INVALID_HANDLE_VALUE && n > 0) {
    std::vector<wchar_t> largo(n + 2);
    int m = MultiByteToWideChar(pagina, 0, linha, static_cast<int>(n),
                                largo.data(), static_cast<int>(n));
    if (m > 0 && largo[static_cast<std::size_t>(m) - 1] == L'\n') {
      largo[static_cast<std::size_t>(m) - 1] = L'\r';
      largo[static_cast<std::size_t>(m++)] = L'\n';
    }
    if (m > 0) escreveLargo(gEco, largo.data(), static_cast<DWORD>(m));
  }
  return n;
}

}  // namespace console
