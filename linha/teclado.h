// The keyboard of a console and the input stream typed at it: the one place
// that decides which typed key answers a question and which goes to a line,
// edited by the line editor (editor.h).
#ifndef ROMANOS_LINHA_TECLADO_H
#define ROMANOS_LINHA_TECLADO_H

#include <cstddef>
#include <deque>
#include <string>

#include "dialogo.h"
#include "linha/console.h"
#include "linha/editor.h"
#include "linha/texto_adiantado.h"

class TecladoDoConsole final : public Teclado {
 public:
  explicit TecladoDoConsole(Saida &saida);
  ~TecladoDoConsole() override;
  TecladoDoConsole(const TecladoDoConsole &) = delete;
  TecladoDoConsole &operator=(const TecladoDoConsole &) = delete;

  // The source of the dialogue's Entrada.
  std::size_t leEntrada(char *destino, std::size_t capacidade);

  int leTecla() override;
  bool temPessoa() const override { return true; }

 private:
  void ligaTeclado();
  long recebe(console::Tecla &tecla, int esperaMs);
  void guarda(const console::Tecla &tecla, bool digitadaEhTexto);
  void guardaRajada(bool digitadaEhTexto);
  bool classificaRajada(const console::Tecla &primeira, bool digitadaEhTexto);
  bool proximaTeclaDigitada(console::Tecla &tecla, bool &doTeclado,
                            bool editando);
  void mostraDeNovo();
  void guardaLinhasDigitadas();
  std::size_t leDoAdiantado(char *destino, std::size_t capacidade);
  editor::Editor::Fim editaLinha();
  void descarregaEco();
  std::size_t colunasDoConsole() const;
  bool temLinhaPropria() const { return linhas_.propria != nullptr; }

  Saida &saida_;
  const console::Linhas linhas_ = console::linhas();
  bool tecladoLigado_ = false;
  bool emColagem_ = false;
  // Pasted text came while the editor waited for a key.
  bool colada_ = false;
  // Typed keys not yet taken, in the order typed.
  std::deque<console::Tecla> teclas_;
  TextoAdiantado adiantado_;
  // The end-of-input key was typed ahead: the stream ends behind the text.
  bool fimNaFila_ = false;
  bool fimDaEntrada_ = false;
  editor::Editor editor_{console::Edicao(), editor::Aparencia()};
};

// Runs the dialogue on the console's keyboard and its input stream.
int executaDialogoNoConsole(Saida &saida);

#endif
