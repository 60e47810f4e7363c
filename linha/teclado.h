// The keyboard of a console: the one place that decides where each typed
// key goes, to the question and the pause, to a line, or to the text typed
// ahead of the prompts; and the one that waits for keys, sending out first
// what is to be shown. The line at a prompt takes its keys from here
// (linha_no_console.h).
#ifndef ROMANOS_LINHA_TECLADO_H
#define ROMANOS_LINHA_TECLADO_H

#include <deque>

#include "dialogo.h"
#include "linha/console.h"
#include "linha/editor.h"
#include "linha/texto_adiantado.h"

class TecladoDoConsole final : public Teclado {
 public:
  // The editor is the one whose echo goes out before each wait.
  TecladoDoConsole(Saida& saida, console::Linhas linhas,
                   editor::Editor& editor);
  ~TecladoDoConsole() override;
  TecladoDoConsole(const TecladoDoConsole&) = delete;
  TecladoDoConsole& operator=(const TecladoDoConsole&) = delete;

  // The question's and the pause's key.
  int leTecla(Para para) override;
  bool temPessoa() const override { return true; }

  // For a line being edited: the next typed key, kept or from the
  // keyboard, and whether it came from the keyboard just now. False when
  // the keyboard is gone, or when pasted text came instead (colou()).
  bool teclaDaLinha(console::Tecla& tecla, bool& doTeclado);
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
  long recebe(console::Tecla& tecla, int esperaMs);
  void guarda(const console::Tecla& tecla, bool digitadaEhTexto);
  void guardaRajada(bool digitadaEhTexto);
  bool classificaRajada(const console::Tecla& primeira, bool digitadaEhTexto,
                        Para para);
  bool proximaTeclaDigitada(console::Tecla& tecla, bool& doTeclado,
                            bool editando);
  void mostraDeNovo();
  void guardaLinhasDigitadas();

  Saida& saida_;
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

// Runs the dialogue on the console's keyboard and its input stream.
int executaDialogoNoConsole(Saida& saida);

#endif
