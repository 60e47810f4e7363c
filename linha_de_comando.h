// The command line: the calculator takes no arguments for its work, only the
// two every command-line program answers.
#ifndef ROMANOS_LINHA_DE_COMANDO_H
#define ROMANOS_LINHA_DE_COMANDO_H

// Answers --help and --version on standard output and refuses anything else
// on standard error. Returns the exit status the program ends with, or -1
// when there are no arguments and the calculator is to start; nothing is
// written then.
int respondeArgumentos(int argc, char* argv[]);

#endif
