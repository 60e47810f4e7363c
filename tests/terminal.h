// A program on the slave side of a pseudo-terminal, driven from the master
// as a person at the keyboard would, with deadlines instead of sleeps.
#ifndef ROMANOS_TESTS_TERMINAL_H
#define ROMANOS_TESTS_TERMINAL_H

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "processo.h"

std::size_t conta(const std::string& texto, const std::string& trecho);
bool mesmoModo(const termios& a, const termios& b);
// The screen without the terminal's control sequences (cursor, erase).
std::string semControles(const std::string& tela);

class Terminal {
 public:
  // ambiente: NAME=value pairs added to the program's environment, on top
  // of TERM=xterm and no variable that names another terminal; a NAME
  // alone takes it away. Under a small job-control shell (comoTarefa) the
  // program can be suspended. The window is linhas rows of colunas, by
  // default wide enough that no line of the dialogue wraps.
  static constexpr int kLinhasDaJanela = 50;
  Terminal(const std::vector<std::string>& argumentos,
           const std::vector<std::string>& ambiente, bool comoTarefa = false,
           int colunas = 200, int linhas = kLinhasDaJanela);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  const std::string& tela() const { return tela_; }
  const termios& original() const { return original_; }

  // The deadline of every wait below, before prazo() scales it: kPrazoMs
  // unless set here (longer where an emulator starts the program).
  void definePrazo(int baseMs) { prazoMs_ = baseMs; }

  // Reads the screen until it holds trecho after position desde; a
  // failure says what was awaited and for how long.
  testing::AssertionResult espera(const std::string& trecho,
                                  std::size_t desde = 0);
  // Reads the screen until trecho has appeared vezes times.
  testing::AssertionResult esperaVezes(const std::string& trecho,
                                       std::size_t vezes);
  void digita(const std::string& teclas);
  // Sends texto in pieces of pedaco bytes, pausaMs apart, reading the
  // screen meanwhile so that neither side waits on the other however much
  // is sent.
  void envia(const std::string& texto, std::size_t pedaco, int pausaMs);
  // Reads the screen for ms milliseconds.
  void aguarda(long ms);
  // Types teclas a byte at a time, pausaMs apart: false if the machine
  // stretched a gap past limiteMs, counted from before one write to after
  // the next, so that a writer held back between its look at the clock and
  // its write counts too. Such a run shows nothing of the program.
  bool digitaAosPoucos(const std::string& teclas, long pausaMs, long limiteMs);
  termios modo() const;
  // Waits until the key mode is on (or off) as the program switches it.
  testing::AssertionResult esperaModoTecla(bool ligado);
  // The exit status, or 128 + signal; -1 if it did not end in time (the
  // deadline's, or prazoMs before prazo() scales it).
  int esperaFim() { return esperaFim(prazoMs_); }
  int esperaFim(int prazoMs);
  // Reads the screen for ms milliseconds, a pause on purpose, not scaled:
  // true if the program is still running at its end.
  bool aindaRodaApos(long ms);
  void sinaliza(int sinal);
  // To the terminal's foreground job, as the terminal's own keys do.
  void sinalizaPrimeiroPlano(int sinal);
  // The window made that many columns wide, as a person drags it: the
  // kernel tells the foreground job (SIGWINCH).
  void redimensiona(int colunas);

  // The terminal's side of the talk: each piece the program writes, as it
  // is read, goes to responde, and what it gives back is sent to the
  // program as the terminal sends it, at once (an answer to a question
  // the program asked the terminal).
  using Resposta = std::function<std::string(const std::string& escrito)>;
  void respondeCom(Resposta responde) { responde_ = std::move(responde); }
  // Sends bytes as the terminal does, whatever is being read.
  void enviaDoTerminal(const std::string& bytes);

 private:
  bool leUmPouco(long ms);

  int mestre_ = -1;
  pid_t pid_ = -1;
  bool terminou_ = false;
  int prazoMs_ = kPrazoMs;
  termios original_;
  std::string tela_;
  Resposta responde_;
};

#endif
