// The line at a prompt on a console: fed to the line editor from the text
// typed ahead and the keys the keyboard (teclado.h) routes to it, or, where
// the console has a line input of its own, read from that; either way
// handed to the dialogue's input stream a line at a time.
#ifndef ROMANOS_NO_CONSOLE_LINHA_NO_CONSOLE_H
#define ROMANOS_NO_CONSOLE_LINHA_NO_CONSOLE_H

#include <cstddef>

#include "dialogo/dialogo.h"
#include "linha/console.h"
#include "linha/editor.h"
#include "linha/linha_atual.h"
#include "linha/texto_adiantado.h"
#include "no_console/teclado.h"

class LinhaNoConsole {
 public:
  // The editor is set for the console's display and its editing keys
  // (editorDoConsole); adiantado is the text typed ahead that the router
  // keeps, which the line takes first.
  LinhaNoConsole(Saida& saida, LinhaAtual& linhaAtual,
                 TextoAdiantado& adiantado, console::Linhas linhas,
                 editor::Editor& editor, TecladoDoConsole& teclado);
  LinhaNoConsole(const LinhaNoConsole&) = delete;
  LinhaNoConsole& operator=(const LinhaNoConsole&) = delete;

  // The source of the dialogue's Entrada.
  std::size_t leEntrada(char* destino, std::size_t capacidade);

 private:
  std::size_t leDaLinhaPropria(console::LinhaPropria& propria, char* destino,
                               std::size_t capacidade);
  std::size_t leDoEditor(char* destino, std::size_t capacidade);
  editor::Editor::Fim editaLinha();
  std::size_t leDoAdiantado(console::LinhaPropria& propria, char* destino,
                            std::size_t capacidade);
  std::size_t colunas() const;
  void medeDisputados();
  void redimensiona();
  std::size_t linhas() const;
  void terminadaNaTela(const char* linha, std::size_t tamanho);

  Saida& saida_;
  LinhaAtual& linhaAtual_;
  TextoAdiantado& adiantado_;
  const console::Linhas linhas_;
  editor::Editor& editor_;
  TecladoDoConsole& teclado_;
  bool fimDaEntrada_ = false;
  // What the stream got last ended no line (Ctrl-D, or a long line in
  // pieces): the line that follows goes on with it.
  bool linhaPelaMetade_ = false;
};

// The line editor set for the console's display and its editing keys, as
// the console has them once in key mode. A console that edits its lines
// itself has no use for one, and gets one that edits nothing.
editor::Editor editorDoConsole(console::Linhas linhas);

// Runs the dialogue on the console's keyboard and its input stream, telling
// aoCalcular of each calculation.
int executaDialogoNoConsole(const AoCalcular& aoCalcular = nullptr);

#endif
