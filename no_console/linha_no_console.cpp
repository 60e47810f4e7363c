// The line at a prompt: from the keys to the editor, from the editor to
// the dialogue's input stream.
#include "no_console/linha_no_console.h"

#include <string>
#include <variant>

#include "linha/linha_propria.h"
#include "linha/tela_editavel.h"
#include "linha/texto_adiantado.h"

LinhaNoConsole::LinhaNoConsole(Saida& saida, LinhaAtual& linhaAtual,
                               TextoAdiantado& adiantado,
                               console::Linhas linhas, editor::Editor& editor,
                               TecladoDoConsole& teclado)
    : saida_(saida),
      linhaAtual_(linhaAtual),
      adiantado_(adiantado),
      linhas_(linhas),
      editor_(editor),
      teclado_(teclado) {}

editor::Editor editorDoConsole(console::Linhas linhas) {
  return linhas.conforme(
      [](console::LinhaPropria&) {
        return editor::Editor(console::Edicao(), editor::Aparencia());
      },
      [](console::TelaEditavel& tela) {
        editor::Aparencia aparencia;
        aparencia.utf8 = console::tecladoUtf8();
        aparencia.escapes = tela.aceitaEscapes();
        aparencia.reflui = tela.refluiAoRedimensionar();
        return editor::Editor(tela.edicao(), aparencia);
      });
}

// --- The stream ---

// What was typed ahead, to the console's line input, which edits and shows
// it as its own.
std::size_t LinhaNoConsole::leDoAdiantado(console::LinhaPropria& propria,
                                          char* destino,
                                          std::size_t capacidade) {
  while (!adiantado_.vazio()) {
    bool mostrado = false;
    std::size_t n = adiantado_.tira(destino, capacidade, mostrado);
    if (!mostrado) n = propria.editaEMostraDigitado(destino, n);
    // A line erased whole leaves nothing to read: on to the next.
    if (n > 0) return n;
  }
  return 0;
}

// The stream's next bytes: standard input as it is, when it is not the
// keyboard; otherwise what was typed ahead, then each line as it ends,
// edited by the console's own line input or by the editor.
std::size_t LinhaNoConsole::leEntrada(char* destino, std::size_t capacidade) {
  if (!console::entradaEhTeclado())
    return console::leEntrada(destino, capacidade);
  return linhas_.conforme(
      [&](console::LinhaPropria& propria) {
        return leDaLinhaPropria(propria, destino, capacidade);
      },
      [&](console::TelaEditavel&) { return leDoEditor(destino, capacidade); });
}

std::size_t LinhaNoConsole::leDaLinhaPropria(console::LinhaPropria& propria,
                                             char* destino,
                                             std::size_t capacidade) {
  std::size_t n = leDoAdiantado(propria, destino, capacidade);
  if (n == 0 && !teclado_.fimNaFila()) {
    n = console::leEntrada(destino, capacidade);
  }
  // The console showed the line, with its end.
  if (n > 0 && destino[n - 1] == '\n') terminadaNaTela(destino, n);
  linhaPelaMetade_ = n > 0 && destino[n - 1] != '\n';
  return n;
}

std::size_t LinhaNoConsole::leDoEditor(char* destino, std::size_t capacidade) {
  for (;;) {
    const std::size_t n = editor_.entrega(destino, capacidade);
    if (n > 0) return n;
    if (fimDaEntrada_) return 0;
    if (editaLinha() == editor::Editor::Fim::entrada) {
      fimDaEntrada_ = true;
      return 0;
    }
  }
}

// A line has ended on the screen, and the cursor is on a new row. A line
// of blanks changes nothing the dialogue reads, so it writes nothing
// there either: the prompt is shown again on that row, or the program
// would look as if it hung.
void LinhaNoConsole::terminadaNaTela(const char* linha, std::size_t tamanho) {
  bool emBranco = !linhaPelaMetade_;
  for (std::size_t i = 0; emBranco && i < tamanho; ++i) {
    emBranco = ehBranco(static_cast<unsigned char>(linha[i]));
  }
  const std::string prompt = linhaAtual_.doPrograma();
  linhaAtual_.terminada();
  if (emBranco) saida_.escreve(prompt.data(), prompt.size());
}

// --- The line editor's keys ---

std::size_t LinhaNoConsole::colunas() const {
  const int n = linhas_.conforme(
      [](console::LinhaPropria&) { return 0; },
      [](console::TelaEditavel& tela) { return tela.colunas(); });
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Before anything drawn by a guess goes out: each grapheme whose columns
// only the display can tell, asked once. The echo not yet sent is the
// editor's to drop or keep.
void LinhaNoConsole::medeDisputados() {
  linhas_.conforme([](console::LinhaPropria&) {},
                   [this](console::TelaEditavel& tela) {
                     for (std::string g = editor_.aMedir(); !g.empty();
                          g = editor_.aMedir()) {
                       editor_.aprende(g, tela.mede(g.data(), g.size()));
                     }
                   });
}

// The width changed: where the display's cursor went says which way it
// took its rows, until the editor knows it. Asked with the echo out, so
// that the cursor is where the editor last drew it.
void LinhaNoConsole::redimensiona() {
  const std::size_t largura = colunas();
  int coluna = -1;
  if (largura != editor_.largura() && !editor_.refluxoSabido()) {
    teclado_.descarregaEco();
    coluna = linhas_.conforme(
        [](console::LinhaPropria&) { return -1; },
        [](console::TelaEditavel& tela) { return tela.colunaDoCursor(); });
  }
  editor_.redimensiona(largura, coluna);
}

std::size_t LinhaNoConsole::linhas() const {
  const int n = linhas_.conforme(
      [](console::LinhaPropria&) { return 0; },
      [](console::TelaEditavel& tela) { return tela.linhas(); });
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Edits one line at the prompt now on the screen, from what was typed
// ahead and then the keys, until it ends: the editor then has the line to
// hand over, with its line end after Enter, without one after Ctrl-D.
editor::Editor::Fim LinhaNoConsole::editaLinha() {
  using Fim = editor::Editor::Fim;
  saida_.descarrega();
  editor_.comeca(linhaAtual_.exibida(editor_.aparencia().utf8), colunas(),
                 linhas());
  medeDisputados();
  for (;;) {
    Fim fim = Fim::nao;
    if (!adiantado_.vazio() && !adiantado_.temTeclaNaFrente() &&
        !editor_.literal()) {
      // Text typed ahead goes in as one run, drawn once: a character at a
      // time in the middle of a line, the whole line would be drawn again
      // for each, and a large paste would cost the square of its length.
      std::string trecho;
      adiantado_.tiraAte(trecho, [this](unsigned char c) {
        return editor_.ehTeclaDeEdicao(c);
      });
      if (!trecho.empty()) {
        editor_.insereTrecho(trecho);
        medeDisputados();
        if (editor_.tamanhoDoEco() >= 4096) teclado_.descarregaEco();
        continue;
      }
    }
    if (adiantado_.temTeclaNaFrente()) {
      fim = editor_.aplica(adiantado_.tiraTecla());
    } else if (!adiantado_.vazio()) {
      console::Tecla tecla;
      tecla.tipo = console::Tecla::caractere;
      tecla.tamanho =
          adiantado_.tiraCaractere(tecla.texto, editor_.aparencia().utf8);
      fim = editor_.aplica(tecla);
    } else {
      const TecladoDoConsole::Espera espera =
          teclado_.teclaDigitada(TecladoDoConsole::EsperaPor::linha);
      // The editor takes pasted text as it comes.
      if (std::holds_alternative<TecladoDoConsole::Colada>(espera)) continue;
      const auto* digitada = std::get_if<TecladoDoConsole::Digitada>(&espera);
      if (digitada == nullptr) {
        // The keyboard is gone: what was typed is handed over, then the
        // input ends.
        fimDaEntrada_ = true;
        teclado_.descarregaEco();
        return editor_.fimDoTeclado();
      }
      if (digitada->tecla.tipo == console::Tecla::redimensiona) {
        editor_.conheceAltura(linhas());
        redimensiona();
      } else {
        fim = editor_.aplica(digitada->tecla);
      }
      if (fim == Fim::linha && digitada->doTeclado &&
          console::entradaEhTeclado()) {
        teclado_.guardaRajadaDaLinha(digitada->tecla);
      }
    }
    if (fim == Fim::nao) medeDisputados();
    if (fim != Fim::nao) {
      teclado_.descarregaEco();
      // What the line showed of itself stays on the row only after
      // Ctrl-D, which hands it over with no line end; unechoed, it
      // showed nothing.
      const std::string& pronta = editor_.pronta();
      if (editor_.edicao().eco) {
        if (fim == Fim::linha) terminadaNaTela(pronta.data(), pronta.size());
        if (fim == Fim::semFimDeLinha) linhaAtual_.digitada(pronta);
      }
      linhaPelaMetade_ = fim == Fim::semFimDeLinha;
      return fim;
    }
  }
}

namespace {

// Where the program edits the lines, key mode from before the first prompt
// is shown to the end, so that nothing typed at it is ever taken by the
// terminal's own line editing. On before the editor is made: the settings
// it is made with are those the terminal has as key mode takes it over
// (started in the background, once in the foreground).
class ModoTeclaDaSessao {
 public:
  explicit ModoTeclaDaSessao(console::Linhas linhas)
      : ligado_(linhas.conforme([](console::LinhaPropria&) { return false; },
                                [](console::TelaEditavel&) { return true; })) {
    if (ligado_) console::ligaModoTecla();
  }
  ~ModoTeclaDaSessao() {
    if (ligado_) console::desligaModoTecla();
  }
  ModoTeclaDaSessao(const ModoTeclaDaSessao&) = delete;
  ModoTeclaDaSessao& operator=(const ModoTeclaDaSessao&) = delete;

 private:
  const bool ligado_;
};

}  // namespace

int executaDialogoNoConsole(const AoCalcular& aoCalcular) {
  const console::Linhas linhas = console::linhas();
  const ModoTeclaDaSessao modoTecla(linhas);
  LinhaAtual linhaAtual;
  Saida saida([&linhaAtual](const char* texto, std::size_t tamanho) {
    linhaAtual.escrita(texto, tamanho);
    console::escreveSaida(texto, tamanho);
  });
  editor::Editor editor = editorDoConsole(linhas);
  TextoAdiantado adiantado;
  TecladoDoConsole teclado(saida, linhaAtual, adiantado, linhas, editor);
  LinhaNoConsole linha(saida, linhaAtual, adiantado, linhas, editor, teclado);
  Entrada entrada(
      [&linha](char* destino, std::size_t capacidade) {
        return linha.leEntrada(destino, capacidade);
      },
      &saida);
  return executaDialogo(entrada, saida, teclado, aoCalcular);
}
