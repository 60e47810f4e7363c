// The keyboard of a console: the one place that decides where each typed
// key goes, to the question and the pause, to a line, or to the text typed
// ahead of the prompts; and the one that waits for keys, sending out first
// what is to be shown. The line at a prompt takes its keys from here
// (linha_no_console.h).
#ifndef ROMANOS_NO_CONSOLE_TECLADO_H
#define ROMANOS_NO_CONSOLE_TECLADO_H

#include <deque>

#include "dialogo/dialogo.h"
#include "linha/console.h"
#include "linha/editor.h"
#include "linha/linha_atual.h"
#include "linha/texto_adiantado.h"

class TecladoDoConsole final : public Teclado {
 public:
  // The editor is the one whose echo goes out before each wait; the
  // current row is what the question is shown again from.
  TecladoDoConsole(Saida& saida, const LinhaAtual& linhaAtual,
                   console::Linhas linhas, editor::Editor& editor);
  ~TecladoDoConsole() override;
  TecladoDoConsole(const TecladoDoConsole&) = delete;
  TecladoDoConsole& operator=(const TecladoDoConsole&) = delete;

  // The question's and the pause's key.
  int leTecla(Para para) override;
  bool temPessoa() const override { return true; }

  // What a typed key is awaited for: a line being edited, or one key (the
  // question's, the pause's).
  enum class EsperaPor { linha, tecla };
  // The next typed key, kept or from the keyboard, and whether it came
  // from the keyboard just now. False when the keyboard is gone, or, for
  // a line, when pasted text came instead (colou()).
  bool teclaDigitada(console::Tecla& tecla, bool& doTeclado,
                     EsperaPor esperaPor);
  // Whether pasted text came while a line waited for a key; asked once.
  bool colou();
  // What has already come behind the key that ended a line: typed ahead.
  void guardaRajadaDaLinha() { guardaRajada(true); }
  TextoAdiantado& adiantado() { return adiantado_; }
  // The end-of-input key was typed ahead: the stream ends behind the text.
  bool fimNaFila() const { return fimNaFila_; }

  // Sends out what the editor has to show.
  void descarregaEco();

 private:
  void guarda(const console::Tecla& tecla, bool digitadaEhTexto);
  void guardaRajada(bool digitadaEhTexto);
  bool classificaRajada(const console::Tecla& primeira, bool digitadaEhTexto,
                        Para para);
  void mostraDeNovo();
  void guardaLinhasDigitadas();

  Saida& saida_;
  const LinhaAtual& linhaAtual_;
  const console::Linhas linhas_;
  editor::Editor& editor_;
  bool emColagem_ = false;
  // Pasted text came while the editor waited for a key.
  bool colada_ = false;
  // Typed keys not yet taken, in the order typed.
  std::deque<console::Tecla> teclas_;
  TextoAdiantado adiantado_;
  bool fimNaFila_ = false;
};

#endif
