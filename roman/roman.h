// Roman numerals: the lenient reader and the table-driven writer.
#ifndef ROMANOS_ROMAN_ROMAN_H
#define ROMANOS_ROMAN_ROMAN_H

#include <cstddef>

// Bytes convertDecimalRoman may write: a blank, the 15 letters of
// MMMDCCCLXXXVIII and the terminator.
constexpr std::size_t tamanhoNumeralEscrito = 17;

// The largest value a numeral is written for: MMMCMXCIX. No letter stands
// for 5000, so the numerals stop here.
constexpr int maiorNumeral = 3999;

// The value of one letter: I V X L C D M count 1 to 1000, anything else 0.
int retornaValor(char letra);

// The value of a terminated text. Never refuses: characters that are not
// Roman letters count 0, a smaller letter before a larger one subtracts and
// pairs never overlap. Reads no further than the terminator.
int converteRomanDecimal(char* numeral);

// Writes a blank and the numeral for valor into the holder, which must take
// tamanhoNumeralEscrito bytes. Outside 1 to maiorNumeral there is no
// numeral, and the blank stands alone.
void convertDecimalRoman(int valor, char* numeral);

#endif
