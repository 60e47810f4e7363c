// The console on Windows: the keyboard is the console's own input buffer,
// read as key events, so that what waits there can be told apart (a whole
// line typed ahead, or keys) and an arrow is one key.
#include "platform/console_windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"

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
// A character outside the Basic Multilingual Plane comes as two key events.
wchar_t gSubstitutoAlto = 0;
// How many presses of the first waiting key event have been handed over
// already: an event that repeats its key may not fit in one read.
WORD gVezesDadas = 0;

constexpr std::size_t kMaiorTecla = 16;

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
[[noreturn]] void terminaPorFalhaDeEscrita(DWORD erro) {
  std::wstring mensagem = L"romanos: erro de escrita: ";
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
      largo[usado++] = static_cast<unsigned char>(*texto);
    }
    if (!escreveLargo(console, largo, usado)) {
      terminaPorFalhaDeEscrita(GetLastError());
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

// The modifier as xterm numbers it in the sequence of a key with no text:
// 1 plus Shift 1, Alt 2, Ctrl 4.
int modificador(DWORD estado) {
  int m = 1;
  if (estado & SHIFT_PRESSED) m += 1;
  if (estado & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) m += 2;
  if (estado & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) m += 4;
  return m;
}

std::size_t numero(char* destino, int valor) {
  std::size_t n = 0;
  if (valor >= 10) destino[n++] = static_cast<char>('0' + valor / 10);
  destino[n++] = static_cast<char>('0' + valor % 10);
  return n;
}

// What a Linux terminal sends for a key that has no text, as xterm does;
// 0 for keys it sends nothing for, modifiers on their own among them.
std::size_t sequenciaDaTecla(WORD codigo, DWORD estado, char* destino) {
  char final = 0;  // ESC [ 1 ; m final, or ESC O final unmodified
  int til = 0;     // ESC [ til ; m ~
  bool ss3 = false;
  switch (codigo) {
    case VK_UP:
      final = 'A';
      break;
    case VK_DOWN:
      final = 'B';
      break;
    case VK_RIGHT:
      final = 'C';
      break;
    case VK_LEFT:
      final = 'D';
      break;
    case VK_HOME:
      final = 'H';
      break;
    case VK_END:
      final = 'F';
      break;
    case VK_F1:
      final = 'P';
      ss3 = true;
      break;
    case VK_F2:
      final = 'Q';
      ss3 = true;
      break;
    case VK_F3:
      final = 'R';
      ss3 = true;
      break;
    case VK_F4:
      final = 'S';
      ss3 = true;
      break;
    case VK_INSERT:
      til = 2;
      break;
    case VK_DELETE:
      til = 3;
      break;
    case VK_PRIOR:
      til = 5;
      break;
    case VK_NEXT:
      til = 6;
      break;
    case VK_F5:
      til = 15;
      break;
    case VK_F6:
      til = 17;
      break;
    case VK_F7:
      til = 18;
      break;
    case VK_F8:
      til = 19;
      break;
    case VK_F9:
      til = 20;
      break;
    case VK_F10:
      til = 21;
      break;
    case VK_F11:
      til = 23;
      break;
    case VK_F12:
      til = 24;
      break;
    default:
      return 0;
  }
  const int m = modificador(estado);
  std::size_t n = 0;
  destino[n++] = '\x1b';
  if (final != 0 && ss3 && m == 1) {
    destino[n++] = 'O';
  } else {
    destino[n++] = '[';
    if (til != 0) {
      n += numero(destino + n, til);
    } else if (m != 1) {
      destino[n++] = '1';
    }
    if (m != 1) {
      destino[n++] = ';';
      n += numero(destino + n, m);
    }
  }
  destino[n++] = final != 0 ? final : '~';
  return n;
}

// The bytes one press of a key types: its character in the console's input
// code page, Enter as a line end, Alt with a character as ESC and the
// character. alto is the first half of a character that came as two
// events, which types nothing by itself.
std::size_t bytesDaTecla(const KEY_EVENT_RECORD& tecla, wchar_t alto,
                         char* destino) {
  const wchar_t c = tecla.uChar.UnicodeChar;
  if (c == 0) {
    return sequenciaDaTecla(tecla.wVirtualKeyCode, tecla.dwControlKeyState,
                            destino);
  }
  if (c >= 0xD800 && c <= 0xDBFF) return 0;
  std::size_t n = 0;
  const DWORD estado = tecla.dwControlKeyState;
  const bool alt = (estado & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (estado & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  // Ctrl with Alt is AltGr, which types the character itself, and so does
  // the release of Alt after its keypad digits.
  if (tecla.bKeyDown && alt && !ctrl) destino[n++] = '\x1b';
  if (c == L'\r') {
    destino[n++] = '\n';
    return n;
  }
  wchar_t par[2] = {c, 0};
  int largos = 1;
  if (c >= 0xDC00 && c <= 0xDFFF && alto != 0) {
    par[0] = alto;
    par[1] = c;
    largos = 2;
  }
  const int feitos =
      WideCharToMultiByte(GetConsoleCP(), 0, par, largos, destino + n,
                          static_cast<int>(kMaiorTecla - n), nullptr, nullptr);
  return feitos > 0 ? n + static_cast<std::size_t>(feitos) : 0;
}

// The events waiting in the console's input buffer, without taking them.
bool espiaEventos(std::vector<INPUT_RECORD>& eventos) {
  DWORD quantos = 0;
  if (!GetNumberOfConsoleInputEvents(gTeclado, &quantos)) return false;
  eventos.resize(quantos);
  if (quantos == 0) return true;
  DWORD vistos = 0;
  if (!PeekConsoleInputW(gTeclado, eventos.data(), quantos, &vistos)) {
    return false;
  }
  eventos.resize(vistos);
  return true;
}

// Takes the first quantos events, already seen by espiaEventos.
bool tiraEventos(std::size_t quantos) {
  INPUT_RECORD lixo[64];
  while (quantos > 0) {
    const DWORD pedido = quantos > 64 ? 64 : static_cast<DWORD>(quantos);
    DWORD lidos = 0;
    if (!ReadConsoleInputW(gTeclado, lixo, pedido, &lidos) || lidos == 0) {
      return false;
    }
    quantos -= lidos;
  }
  return true;
}

// Turns the waiting events into bytes, up to the first line end when
// ateEnter, as many whole key presses as fit; *tirados says how many events
// were used up. An event whose presses did not all fit stays first in the
// console's buffer, and the next call goes on from where this one stopped.
std::size_t converte(const std::vector<INPUT_RECORD>& eventos, bool ateEnter,
                     char* destino, std::size_t capacidade,
                     std::size_t& tirados) {
  std::size_t n = 0;
  tirados = 0;
  for (const INPUT_RECORD& evento : eventos) {
    const bool enter = ehEnter(evento);
    if (ehTecla(evento)) {
      const KEY_EVENT_RECORD& tecla = evento.Event.KeyEvent;
      char uma[kMaiorTecla];
      const std::size_t bytes = bytesDaTecla(tecla, gSubstitutoAlto, uma);
      const WORD vezes = tecla.wRepeatCount > 0 ? tecla.wRepeatCount : 1;
      // One line is taken at a time, even where Enter repeats.
      const WORD ate = ateEnter && enter ? gVezesDadas + 1 : vezes;
      while (gVezesDadas < ate && n + bytes <= capacidade) {
        std::memcpy(destino + n, uma, bytes);
        n += bytes;
        ++gVezesDadas;
      }
      if (gVezesDadas < vezes) break;
      gVezesDadas = 0;
      const wchar_t c = tecla.uChar.UnicodeChar;
      gSubstitutoAlto = c >= 0xD800 && c <= 0xDBFF ? c : 0;
    }
    ++tirados;
    if (ateEnter && enter) break;
  }
  return n;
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
  // Opened the other way round, so that using one still fails as a
  // missing one would: reading gives nothing, a write is refused.
  struct Padrao {
    DWORD qual;
    int fd;
    DWORD acesso;
    int modo;
  };
  const Padrao padroes[] = {{STD_INPUT_HANDLE, 0, GENERIC_WRITE, _O_WRONLY},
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

void inicia() {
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
  if (gTeclado != INVALID_HANDLE_VALUE &&
      !tecladoAlcancavel(true, gEntradaEhConsole, janelaVisivel())) {
    // Keys are then the input's, as where there is no console at all.
    CloseHandle(gTeclado);
    gTeclado = INVALID_HANDLE_VALUE;
  }
  gEntradaEhTeclado = gTeclado != INVALID_HANDLE_VALUE && gEntradaEhConsole;
  SetConsoleCtrlHandler(aoControle, TRUE);
  HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
  if (saida != INVALID_HANDLE_VALUE && GetConsoleMode(saida, &modo)) {
    gDisplay = saida;
    gEco = saida;
  } else if (gTeclado != INVALID_HANDLE_VALUE) {
    gEco = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }
}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  const unsigned int pedido =
      capacidade > 65536 ? 65536 : static_cast<unsigned int>(capacidade);
  SetLastError(0);
  const int lidos = _read(0, destino, pedido);
  if (lidos > 0) return static_cast<std::size_t>(lidos);
  if (gEntradaEhConsole) terminaSeInterrompida(GetLastError());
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
    if (escritos <= 0) terminaPorFalhaDeEscrita(GetLastError());
    texto += escritos;
    tamanho -= static_cast<std::size_t>(escritos);
  }
}

bool temTeclado() { return gTeclado != INVALID_HANDLE_VALUE; }

bool entradaEhTeclado() { return gEntradaEhTeclado; }

bool haLinhaDigitada() {
  std::vector<INPUT_RECORD> eventos;
  if (!espiaEventos(eventos)) return false;
  for (const INPUT_RECORD& evento : eventos) {
    if (ehEnter(evento)) return true;
  }
  return false;
}

std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                              bool& jaMostrada) {
  // The console shows typed text only as a read takes it.
  jaMostrada = false;
  std::vector<INPUT_RECORD> eventos;
  if (!espiaEventos(eventos)) return 0;
  std::size_t tirados = 0;
  std::size_t n = converte(eventos, true, destino, capacidade, tirados);
  if (!tiraEventos(tirados)) return 0;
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

long leTeclado(char* destino, std::size_t capacidade, int esperaMs) {
  const ULONGLONG limite =
      GetTickCount64() + static_cast<ULONGLONG>(esperaMs < 0 ? 0 : esperaMs);
  std::vector<INPUT_RECORD> eventos;
  for (;;) {
    DWORD espera = INFINITE;
    if (esperaMs >= 0) {
      const ULONGLONG agora = GetTickCount64();
      espera = agora >= limite ? 0 : static_cast<DWORD>(limite - agora);
    }
    const DWORD sinal = WaitForSingleObject(gTeclado, espera);
    if (sinal == WAIT_TIMEOUT) return 0;
    if (sinal != WAIT_OBJECT_0) return kTecladoSumiu;
    if (!espiaEventos(eventos)) return kTecladoSumiu;
    std::size_t tirados = 0;
    const std::size_t n =
        converte(eventos, false, destino, capacidade, tirados);
    if (!tiraEventos(tirados)) return kTecladoSumiu;
    // With processed input turned off by whoever started us, Ctrl-C comes
    // as a key; at a console it still means stop.
    if (std::memchr(destino, '\x03', n) != nullptr) std::raise(SIGINT);
    // Key releases, mouse and focus events wake the wait but type nothing.
    if (n > 0) return static_cast<long>(n);
    if (esperaMs == 0) return 0;
  }
}

bool tecladoUtf8() { return GetConsoleCP() == CP_UTF8; }

std::size_t mostraDigitado(char* linha, std::size_t tamanho) {
  const UINT pagina = GetConsoleCP();
  // Where the character that ends at fim starts.
  auto inicioDoUltimo = [&](std::size_t fim) {
    if (pagina == CP_UTF8) {
      std::size_t i = fim - 1;
      while (i > 0 && (static_cast<unsigned char>(linha[i]) & 0xC0) == 0x80)
        --i;
      return i;
    }
    std::size_t i = 0, ultimo = 0;
    while (i < fim) {
      ultimo = i;
      i += IsDBCSLeadByteEx(pagina, static_cast<BYTE>(linha[i])) ? 2 : 1;
    }
    return ultimo;
  };

  std::size_t n = 0;
  for (std::size_t i = 0; i < tamanho; ++i) {
    const char c = linha[i];
    if (c == '\b') {
      if (n > 0) n = inicioDoUltimo(n);
    } else if (c == '\x1b' && i + 1 < tamanho &&
               (linha[i + 1] == '[' || linha[i + 1] == 'O')) {
      // A key with no text, which the line input does not type.
      i += 2;
      if (linha[i - 1] == '[') {
        while (i < tamanho && !(linha[i] >= 0x40 && linha[i] <= 0x7E)) ++i;
      }
    } else if (c == '\x1b') {
      n = 0;
    } else {
      linha[n++] = c;
    }
  }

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
