// Runs a program as a user's script would: a new session with no terminal,
// input from a pipe, output and errors captured, under a deadline.
#ifndef ROMANOS_TESTS_PROCESSO_H
#define ROMANOS_TESTS_PROCESSO_H

#include <string>
#include <vector>

// A wait's deadline before scaling: a wait ends as soon as what it waits
// for comes, so a long one costs nothing when things work, and only a
// fault runs into it.
constexpr int kPrazoMs = 60000;

// baseMs scaled for this machine: times the number in the environment's
// ROMANOS_PRAZO_FATOR (1 when unset), for one slower or busier than most.
// Every wait's deadline goes through it; pauses made on purpose do not.
int prazo(int baseMs);
// The same, said in a failure message: "60000 ms (60000 x 1)".
std::string prazoDito(int baseMs);

struct Execucao {
  std::string saida;
  std::string erros;
  bool terminou = false;  // false: killed at the deadline
  int status = -1;        // exit status, or 128 + signal
  long escritas = -1;     // write calls the program made, from /proc
};

// prazoMs: before prazo() scales it.
Execucao executa(const std::vector<std::string>& argumentos,
                 const std::string& entrada, int prazoMs = kPrazoMs,
                 const std::vector<std::string>& ambiente = {});

// In a child process: adds ambiente (NAME=value pairs) to the environment
// and becomes the program; exits 127 if it cannot.
[[noreturn]] void executaPrograma(const std::vector<std::string>& argumentos,
                                  const std::vector<std::string>& ambiente);

// A monotonic clock in milliseconds, for deadlines.
long agoraMs();

// Windows programs end lines with CR LF.
std::string semCR(const std::string& texto);

// The program's texts, Latin-1, as a UTF-8 output gets them.
std::string emUtf8(const std::string& latin1);

#endif
