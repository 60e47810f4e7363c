// The console in a web page: the program is WebAssembly and its terminal is
// xterm.js, drawn by the page. The page's script (web/console.js) only
// carries bytes: what is typed and pasted, raw, to the program, and what the
// program writes to the screen. Keys are decoded and lines edited here, as
// on a Linux terminal in key mode. A read that must wait gives control back
// to the browser through Asyncify and resumes when the page has what was
// asked, so the dialogue stays synchronous.
#include <emscripten/emscripten.h>

#include <cstddef>

#include "linha/colagem_vt.h"
#include "linha/console.h"
#include "linha/leitor_vt.h"
#include "linha/tela_editavel.h"
#include "linha/utf8.h"

// The instance's console is Module.romanosConsole, one per session, so a
// restarted session never sees the keys of the one before.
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

EM_JS(void, webEcoa, (const char* texto, int tamanho),
      { Module.romanosConsole.ecoa(HEAPU8.slice(texto, texto + tamanho)); });

EM_JS(void, webAbaixoDaLinha, (const char* bytes, int tamanho), {
  Module.romanosConsole.abaixoDaLinha(HEAPU8.subarray(bytes, bytes + tamanho));
});

// Waiting costs an unwind and a rewind of the whole stack: what has already
// arrived is taken without one.
EM_JS(int, webTomaTeclas, (char* destino, int capacidade), {
  const bytes = Module.romanosConsole.tomaTeclas(capacidade);
  HEAPU8.set(bytes, destino);
  return bytes.length;
});

EM_ASYNC_JS(void, webEsperaTeclas, (int esperaMs),
            { await Module.romanosConsole.esperaTeclas(esperaMs); });

EM_JS(int, webDeveCeder, (),
      { return Module.romanosConsole.deveCeder() ? 1 : 0; });

EM_JS(int, webColunas, (), { return Module.romanosConsole.colunas(); });
EM_JS(int, webLinhas, (), { return Module.romanosConsole.linhas(); });

// The page strips the markers out of what is pasted, and puts the terminal's
// paste marking off when Ctrl-C ends the program: it learns them here.
EM_JS(void, webConheceColagem,
      (const char* desligada, int nDesligada, const char* inicio, int nInicio,
       const char* fim, int nFim),
      {
        Module.romanosConsole.conheceColagem(
            HEAPU8.slice(desligada, desligada + nDesligada),
            HEAPU8.slice(inicio, inicio + nInicio),
            HEAPU8.slice(fim, fim + nFim));
      });

// The page is the terminal's driver too: it acts on the signal keys, and
// turns a change to its text field into the editing keys. It learns them
// here, as the program has them.
EM_JS(void, webConheceTeclas,
      (int apaga, int apagaPalavra, int apagaLinha, int interrompe, int sai), {
        Module.romanosConsole.conheceTeclas(
            {apaga, apagaPalavra, apagaLinha, interrompe, sai});
      });

// Each calculation, as bytes and numbers: the page shows it beside the
// terminal and offers its result to copy, knowing it from here rather than
// from the screen. Its texts are strings of bytes, as read and as written.
EM_JS(void, webConheceCalculo,
      (int operation, const char* firstNumeral, int firstValue,
       const char* secondNumeral, int secondValue, int temResultado, int result,
       const char* resultNumeral, const char* recusa),
      {
        function bytes(texto) {
          return texto ? HEAPU8.slice(texto, HEAPU8.indexOf(0, texto)) : null;
        }
        Module.romanosConsole.conheceCalculo({
          operation,
          firstNumeral : bytes(firstNumeral),
          firstValue,
          secondNumeral : bytes(secondNumeral),
          secondValue,
          result : temResultado ? result : null,
          resultNumeral : bytes(resultNumeral),
          recusa : bytes(recusa),
        });
      });

namespace {

// A Linux terminal's defaults, which the page's terminal has: its editing
// keys are console::Edicao's, and these its signal keys.
constexpr int kInterrompe = 0x03;  // Ctrl-C interrupts
constexpr int kSai = 0x1C;         // Ctrl-\ quits

// The width the page last gave, and whether the editor has yet to hear it.
int gColunas = 0;
bool gRedimensionado = false;

int limite(std::size_t capacidade) {
  constexpr std::size_t kMaximo = 1 << 20;
  return static_cast<int>(capacidade < kMaximo ? capacidade : kMaximo);
}

// Takes what the page has, waiting up to esperaMs for it.
LeitorVt::Recebidos recebeDaPagina(unsigned char* destino,
                                   std::size_t capacidade, int esperaMs, bool) {
  char* bytes = reinterpret_cast<char*>(destino);
  const int cabe = limite(capacidade);
  int n = webTomaTeclas(bytes, cabe);
  if (n == 0 && esperaMs != 0) {
    webEsperaTeclas(esperaMs);
    n = webTomaTeclas(bytes, cabe);
  }
  if (n <= 0) return {};
  return {static_cast<std::size_t>(n), console::Leitura::tecla};
}

LeitorVt gLeitor(65536, recebeDaPagina);

// The page's terminal, on which the program draws the lines it edits.
class Pagina final : public console::TelaEditavel {
 public:
  // A Linux terminal's defaults.
  console::Edicao edicao() override { return console::Edicao(); }

  void ecoa(const char* texto, std::size_t tamanho) override {
    webEcoa(texto, static_cast<int>(tamanho));
  }

  // The page ends the program itself on its signal keys, and nothing
  // stops it: it writes these first.
  void abaixoDaLinha(const char* bytes, std::size_t tamanho) override {
    webAbaixoDaLinha(bytes, static_cast<int>(tamanho));
  }

  int colunas() override { return gColunas > 0 ? gColunas : webColunas(); }
  int linhas() override { return webLinhas(); }

  bool aceitaEscapes() override { return true; }

  // xterm.js wraps its rows again on a resize.
  bool refluiAoRedimensionar() override { return true; }

  // The page is never asked: its xterm.js is the one the page ships, whose
  // widths are the tables', and whose rows are wrapped again on a resize.
  console::Medida mede(const char*, std::size_t) override { return {}; }
  int colunaDoCursor() override { return -1; }
};

}  // namespace

// Called by the page when its terminal changed size (after xterm.js has
// resized), before it wakes a wait for keys: the line being edited is
// drawn again at the new width, or, on a new height, a line taller than
// the screen (webLinhas says how tall it is now).
extern "C" EMSCRIPTEN_KEEPALIVE void romanos_redimensiona(int colunas) {
  gColunas = colunas;
  gRedimensionado = true;
}

namespace console {

// The page hands over no descriptors of its own to close.
void preparaPadroes() {}

// The page recodes the Latin-1 texts for xterm.js itself.
void conheceTela() {}

void inicia() {
  // Before the paste markers: a signal key typed before the program began
  // ends it with no paste marking to turn off.
  const Edicao edicao;
  webConheceTeclas(edicao.apaga, edicao.apagaPalavra, edicao.apagaLinha,
                   kInterrompe, kSai);
  using namespace colagemVt;
  webConheceColagem(kDesligada, sizeof kDesligada - 1, kInicio,
                    sizeof kInicio - 1, kFim, sizeof kFim - 1);
}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  return static_cast<std::size_t>(webLeEntrada(destino, limite(capacidade)));
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  webEscreveSaida(texto, static_cast<int>(tamanho));
}

void mostraCalculo(int operation, const char* firstNumeral, int firstValue,
                   const char* secondNumeral, int secondValue,
                   bool temResultado, int result, const char* resultNumeral,
                   const char* recusa) {
  webConheceCalculo(operation, firstNumeral, firstValue, secondNumeral,
                    secondValue, temResultado ? 1 : 0, result, resultNumeral,
                    recusa);
}

bool temTeclado() { return webTemTeclado() != 0; }

// Typed text is standard input whenever there is a keyboard: the page has no
// way to pipe a file into a program that also has a keyboard.
bool entradaEhTeclado() { return temTeclado(); }

// xterm.js has no line input: the program edits every line.
Linhas linhas() {
  static Pagina pagina;
  return Linhas(pagina);
}

// xterm.js marks pastes once asked to.
void ligaModoTecla() {
  webEcoa(colagemVt::kLigada, static_cast<int>(sizeof colagemVt::kLigada - 1));
}

void desligaModoTecla() {
  webEcoa(colagemVt::kDesligada,
          static_cast<int>(sizeof colagemVt::kDesligada - 1));
}

// A long paste is taken in turns with the browser, which goes on drawing and
// reading keys, Ctrl-C among them.
Leitura leTecla(Tecla& tecla, int esperaMs) {
  // Asked every so many keys, so that asking costs next to nothing.
  static unsigned contadas = 0;
  if (++contadas % 64 == 0 && webDeveCeder() != 0) webEsperaTeclas(0);
  for (;;) {
    if (gRedimensionado) {
      gRedimensionado = false;
      tecla = Tecla();
      tecla.tipo = Tecla::redimensiona;
      return Leitura::tecla;
    }
    // A wait with no limit goes on; one that a change of width woke
    // reports it.
    const Leitura n = gLeitor.leTecla(tecla, esperaMs, true);
    if (n != Leitura::nenhuma || (esperaMs >= 0 && !gRedimensionado)) return n;
  }
}

// The page's keyboard gives text, and the page sends it on as UTF-8.
bool tecladoUtf8() { return true; }

}  // namespace console

// xterm.js asks this for every character it draws, so that it gives each the
// columns the line editor counts for it: otherwise the cursor the editor
// moves and the text the screen shows part ways. Called while the program
// waits for a key, so it must never wait itself.
extern "C" int romanos_largura(unsigned ponto) {
  return utf8::largura(static_cast<char32_t>(ponto));
}

// Whether ponto is drawn in one cell with the character before it, and
// erased and passed over with it: the page asks as xterm draws, and as it
// turns a change of its text field into Backspaces.
extern "C" int romanos_junta(unsigned anterior, unsigned ponto) {
  return utf8::junta(static_cast<char32_t>(anterior),
                     static_cast<char32_t>(ponto))
             ? 1
             : 0;
}
