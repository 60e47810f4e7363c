// A terminal emulator (libvterm) to draw what the program writes, so that
// a test sees the screen a person sees: which character is in which cell,
// and where the cursor is.
#ifndef ROMANOS_TESTS_EMULADOR_H
#define ROMANOS_TESTS_EMULADOR_H

#include <vterm.h>

#include <string>
#include <vector>

constexpr int kLinhas = 60;

struct Celula {
  int row, col, largura;
};

class Emulador {
 public:
  // comoTerminal: a line end is taken as a terminal's output processing
  // makes it, a carriage return and a line feed; without it the bytes are
  // the ones a terminal device already processed.
  explicit Emulador(int colunas, int linhas = kLinhas,
                    bool comoTerminal = true);
  ~Emulador();
  Emulador(const Emulador&) = delete;
  Emulador& operator=(const Emulador&) = delete;

  void escreve(const std::string& bytes);
  // What the emulator answers to what was written (where its cursor is,
  // for ESC [ 6 n), taken.
  std::string tiraRespostas();
  void redimensiona(int colunas);
  int colunas() const { return colunas_; }
  int linhas() const { return linhas_; }

  // A row's cells: what each holds, "" for an empty one; the second half
  // of a wide character is left out.
  std::vector<std::string> celulas(int linha) const;
  // What the cell holds: "" if nothing, the whole character at either half
  // of a wide one.
  std::string naCelula(int linha, int coluna) const;
  // The row's text, empty cells as spaces, with none at its end.
  std::string texto(int linha) const;
  VTermPos cursor() const;
  // How many rows have scrolled off the top into the scrollback.
  int empurradas() const { return empurradas_; }
  // Where each written character is, in order, from row de on.
  std::vector<Celula> posicoes(int de) const;
  // All that is written from row de on, cell by cell; empty cells are
  // left out.
  std::string escrito(int de) const;
  // The rows that hold anything, one per line, and where the cursor is:
  // what a failure shows.
  std::string retrato() const;

 private:
  VTerm* vt_;
  VTermScreen* tela_;
  int colunas_;
  int linhas_;
  bool comoTerminal_;
  int empurradas_ = 0;
};

#endif
