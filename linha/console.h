// The console under the calculator: standard input and output, the keyboard
// and the display. One implementation per platform, picked by the build.
//
// A console hands over whole keys and bytes of standard input; which key
// goes to a question and which to a line, and how a line is edited, is
// decided in one place above it, the console's keyboard (teclado.h).
#ifndef ROMANOS_LINHA_CONSOLE_H
#define ROMANOS_LINHA_CONSOLE_H

#include <cstddef>

namespace console {

// Gives each of standard input, output and error that is closed a stand-in
// that fails as the closed one would (input at its end, output refusing
// every write), so that nothing opened later takes its number. Call first,
// before anything is opened.
void preparaPadroes();

// Finds the keyboard and the display's encoding and arranges for the
// keyboard to be left as it was found however the program ends. Call once.
void inicia();

// Reads up to capacidade bytes of standard input, waiting as long as it
// takes; 0 at its end. Standard input as it is: a file, a pipe, or, on a
// console that edits lines itself, one line edited and shown by it.
std::size_t leEntrada(char* destino, std::size_t capacidade);

// Writes all of texto to standard output. Texts are Latin-1; bytes above
// 0x7F are recoded for a display that expects another encoding. A write
// that fails ends the program at once with status 1, after saying why on
// standard error. Also usable before inicia().
void escreveSaida(const char* texto, std::size_t tamanho);

// Whether a keyboard is there apart from standard input.
bool temTeclado();

// Whether the keyboard is to answer the question and the pause: only where
// someone can see them asked, on the display that standard output is, or
// answers at the keyboard that standard input is. Otherwise, as with
// `romanos < respostas.txt > saida.txt` or a job left running in the
// background, the keys come from standard input, as with no keyboard.
inline bool perguntaVista(bool entradaEhTeclado, bool saidaNaTela) {
  return entradaEhTeclado || saidaNaTela;
}

// Whether standard input is what is typed at that keyboard, so that a line
// typed or pasted there belongs to the input stream. False when standard
// input comes from a file or a pipe while a keyboard exists.
bool entradaEhTeclado();

// Whether the console has a line input of its own (Windows) that edits and
// shows the lines typed at it, read through leEntrada. Otherwise the
// program edits them itself from the keys, and the keyboard stays in key
// mode from the first read to the end.
bool temLinhaPropria();

// --- Only on a console that edits lines itself ---

// Whether a whole line typed ahead waits in the console's line input, to be
// taken with tomaLinhaDigitada. Asked outside key mode.
bool haLinhaDigitada();

// Takes one whole line that haLinhaDigitada found, line end included, and
// says whether the console has already shown it. 0 if what waited was the
// end-of-input key.
std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                              bool& jaMostrada);

// Text typed in key mode that now goes to the input stream, at most one
// line ending with its line end: edits it in place as the console's line
// input would have, shows it as it would have, and returns how many bytes
// are left for the stream.
std::size_t editaEMostraDigitado(char* linha, std::size_t tamanho);

// --- Keys ---

// Key mode: what is typed arrives at once, key by key, not shown and not
// edited. Between these two calls only leTecla reads the keyboard. Where
// the program edits lines, key mode is turned on once, before the first
// read, and stays on to the end.
void ligaModoTecla();
void desligaModoTecla();

// One whole key, decoded by the console, which knows where a key ends.
struct Tecla {
  enum Tipo {
    caractere,  // texto holds it, all its bytes in the keyboard's encoding
    cima,
    baixo,
    esquerda,
    direita,
    inicio,                // Home
    fim,                   // End
    apaga,                 // Delete
    palavraAnterior,       // Alt-b, Ctrl-Left
    palavraSeguinte,       // Alt-f, Ctrl-Right
    apagaPalavraSeguinte,  // Alt-d
    apagaPalavraAnterior,  // Alt-Backspace
    escape,                // Esc alone
    outra,  // any other key that types no text: F1, Alt with a key...
    // Pasted text comes between these two, as the characters pasted.
    inicioDeColagem,
    fimDeColagem,
    // No key: the display's width changed; colunas() tells the new one.
    redimensiona,
  };
  Tipo tipo = outra;
  char texto[8] = {};
  std::size_t tamanho = 0;
};

constexpr long kTecladoSumiu = -1;
// Returned once after the program was stopped (Ctrl-Z) and resumed while
// waiting: whatever was on the screen may be gone.
constexpr long kRetomado = -2;

// In key mode: waits up to esperaMs (-1: however long it takes) for the
// next key and fills tecla; 1 for a key, 0 if none came in time.
long leTecla(Tecla& tecla, int esperaMs);

// Whether a letter outside ASCII comes from the keyboard as UTF-8 (and so
// is erased whole), otherwise as bytes of the keyboard's code page.
bool tecladoUtf8();

// --- Only where the program edits lines ---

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
Edicao edicao();

// Writes to the display what the keyboard typed, in the keyboard's
// encoding, not recoded: the echo of a line and the sequences that redraw
// it. Never into standard output when that is a file or a pipe.
void ecoa(const char* texto, std::size_t tamanho);

// How many columns the display has; 0 when it is not known.
int colunas();

// Whether the display takes escape sequences to move its cursor and clear
// its rows: not a dumb terminal, nor an editor's shell buffer.
bool aceitaEscapes();

// Whether the display wraps the rows already drawn again when its width
// changes (tmux, VTE, Konsole, kitty, xterm.js...), rather than cutting or
// padding them (xterm, the Linux console).
bool refluiAoRedimensionar();

}  // namespace console

#endif
