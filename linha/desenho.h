// How the line editor draws: the bytes that show the prompt and the line
// on a terminal's rows, and the cells they leave the cursor in. The
// editor's own; nothing else draws a line.
#ifndef ROMANOS_LINHA_DESENHO_H
#define ROMANOS_LINHA_DESENHO_H

#include <cstddef>
#include <string>

#include "linha/editor.h"

namespace editor {

// What to send to draw the line whole, from the row the cursor is on
// (linhaDoCursor rows below the prompt's first), and where that leaves the
// cursor and the line's end. largura 0: rows of no known width, which never
// wrap. emLinhaNova: the cursor is on a fresh row of its own, with nothing
// of the line above it.
struct Quadro {
  std::string bytes;
  Posicao cursor;
  Posicao fim;
};
// ecoDeControle: a control character in the text is shown as ^X, else as
// nothing; in the prompt it always is.
Quadro desenha(const Linha& linha, const Aparencia& aparencia,
               bool ecoDeControle, std::size_t largura,
               std::size_t linhaDoCursor, bool emLinhaNova = false);

// Whether the line, laid out at largura, takes more rows than the screen
// has (altura): then the screen shows only some of them, and it is drawn
// by desenhaNaJanela.
bool maisAltaQueATela(const Linha& linha, const Aparencia& aparencia,
                      bool ecoDeControle, std::size_t largura,
                      std::size_t altura);

// Where the cursor is before a line is drawn on a window: in the window
// (janela.aberta), on the line's rows with its prompt on the screen, on a
// fresh row of its own, or anywhere, the screen's rows no longer the
// line's, to be drawn again from the screen's top.
enum class Partida { janela, prompt, linhaNova, topo };

// What to send to draw the line on a screen of janela.altura rows, the
// cursor at cursor (a cell of the line's rows), the text the same as last
// drawn up to the byte mudouDesde (its size or more: all of it). Only the
// rows of the window are written: those that come into it as it moves to
// keep the cursor in it, and those from the first that changed down. A
// line that fits the screen is drawn whole, its prompt on the screen, and
// the window is closed. janela is where the window is after.
Quadro desenhaNaJanela(const Linha& linha, const Aparencia& aparencia,
                       bool ecoDeControle, std::size_t largura, Posicao cursor,
                       std::size_t mudouDesde, Partida partida, Janela& janela);

// Where the text from inicio to fim of texto leaves the cursor, drawn from
// p; the bytes that draw it go to bytes when not null.
Posicao percorre(const std::string& texto, std::size_t inicio, std::size_t fim,
                 Posicao p, const Aparencia& aparencia, bool ecoDeControle,
                 std::size_t largura, std::string* bytes);

// A line that ends in the last column leaves the cursor waiting there for
// the next character, where terminals part ways: what takes it to the
// start of the next row goes to bytes, and that is where it is then.
Posicao saiDaMargem(Posicao p, std::size_t largura, std::string& bytes);

// What takes the cursor from its cell to the start of a fresh row below
// the whole line, whose end is at fim, leaving every row of it as drawn:
// where a stop or the end of the program hands the screen to whatever
// writes next (the shell's own text).
std::string abaixoDoFim(Posicao cursor, Posicao fim,
                        const Aparencia& aparencia);

}  // namespace editor

#endif
