// The console under the calculator: standard input and output, the keyboard
// and the display. One implementation per platform, picked by the build.
//
// A console only answers what is waiting and hands over bytes. Which byte
// goes to a key request and which to the input stream is decided in one
// place above it, the console's keyboard (teclado.h), the same for all.
#ifndef ROMANOS_PLATFORM_CONSOLE_H
#define ROMANOS_PLATFORM_CONSOLE_H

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
// takes; 0 at its end. From a terminal in its normal mode that is one
// line, already shown and edited by the terminal.
std::size_t leEntrada(char* destino, std::size_t capacidade);

// Writes all of texto to standard output. Texts are Latin-1; bytes above
// 0x7F are recoded for a display that expects another encoding. A write
// that fails ends the program at once with status 1, after saying why on
// standard error. Also usable before inicia().
void escreveSaida(const char* texto, std::size_t tamanho);

// Whether a keyboard is there apart from standard input.
bool temTeclado();

// Whether standard input is what is typed at that keyboard, so that a line
// typed or pasted there belongs to the input stream. False when standard
// input comes from a file or a pipe while a keyboard exists.
bool entradaEhTeclado();

// Whether a whole line typed ahead waits at the keyboard, to be taken with
// tomaLinhaDigitada. Only asked when entradaEhTeclado(), outside key mode.
bool haLinhaDigitada();

// Takes one whole line that haLinhaDigitada found, line end included, and
// says whether the console has already shown it (a terminal's own line
// editing does; a console that shows typed text only when it is read does
// not). 0 if what waited was the end-of-input key.
std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                              bool& jaMostrada);

// Key mode: what is typed arrives at once, byte by byte, not shown and not
// edited. Between these two calls only leTeclado reads the keyboard.
void ligaModoTecla();
void desligaModoTecla();

constexpr long kTecladoSumiu = -1;
// Returned once after the program was stopped (Ctrl-Z) and resumed while
// waiting: whatever was on the screen may be gone.
constexpr long kRetomado = -2;

// In key mode: waits up to esperaMs (-1: however long it takes) for the
// keyboard, then takes what has already arrived, up to capacidade bytes.
// Keys that send no text (arrows, function keys) come as the escape
// sequences a VT terminal sends. 0 if nothing came in time.
long leTeclado(char* destino, std::size_t capacidade, int esperaMs);

// Whether a letter outside ASCII comes from the keyboard as several UTF-8
// bytes (otherwise as one byte of the keyboard's code page).
bool tecladoUtf8();

// Bytes typed in key mode that now go to the input stream, at most one line
// ending with its line end: edits them in place as the console's line
// editing would have (erase, kill), shows them as it would have shown them
// at the prompt, if it shows what is typed, and returns how many bytes are
// left for the stream.
std::size_t mostraDigitado(char* linha, std::size_t tamanho);

}  // namespace console

#endif
