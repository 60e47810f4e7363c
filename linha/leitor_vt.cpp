// One reader for every VT terminal the program edits lines on.
#include "linha/leitor_vt.h"

#include <cstring>
#include <utility>

#include "linha/teclas_vt.h"

LeitorVt::LeitorVt(std::size_t capacidade, Recebe recebe)
    : recebe_(std::move(recebe)), lidos_(capacidade) {}

// What is kept goes to the front, so that what comes goes behind it.
long LeitorVt::recebe(int esperaMs, bool inicio) {
  if (inicio_ == fim_) {
    inicio_ = fim_ = 0;
  } else if (inicio_ > 0) {
    std::memmove(lidos_.data(), lidos_.data() + inicio_, fim_ - inicio_);
    fim_ -= inicio_;
    inicio_ = 0;
  }
  const long n =
      recebe_(lidos_.data() + fim_, lidos_.size() - fim_, esperaMs, inicio);
  if (n > 0) fim_ += static_cast<std::size_t>(n);
  return n;
}

long LeitorVt::leTecla(console::Tecla& tecla, int esperaMs, bool utf8) {
  if (inicio_ == fim_) {
    const long n = recebe(esperaMs, true);
    if (n <= 0) return n;
  }
  for (;;) {
    const std::size_t n = decodificaVt(lidos_.data() + inicio_, fim_ - inicio_,
                                       false, utf8, tecla);
    if (n > 0) {
      inicio_ += n;
      return 1;
    }
    // The start of a key: its rest is on its way, over a slow link too.
    if (recebe(kRestoDaTeclaMs, false) <= 0) break;
  }
  inicio_ +=
      decodificaVt(lidos_.data() + inicio_, fim_ - inicio_, true, utf8, tecla);
  return 1;
}
