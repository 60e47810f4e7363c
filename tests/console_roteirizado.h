// The script the in-process console follows.
#ifndef ROMANOS_TESTS_CONSOLE_ROTEIRIZADO_H
#define ROMANOS_TESTS_CONSOLE_ROTEIRIZADO_H

#include <deque>
#include <string>
#include <vector>

struct ConsoleRoteirizado {
  // Lines on standard input, as a terminal in its normal mode hands them
  // over; the first linhasAdiantadas of them were typed ahead and wait.
  std::deque<std::string> linhas;
  int linhasAdiantadas = 0;
  // What the keyboard sends, burst by burst. A burst comes to the next wait
  // for a key; one marked logoApos comes right behind the one before, in
  // time for a short wait too.
  struct Rajada {
    std::string bytes;
    bool logoApos = false;
  };
  std::deque<Rajada> rajadas;
  bool entradaEhTeclado = true;
  bool utf8 = false;

  bool modoTecla = false;
  // The screen; text shown by mostraDigitado is written between < and >.
  std::string tela;
  // How many times a key was waited for.
  int esperas = 0;
};

extern ConsoleRoteirizado roteiro;

#endif
