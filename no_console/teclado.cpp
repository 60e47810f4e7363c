// Where each typed key goes. The rule:
//
// - Typed keys and text typed ahead (pasted, or come in the same burst as
//   a key) are kept apart, each in its order.
// - The question and the pause take the next typed key, never text typed
//   ahead. What comes in the same burst as that key is typed ahead; a
//   burst with a line end in it is a paste, typed ahead whole, unless it
//   starts with "go on" at the question (keys bunched by a slow link), or
//   is an answer and the Enter pressed after it, which goes no further.
// - In a paste or a burst, CR LF is one line end.
// - A line prompt takes the text typed ahead first, then typed keys,
//   through the editor, which shows it all at the prompt as it takes it.
//   What comes in the same burst as the key that ends a line is typed ahead
//   too, so that a line that follows it never answers a question; the
//   editing keys among it are applied there in their order.
// - A change of the display's width is no typed key: only the editor
//   takes it.
//
// Where the console has a line input of its own (Windows), it edits the
// lines typed at it; the text typed ahead goes to the stream through it.
// When standard input is not what is typed at the keyboard (a file), what
// is typed can only ever be keys.
//
// Whatever is to be shown goes out before each wait for a key: the
// dialogue's output, then the editor's echo. So the echo of a key goes out
// as the next one is awaited: with the keys already kept here, and with
// text typed ahead, which the editor takes as one run.
#include "no_console/teclado.h"

#include <string>
#include <vector>

#include "linha/linha_propria.h"
#include "linha/tela_editavel.h"

// --- Where keys go ---

TecladoDoConsole::TecladoDoConsole(Saida& saida, const LinhaAtual& linhaAtual,
                                   TextoAdiantado& adiantado,
                                   console::Linhas linhas,
                                   editor::Editor& editor)
    : saida_(saida),
      linhaAtual_(linhaAtual),
      adiantado_(adiantado),
      linhas_(linhas),
      editor_(editor) {}

TecladoDoConsole::~TecladoDoConsole() { descarregaEco(); }

// Keeps a key that is not taken now: pasted text, text typed ahead, or a
// typed key.
void TecladoDoConsole::guarda(const console::Tecla& tecla,
                              bool digitadaEhTexto) {
  if (tecla.tipo != console::Tecla::redimensiona) {
    // Each paste starts afresh, and so does the text that follows it.
    const console::Tecla antes = antesNoAdiantado_;
    antesNoAdiantado_ = tecla;
    if (tecla.tipo == console::Tecla::caractere &&
        (emColagem_ || digitadaEhTexto) &&
        editor::Editor::completaFimDeLinha(antes, tecla)) {
      // Lines copied from a Windows file, or pasted by a terminal that
      // ends them so, would each end twice: an empty line every other.
      return;
    }
  }
  switch (tecla.tipo) {
    case console::Tecla::redimensiona:
      // The editor asks for the width when it starts a line.
      return;
    case console::Tecla::inicioDeColagem:
      emColagem_ = true;
      return;
    case console::Tecla::fimDeColagem:
      emColagem_ = false;
      return;
    case console::Tecla::caractere:
      if (emColagem_ || digitadaEhTexto) {
        adiantado_.acrescenta(tecla.texto, tecla.tamanho, false);
        return;
      }
      break;
    case console::Tecla::escape:
    case console::Tecla::outra:
      // A key that types nothing and edits nothing is no text.
      if (emColagem_ || digitadaEhTexto) return;
      break;
    default:
      // An editing key typed ahead edits there, in its place; nothing
      // in a paste is a key.
      if (emColagem_) return;
      if (digitadaEhTexto) {
        adiantado_.acrescentaTecla(tecla);
        return;
      }
      break;
  }
  teclas_.push_back(tecla);
}

// What has already come behind a key is kept, in order.
void TecladoDoConsole::guardaRajada(bool digitadaEhTexto) {
  console::Tecla tecla;
  while (console::leTecla(tecla, 0) == console::Leitura::tecla)
    guarda(tecla, digitadaEhTexto);
}

void TecladoDoConsole::guardaRajadaDaLinha(const console::Tecla& fim) {
  antesNoAdiantado_ = fim;
  guardaRajada(true);
}

namespace {

// One line end and nothing else: Enter, as a keyboard sends it.
bool soUmFimDeLinha(const std::vector<console::Tecla>& teclas) {
  if (teclas.empty() || !editor::Editor::terminaLinha(teclas[0])) return false;
  return teclas.size() == 1 ||
         (teclas.size() == 2 &&
          editor::Editor::completaFimDeLinha(teclas[0], teclas[1]));
}

}  // namespace

// A person's keys come one by one; a paste that the terminal does not mark,
// and any paste into a console, comes as keys already waiting behind the
// first. A burst with a line end in it is such a paste: text typed ahead,
// never the answer, and the question goes on waiting. Otherwise the first
// key answers and the rest of the burst is kept, in order.
//
// A link that bunches keystrokes (ssh over a stalled network) makes a
// burst of keys typed one by one: "s", then the option and Enter. So at
// the question a burst that starts with "go on" answers it, and the rest
// is typed ahead for the prompts that follow. Out of habit people press
// Enter after the answer too: an answer and one line end, and nothing
// else, answers, and the line end goes no further. Any other burst with a
// line end is still a paste: one that starts with "n" and holds more
// never ends the program, and none answers the pause.
bool TecladoDoConsole::classificaRajada(const console::Tecla& primeira,
                                        bool digitadaEhTexto,
                                        const Pedido& pedido) {
  std::vector<console::Tecla> rajada;
  bool marcada = false;
  bool temFimDeLinha = false;
  console::Tecla tecla;
  while (console::leTecla(tecla, 0) == console::Leitura::tecla) {
    // A line end inside marked text is that text's own.
    if (tecla.tipo == console::Tecla::inicioDeColagem) marcada = true;
    if (tecla.tipo == console::Tecla::fimDeColagem) marcada = false;
    if (!marcada && editor::Editor::terminaLinha(tecla)) temFimDeLinha = true;
    rajada.push_back(tecla);
  }
  const bool umByte =
      primeira.tipo == console::Tecla::caractere && primeira.tamanho == 1;
  const int c = umByte ? static_cast<unsigned char>(primeira.texto[0]) : 0;
  if (umByte && pedido.responde(c) && soUmFimDeLinha(rajada)) return true;
  const bool continua = umByte && pedido.continuaCom(c);
  if (!continua && (temFimDeLinha || (editor::Editor::terminaLinha(primeira) &&
                                      !rajada.empty()))) {
    guarda(primeira, true);
    for (const console::Tecla& t : rajada) guarda(t, true);
    return false;
  }
  for (const console::Tecla& t : rajada) guarda(t, digitadaEhTexto);
  return true;
}

// Pasted text that comes meanwhile is kept for the prompts. Before it
// waits, what is to be shown goes out.
TecladoDoConsole::Espera TecladoDoConsole::teclaDigitada(EsperaPor esperaPor) {
  const bool editando = esperaPor == EsperaPor::linha;
  if (!teclas_.empty()) {
    Digitada guardada{teclas_.front(), false};
    teclas_.pop_front();
    return guardada;
  }
  console::Tecla tecla;
  for (;;) {
    descarregaEco();
    saida_.descarrega();
    const console::Leitura n = console::leTecla(tecla, -1);
    if (n == console::Leitura::retomada) {
      if (editando) {
        editor_.retomado();
        descarregaEco();
      } else {
        mostraDeNovo();
      }
      continue;
    }
    if (n != console::Leitura::tecla) return SemTeclado{};
    // The question is drawn on one row: a change of width asks nothing.
    if (!editando && tecla.tipo == console::Tecla::redimensiona) continue;
    // A new burst: what it types ahead is no part of the last one's.
    if (!emColagem_) antesNoAdiantado_ = console::Tecla{};
    const bool colada = emColagem_ ||
                        tecla.tipo == console::Tecla::inicioDeColagem ||
                        tecla.tipo == console::Tecla::fimDeColagem;
    if (!colada) return Digitada{tecla, true};
    guarda(tecla, false);
    // What has already come of the pasted line is kept with it, so that
    // the editor takes it as one run, not a key at a time; a line at a
    // time, so that the page still gets its turns between lines.
    while (emColagem_ && !editor::Editor::terminaLinha(tecla) &&
           console::leTecla(tecla, 0) == console::Leitura::tecla) {
      guarda(tecla, false);
    }
    // The editor takes pasted text as it comes.
    if (editando && !adiantado_.vazio()) return Colada{};
  }
}

// Back from a stop: the question may have scrolled away or been overdrawn
// by the shell, so it is shown again where the cursor is.
void TecladoDoConsole::mostraDeNovo() {
  const std::string linha = "\r" + linhaAtual_.doPrograma();
  saida_.escreve(linha.data(), linha.size());
  saida_.descarrega();
}

void TecladoDoConsole::guardaLinhasDigitadas(console::LinhaPropria& propria) {
  char linha[4096];
  while (!fimNaFila_ && propria.haLinhaDigitada()) {
    bool jaMostrada = false;
    const std::size_t n =
        propria.tomaLinhaDigitada(linha, sizeof linha, jaMostrada);
    // The end-of-input key typed ahead: the stream ends behind the lines.
    if (n == 0) fimNaFila_ = true;
    adiantado_.acrescenta(linha, n, jaMostrada);
  }
}

int TecladoDoConsole::leTecla(const Pedido& pedido) {
  saida_.descarrega();
  const bool linhasSaoDaEntrada = console::entradaEhTeclado();
  // Where the console edits its lines, key mode is for this key alone, and
  // the lines waiting in the console are typed ahead before it: in key
  // mode they would read as keys.
  const bool soEstaTecla = linhas_.conforme(
      [&](console::LinhaPropria& propria) {
        if (linhasSaoDaEntrada) guardaLinhasDigitadas(propria);
        console::ligaModoTecla();
        return true;
      },
      [](console::TelaEditavel&) { return false; });

  Espera espera = teclaDigitada(EsperaPor::tecla);
  const Digitada* digitada = std::get_if<Digitada>(&espera);
  while (digitada != nullptr && digitada->doTeclado &&
         !classificaRajada(digitada->tecla, linhasSaoDaEntrada, pedido)) {
    espera = teclaDigitada(EsperaPor::tecla);
    digitada = std::get_if<Digitada>(&espera);
  }
  if (soEstaTecla) console::desligaModoTecla();
  if (digitada == nullptr) return semTecla;
  const console::Tecla& tecla = digitada->tecla;
  if (tecla.tipo == console::Tecla::caractere && tecla.tamanho > 0) {
    return static_cast<unsigned char>(tecla.texto[0]);
  }
  // A key that types no text is no answer either.
  return 0x1B;
}

// The way below the line is told after the echo it counts on, and each
// time, so that it is never older than what the display shows.
void TecladoDoConsole::descarregaEco() {
  const std::string eco = editor_.temEco() ? editor_.tiraEco() : "";
  if (!eco.empty()) saida_.descarrega();
  const std::string abaixo = editor_.abaixoDaLinha();
  linhas_.conforme([](console::LinhaPropria&) {},
                   [&eco, &abaixo](console::TelaEditavel& tela) {
                     if (!eco.empty()) tela.ecoa(eco.data(), eco.size());
                     tela.abaixoDaLinha(abaixo.data(), abaixo.size());
                   });
}
