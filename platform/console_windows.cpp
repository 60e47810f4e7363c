// The console on Windows: the keyboard is the console's own input.
#include <conio.h>
#include <io.h>
#include <windows.h>

#include <csignal>

#include "platform/console.h"

namespace {

bool gTemTeclado = false;
HANDLE gDisplay = INVALID_HANDLE_VALUE;

// A console shows wide characters whatever its code page, so the Latin-1
// texts go out as UTF-16 there and no code page is changed behind the
// user's back.
void escreveNoConsole(const char* texto, std::size_t tamanho) {
  wchar_t largo[2048];
  while (tamanho > 0) {
    DWORD usado = 0;
    for (; tamanho > 0 && usado < 2048; ++texto, --tamanho) {
      largo[usado++] = static_cast<unsigned char>(*texto);
    }
    DWORD escritos = 0;
    if (!WriteConsoleW(gDisplay, largo, usado, &escritos, nullptr)) return;
  }
}

}  // namespace

namespace console {

void inicia() {
  // With standard input redirected the keyboard is still there, through
  // CONIN$, as long as a console is attached.
  HANDLE teclado = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  DWORD modo = 0;
  if (teclado != INVALID_HANDLE_VALUE) {
    gTemTeclado = GetConsoleMode(teclado, &modo) != 0;
    CloseHandle(teclado);
  }
  HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
  if (saida != INVALID_HANDLE_VALUE && GetConsoleMode(saida, &modo)) {
    gDisplay = saida;
  }
}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  const unsigned int pedido =
      capacidade > 65536 ? 65536 : static_cast<unsigned int>(capacidade);
  const int lidos = _read(0, destino, pedido);
  return lidos > 0 ? static_cast<std::size_t>(lidos) : 0;
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  if (gDisplay != INVALID_HANDLE_VALUE) {
    escreveNoConsole(texto, tamanho);
    return;
  }
  // Text mode: each line end goes out as CR LF, as Windows programs write.
  while (tamanho > 0) {
    const unsigned int parte =
        tamanho > 65536 ? 65536 : static_cast<unsigned int>(tamanho);
    const int escritos = _write(1, texto, parte);
    if (escritos <= 0) return;
    texto += escritos;
    tamanho -= static_cast<std::size_t>(escritos);
  }
}

bool temTeclado() { return gTemTeclado; }

bool haLinhaDigitada() { return false; }

int leTecla() {
  const int tecla = _getch();
  // Arrows and function keys come as 0 or 0xE0 and then their code.
  if (tecla == 0 || tecla == 0xE0) _getch();
  // _getch takes Ctrl-C as a key; at a console it still means stop.
  if (tecla == 3) std::raise(SIGINT);
  return tecla;
}

}  // namespace console
