// The console under the calculator: standard input and output, the keyboard
// and the display. One implementation per platform, picked by the build.
#ifndef ROMANOS_PLATFORM_CONSOLE_H
#define ROMANOS_PLATFORM_CONSOLE_H

#include <cstddef>

namespace console {

// Finds the keyboard and the display's encoding and arranges for the
// keyboard to be left as it was found however the program ends. Call once.
void inicia();

// Reads up to capacidade bytes of standard input; 0 at its end.
std::size_t leEntrada(char* destino, std::size_t capacidade);

// Writes all of texto to standard output. Texts are Latin-1; bytes above
// 0x7F are recoded for a display that expects another encoding.
void escreveSaida(const char* texto, std::size_t tamanho);

// Whether a keyboard is there apart from standard input.
bool temTeclado();

// Whether a whole line typed ahead waits on standard input, which must then
// be taken into the input stream so that it does not answer a key request.
bool haLinhaDigitada();

// One key press, taken at once and not echoed; a key that sends several
// bytes counts once and gives its first byte. -1 if the keyboard is gone.
int leTecla();

}  // namespace console

#endif
