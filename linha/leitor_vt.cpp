// One reader for every VT terminal the program edits lines on.
#include "linha/leitor_vt.h"

#include <cstring>
#include <utility>

#include "linha/teclas_vt.h"

LeitorVt::LeitorVt(std::size_t capacidade, Recebe recebe)
    : recebe_(std::move(recebe)), lidos_(capacidade) {}

// What is kept goes to the front, so that what comes goes behind it.
LeitorVt::Recebidos LeitorVt::recebe(int esperaMs, bool inicio) {
  if (inicio_ == fim_) {
    inicio_ = fim_ = 0;
  } else if (inicio_ > 0) {
    std::memmove(lidos_.data(), lidos_.data() + inicio_, fim_ - inicio_);
    fim_ -= inicio_;
    inicio_ = 0;
  }
  const Recebidos r =
      recebe_(lidos_.data() + fim_, lidos_.size() - fim_, esperaMs, inicio);
  fim_ += r.bytes;
  return r;
}

// inicio: where the key's bytes start in lidos_; they end at inicio_.
console::Leitura LeitorVt::leUmaTecla(console::Tecla& tecla, int esperaMs,
                                      bool utf8, std::size_t& inicio) {
  if (inicio_ == fim_) {
    const Recebidos r = recebe(esperaMs, true);
    if (r.bytes == 0) return r.semBytes;
  }
  for (;;) {
    const std::size_t n = decodificaVt(lidos_.data() + inicio_, fim_ - inicio_,
                                       false, utf8, tecla);
    if (n > 0) {
      inicio = inicio_;
      inicio_ += n;
      return console::Leitura::tecla;
    }
    // The start of a key: its rest is on its way, over a slow link too.
    if (recebe(kRestoDaTeclaMs, false).bytes == 0) break;
  }
  inicio = inicio_;
  inicio_ +=
      decodificaVt(lidos_.data() + inicio_, fim_ - inicio_, true, utf8, tecla);
  return console::Leitura::tecla;
}

console::Leitura LeitorVt::leTecla(console::Tecla& tecla, int esperaMs,
                                   bool utf8) {
  for (;;) {
    std::size_t inicio = 0;
    const console::Leitura r = leUmaTecla(tecla, esperaMs, utf8, inicio);
    long linha = 0;
    long coluna = 0;
    if (r != console::Leitura::tecla || pedidas_ == 0 ||
        tecla.tipo != console::Tecla::outra ||
        !posicaoDoCursorVt(lidos_.data() + inicio, inicio_ - inicio, linha,
                           coluna)) {
      return r;
    }
    --pedidas_;
    temPosicao_ = true;
    linha_ = linha;
    coluna_ = coluna;
    // A wait with an end is over once the answer is in; one without goes
    // on for a key.
    if (inicio_ == fim_ && esperaMs >= 0) return console::Leitura::nenhuma;
  }
}

bool LeitorVt::tiraPosicao(long& linha, long& coluna) {
  if (!temPosicao_) return false;
  temPosicao_ = false;
  linha = linha_;
  coluna = coluna_;
  return true;
}
