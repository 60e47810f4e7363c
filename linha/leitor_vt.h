// Keys read from a VT terminal, whatever carries its bytes (a terminal
// device, the page's xterm.js): the bytes read and not yet taken, the wait
// for the rest of a key, and the decode.
#ifndef ROMANOS_LINHA_LEITOR_VT_H
#define ROMANOS_LINHA_LEITOR_VT_H

#include <cstddef>
#include <functional>
#include <vector>

#include "linha/console.h"

class LeitorVt {
 public:
  // A key's rest, or a character's, may come this late over a slow link;
  // readline waits as long.
  static constexpr int kRestoDaTeclaMs = 500;

  // What a wait for bytes came to: how many came, and, when none did, why:
  // Leitura::nenhuma if none came in time, or, for the start of a key,
  // whatever else ended the wait.
  struct Recebidos {
    std::size_t bytes = 0;
    console::Leitura semBytes = console::Leitura::nenhuma;
  };
  // Puts up to capacidade bytes that have come at destino, waiting up to
  // esperaMs (-1: however long it takes) for them. inicio: for the start of
  // a key, not its rest.
  using Recebe =
      std::function<Recebidos(unsigned char* destino, std::size_t capacidade,
                              int esperaMs, bool inicio)>;

  LeitorVt(std::size_t capacidade, Recebe recebe);

  // The next key, waiting up to esperaMs for it: Leitura::tecla and tecla,
  // or why recebe gave no bytes. With utf8, a character outside ASCII is
  // one key of all its bytes.
  // A report of where the terminal's cursor is, never a key, while
  // one is awaited: leTecla leaves it out (Leitura::nenhuma when nothing
  // followed it in time) and tiraPosicao gives it.
  console::Leitura leTecla(console::Tecla& tecla, int esperaMs, bool utf8);

  // The terminal was asked where its cursor is: the next report that
  // comes, however late, is its answer.
  void pedePosicao() { ++pedidas_; }
  // The report that came since the last call, row and column from 1.
  bool tiraPosicao(long& linha, long& coluna);

 private:
  Recebidos recebe(int esperaMs, bool inicio);
  console::Leitura leUmaTecla(console::Tecla& tecla, int esperaMs, bool utf8,
                              std::size_t& inicio);

  Recebe recebe_;
  std::vector<unsigned char> lidos_;
  std::size_t inicio_ = 0;
  std::size_t fim_ = 0;
  int pedidas_ = 0;
  bool temPosicao_ = false;
  long linha_ = 0;
  long coluna_ = 0;
};

#endif
