// Runs a program as a user's script would: a new session with no terminal,
// input from a pipe, output and errors captured, under a deadline.
#ifndef ROMANOS_TESTS_PROCESSO_H
#define ROMANOS_TESTS_PROCESSO_H

#include <string>
#include <vector>

struct Execucao {
  std::string saida;
  std::string erros;
  bool terminou = false;  // false: killed at the deadline
  int status = -1;        // exit status, or 128 + signal
  long escritas = -1;     // write calls the program made, from /proc
};

Execucao executa(const std::vector<std::string>& argumentos,
                 const std::string& entrada, int prazoMs = 20000,
                 const std::vector<std::string>& ambiente = {});

// In a child process: adds ambiente (NAME=value pairs) to the environment
// and becomes the program; exits 127 if it cannot.
[[noreturn]] void executaPrograma(const std::vector<std::string>& argumentos,
                                  const std::vector<std::string>& ambiente);

// A monotonic clock in milliseconds, for deadlines.
long agoraMs();

// Windows programs end lines with CR LF.
std::string semCR(const std::string& texto);

#endif
