// A program in a window of tmux, an emulator nobody here wrote: keys sent
// as tmux sends them, the screen and the cursor as tmux has drawn them.
// Each Tmux is a server of its own, so that tests running side by side,
// or a tmux the developer has open, never share a window.
#ifndef ROMANOS_TESTS_TMUX_H
#define ROMANOS_TESTS_TMUX_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "processo.h"

// Skips the test, saying why, where tmux is not installed (CI installs it).
#define ROMANOS_PULA_SEM_TMUX()                                       \
  do {                                                                \
    if (!Tmux::instalado())                                           \
      GTEST_SKIP() << "tmux is not on PATH (Debian: tmux): the same " \
                      "steps in a real emulator are not run";         \
  } while (0)

struct Cursor {
  int x = -1;  // column, from 0
  int y = -1;  // row of the window, from 0
};
bool operator==(const Cursor& a, const Cursor& b);
std::ostream& operator<<(std::ostream& os, const Cursor& c);

class Tmux {
 public:
  static bool instalado();

  // argumentos run in a window of colunas × linhas, with ambiente
  // (NAME=value pairs) added to what the tests have; TERM is tmux's own
  // unless ambiente says otherwise. comoTarefa: under an interactive bash,
  // as a person starts it, so that Ctrl-Z stops it and fg brings it back;
  // the line that starts it is on the screen. The window stays when what
  // runs in it ends, so that what it left can still be read. Check
  // iniciado() before anything else.
  Tmux(const std::vector<std::string>& argumentos,
       const std::vector<std::string>& ambiente, int colunas, int linhas,
       bool comoTarefa = false);
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Whether the window came up; if not, what tmux said.
  testing::AssertionResult iniciado() const;

  // Text sent as typed, byte for byte.
  void digita(const std::string& texto);
  // Keys named as tmux names them ("Home", "Left", "C-z", "Enter"), each
  // sent as the terminal tmux emulates sends it.
  void teclas(const std::vector<std::string>& nomes);

  // The window's rows as tmux draws them, each without its trailing
  // blanks, joined by line ends; comHistorico: what scrolled off above too.
  std::string tela(bool comHistorico = false) const;
  Cursor cursor() const;
  // Reads the window until it holds trecho; a failure shows the window.
  // A row has no trailing blanks here, so a trecho that ends a row must
  // not have them either ("Opcao:").
  testing::AssertionResult espera(const std::string& trecho) const;
  // Reads the window until row y (from 0) reads texto, trailing blanks
  // aside.
  testing::AssertionResult esperaLinha(int y, const std::string& texto) const;
  testing::AssertionResult esperaCursor(const Cursor& onde) const;
  // Reads the window until esta holds of it (and of the cursor, asked
  // there); a failure says what was awaited, oQue, and shows the window.
  testing::AssertionResult esperaQue(
      const std::function<bool(const std::string& tela)>& esta,
      const std::string& oQue) const;
  // The window and the cursor, for a failure message or a report.
  std::string retrato() const;

  // The window made colunas × linhas, as a person drags it.
  void redimensiona(int colunas, int linhas);

  // The status of what ran in the window once it has ended (128 + signal
  // if a signal ended it), or -1 if it did not end within the deadline.
  // One that ends as it starts may beat tmux to its own bookkeeping and
  // leave no status: -1 too.
  int esperaFim() const;

 private:
  Execucao tmux(std::vector<std::string> argumentos) const;
  std::string formato(const std::string& formato) const;

  std::string servidor_;
  std::string alvo_;
  std::string soquete_;
  Execucao inicio_;
};

// Up to the first numeral's prompt, as most steps start: the window up,
// the menu shown, option 1 typed.
testing::AssertionResult noPrimeiroNumeral(Tmux& t);

#endif
