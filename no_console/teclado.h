// The keyboard of a console: the one place that decides where each typed
// key goes, to the question and the pause, to a line, or to the text typed
// ahead of the prompts; and the one that waits for keys, sending out first
// what is to be shown. The line at a prompt takes its keys from here
// (linha_no_console.h).
#ifndef ROMANOS_NO_CONSOLE_TECLADO_H
#define ROMANOS_NO_CONSOLE_TECLADO_H

#include <deque>
#include <variant>

#include "dialogo/dialogo.h"
#include "linha/console.h"
#include "linha/editor.h"
#include "linha/linha_atual.h"
#include "linha/texto_adiantado.h"

class TecladoDoConsole final : public Teclado {
 public:
  // The editor is the one whose echo goes out before each wait; the
  // current row is what the question is shown again from; text typed
  // ahead goes to adiantado, for the prompts.
  TecladoDoConsole(Saida& saida, const LinhaAtual& linhaAtual,
                   TextoAdiantado& adiantado, console::Linhas linhas,
                   editor::Editor& editor);
  ~TecladoDoConsole() override;
  TecladoDoConsole(const TecladoDoConsole&) = delete;
  TecladoDoConsole& operator=(const TecladoDoConsole&) = delete;

  // The question's and the pause's key.
  int leTecla(const Pedido& pedido) override;
  bool temPessoa() const override { return true; }

  // What a typed key is awaited for: a line being edited, or one key (the
  // question's, the pause's).
  enum class EsperaPor { linha, tecla };
  // What a wait for a typed key came to: the key, kept or from the
  // keyboard (doTeclado: from the keyboard just now); for a line, pasted
  // text, now typed ahead, for the line to take as it came; or the end:
  // the keyboard is gone.
  struct Digitada {
    console::Tecla tecla;
    bool doTeclado = false;
  };
  struct Colada {};
  struct SemTeclado {};
  using Espera = std::variant<Digitada, Colada, SemTeclado>;
  Espera teclaDigitada(EsperaPor esperaPor);
  // What has already come behind fim, the key that ended a line: typed
  // ahead.
  void guardaRajadaDaLinha(const console::Tecla& fim);
  // The end-of-input key was typed ahead: the stream ends behind the text.
  bool fimNaFila() const { return fimNaFila_; }

  // Sends out what the editor has to show.
  void descarregaEco();

 private:
  void guarda(const console::Tecla& tecla, bool digitadaEhTexto);
  void guardaRajada(bool digitadaEhTexto);
  bool classificaRajada(const console::Tecla& primeira, bool digitadaEhTexto,
                        const Pedido& pedido);
  void mostraDeNovo();
  void guardaLinhasDigitadas(console::LinhaPropria& propria);

  Saida& saida_;
  const LinhaAtual& linhaAtual_;
  TextoAdiantado& adiantado_;
  const console::Linhas linhas_;
  editor::Editor& editor_;
  bool emColagem_ = false;
  // The last key typed ahead in this paste or burst, or the key that
  // ended a line in it: after a CR, an LF is no line end of its own.
  console::Tecla antesNoAdiantado_;
  // Typed keys not yet taken, in the order typed.
  std::deque<console::Tecla> teclas_;
  bool fimNaFila_ = false;
};

#endif
