// The console in a web page: the program is WebAssembly and its terminal is
// drawn by the page. The page's script (web/console.js) keeps the keyboard
// and the terminal's line discipline; this side only asks it. A read that
// must wait gives control back to the browser through Asyncify and resumes
// when the page has what was asked, so the dialogue stays synchronous.
#include <emscripten/emscripten.h>

#include <cstddef>

#include "platform/console.h"

// The instance's console is Module.romanosConsole, one per session, so a
// restarted session never sees the keys or lines of the one before.
EM_JS(int, webTemTeclado, (),
      { return Module.romanosConsole.temTeclado() ? 1 : 0; });

EM_ASYNC_JS(int, webLeEntrada, (char* destino, int capacidade), {
  const bytes = await Module.romanosConsole.leEntrada(capacidade);
  HEAPU8.set(bytes, destino);
  return bytes.length;
});

EM_JS(void, webEscreveSaida, (const char* texto, int tamanho), {
  Module.romanosConsole.escreveSaida(HEAPU8.slice(texto, texto + tamanho));
});

EM_JS(int, webHaLinhaDigitada, (),
      { return Module.romanosConsole.haLinhaDigitada() ? 1 : 0; });

EM_JS(int, webTomaLinhaDigitada, (char* destino, int capacidade), {
  const bytes = Module.romanosConsole.tomaLinhaDigitada(capacidade);
  HEAPU8.set(bytes, destino);
  return bytes.length;
});

EM_JS(void, webModoTecla, (int ligado),
      { Module.romanosConsole.modoTecla(ligado != 0); });

// Waiting costs an unwind and a rewind of the whole stack: what has already
// arrived is taken without one.
EM_JS(int, webTomaTeclas, (char* destino, int capacidade), {
  const bytes = Module.romanosConsole.tomaTeclas(capacidade);
  HEAPU8.set(bytes, destino);
  return bytes.length;
});

EM_ASYNC_JS(void, webEsperaTeclas, (int esperaMs),
            { await Module.romanosConsole.esperaTeclas(esperaMs); });

EM_JS(int, webMostraDigitado, (char* linha, int tamanho), {
  const bytes = Module.romanosConsole.mostraDigitado(
      HEAPU8.slice(linha, linha + tamanho));
  HEAPU8.set(bytes, linha);
  return bytes.length;
});

namespace {

int limite(std::size_t capacidade) {
  constexpr std::size_t kMaximo = 1 << 20;
  return static_cast<int>(capacidade < kMaximo ? capacidade : kMaximo);
}

}  // namespace

namespace console {

// The page hands over no descriptors of its own to close.
void preparaPadroes() {}

void inicia() {}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  return static_cast<std::size_t>(webLeEntrada(destino, limite(capacidade)));
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  webEscreveSaida(texto, static_cast<int>(tamanho));
}

bool temTeclado() { return webTemTeclado() != 0; }

// Typed text is standard input whenever there is a keyboard: the page has no
// way to pipe a file into a program that also has a keyboard.
bool entradaEhTeclado() { return temTeclado(); }

bool haLinhaDigitada() { return webHaLinhaDigitada() != 0; }

std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                              bool& jaMostrada) {
  // The line discipline echoed it as it was typed.
  jaMostrada = true;
  return static_cast<std::size_t>(
      webTomaLinhaDigitada(destino, limite(capacidade)));
}

void ligaModoTecla() { webModoTecla(1); }

void desligaModoTecla() { webModoTecla(0); }

long leTeclado(char* destino, std::size_t capacidade, int esperaMs) {
  int n = webTomaTeclas(destino, limite(capacidade));
  if (n == 0 && esperaMs != 0) {
    webEsperaTeclas(esperaMs);
    n = webTomaTeclas(destino, limite(capacidade));
  }
  return n;
}

// The page's keyboard gives text, and the page sends it on as UTF-8.
bool tecladoUtf8() { return true; }

std::size_t mostraDigitado(char* linha, std::size_t tamanho) {
  return static_cast<std::size_t>(
      webMostraDigitado(linha, static_cast<int>(tamanho)));
}

}  // namespace console
