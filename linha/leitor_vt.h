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
  console::Leitura leTecla(console::Tecla& tecla, int esperaMs, bool utf8);

 private:
  Recebidos recebe(int esperaMs, bool inicio);

  Recebe recebe_;
  std::vector<unsigned char> lidos_;
  std::size_t inicio_ = 0;
  std::size_t fim_ = 0;
};

#endif
