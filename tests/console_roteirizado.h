// The script the in-process console follows.
#ifndef ROMANOS_TESTS_CONSOLE_ROTEIRIZADO_H
#define ROMANOS_TESTS_CONSOLE_ROTEIRIZADO_H

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "linha/tela_editavel.h"

struct ConsoleRoteirizado {
  // Standard input when it is a file, or, on a console with a line input
  // of its own (LinhaPropria), the lines it hands over; the first
  // linhasAdiantadas of them were typed ahead and wait.
  std::deque<std::string> linhas;
  int linhasAdiantadas = 0;
  // What the keyboard sends, burst by burst, as a VT terminal sends it. A
  // burst comes to the next wait for a key; one marked logoApos comes
  // right behind the one before, in time for a short wait too. One with
  // colunas > 0 is no keys: the display changes to that width as it comes.
  struct Rajada {
    std::string bytes;
    bool logoApos = false;
    int colunas = 0;
  };
  std::deque<Rajada> rajadas;
  bool entradaEhTeclado = true;
  bool editaLinhas = false;
  bool utf8 = false;
  console::Edicao edicao;
  // The display: its width and its rows (0, not known), and whether it
  // takes escape sequences.
  int colunas = 80;
  int linhasDaTela = 0;
  bool aceitaEscapes = true;
  bool reflui = false;
  // How the display answers where it draws a grapheme and where its
  // cursor is: the graphemes it was asked about, in order, and the columns
  // it answers for each (none there: no answer, the screen written on);
  // the cursor's column after a change of width (-1: no answer).
  std::vector<std::string> medidos;
  std::map<std::string, int> larguras;
  bool respondeMedidas = false;
  int colunaDoCursor = -1;
  int perguntasDoCursor = 0;
  // Whether standard output is the display too: not when it goes through
  // a pipe (romanos | tee log), which still shows it there.
  bool saidaNaTela = true;

  bool modoTecla = false;
  // The screen: output and echo as they come; on a console that edits
  // lines, text shown by editaEMostraDigitado is written between < and >.
  std::string tela;
  // What the console was last told takes the cursor below the line.
  std::string abaixoDaLinha;
  // How many times a key was waited for, and at each wait how much of tela
  // was written and what abaixoDaLinha was.
  int esperas = 0;
  struct Espera {
    std::size_t naTela;
    std::string abaixoDaLinha;
  };
  std::vector<Espera> comoEstavaNasEsperas;
  // Each change of width as it came: how much of tela was written by then,
  // and the new width.
  struct Redimensionamento {
    std::size_t naTela;
    int colunas;
  };
  std::vector<Redimensionamento> redimensionamentos;
  // The burst being taken, key by key.
  std::string pendente;
  // How many times the keyboard was asked for a key once it was gone.
  int pedidosSemTeclado = 0;
};

extern ConsoleRoteirizado roteiro;

#endif
