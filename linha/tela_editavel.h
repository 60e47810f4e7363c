// A console whose lines the program edits itself, from the keys, and draws
// on its display (a VT terminal, the page's xterm.js).
#ifndef ROMANOS_LINHA_TELA_EDITAVEL_H
#define ROMANOS_LINHA_TELA_EDITAVEL_H

#include <cstddef>

#include "linha/console.h"

namespace console {

// The editing keys of the keyboard, as the user has set them (a byte each,
// -1 when turned off), and how typed text is to be echoed.
struct Edicao {
  int apaga = 0x7F;         // erases a character; ^H always does too
  int apagaLinha = 0x15;    // erases the whole line
  int apagaPalavra = 0x17;  // erases the word before the cursor
  int literal = 0x16;       // the next key is taken as it is
  int fimDaEntrada = 0x04;
  int reescreve = 0x12;       // draws the line again
  bool eco = true;            // typed text is shown at all
  bool ecoDeControle = true;  // a control character is shown as ^X
};

// What the display answered when asked how wide it draws a grapheme: its
// columns, or -1 when it was not asked or gave no answer in time; and
// whether the asking wrote on the screen, which the line is then drawn
// over again.
struct Medida {
  int colunas = -1;
  bool escreveu = false;
};

class TelaEditavel {
 public:
  virtual Edicao edicao() = 0;

  // Writes to the display what the keyboard typed, in the keyboard's
  // encoding, not recoded: the echo of a line and the sequences that
  // redraw it. Never into standard output when that is a file or a pipe.
  virtual void ecoa(const char* texto, std::size_t tamanho) = 0;

  // What takes the cursor below the line being edited, as the display
  // shows it once the echo written so far is drawn: to be written if the
  // program stops or ends before it is told again, so that what is
  // written next (the shell's own text) lands under the line and not on
  // it. Empty: no line is being edited, and nothing is to be written.
  virtual void abaixoDaLinha(const char* bytes, std::size_t tamanho) = 0;

  // How many columns the display has; 0 when it is not known.
  virtual int colunas() = 0;
  // How many rows; 0 when not known.
  virtual int linhas() = 0;

  // Whether the display takes escape sequences to move its cursor and
  // clear its rows: not a dumb terminal, nor an editor's shell buffer.
  virtual bool aceitaEscapes() = 0;

  // Whether the display wraps the rows already drawn again when its width
  // changes (tmux, VTE, Konsole, kitty, xterm.js...), rather than cutting
  // or padding them (xterm, the Linux console).
  virtual bool refluiAoRedimensionar() = 0;

  // Only the display knows where it draws some graphemes
  // (utf8::disputado) and which way it took its rows on a change of width;
  // a display that can be asked tells. The grapheme's n bytes are drawn at
  // the start of the cursor's row, which it must fit.
  virtual Medida mede(const char* grafema, std::size_t n) = 0;
  // The column the cursor is in now, from 0; -1 when the display was not
  // asked or gave no answer in time.
  virtual int colunaDoCursor() = 0;

 protected:
  ~TelaEditavel() = default;
};

}  // namespace console

#endif
