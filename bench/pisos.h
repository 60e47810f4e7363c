// The fastest code that could do the conversions' job: what they are
// measured against.
#ifndef ROMANOS_BENCH_PISOS_H
#define ROMANOS_BENCH_PISOS_H

// The same value as converteRomanDecimal, in one pass, each byte looked up
// once in a 256-entry table.
int pisoDeLeitura(const char* texto);

// Copies the finished text for a value from 1 to 3999.
void pisoDeEscrita(int valor, char* numeral);

#endif
