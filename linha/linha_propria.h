// A console with a line input of its own (Windows): it edits and shows the
// lines typed at it, and the program reads them through console::leEntrada.
// What waits in it can be looked at first, so that a line typed ahead of a
// question is never taken for its answer.
#ifndef ROMANOS_LINHA_LINHA_PROPRIA_H
#define ROMANOS_LINHA_LINHA_PROPRIA_H

#include <cstddef>

#include "linha/console.h"

namespace console {

class LinhaPropria {
 public:
  // Whether a whole line typed ahead waits in the console's line input, to
  // be taken with tomaLinhaDigitada. Asked outside key mode.
  virtual bool haLinhaDigitada() = 0;

  // Takes one whole line that haLinhaDigitada found, line end included, and
  // says whether the console has already shown it. 0 if what waited was
  // the end-of-input key.
  virtual std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                                        bool& jaMostrada) = 0;

  // Text typed in key mode that now goes to the input stream, at most one
  // line ending with its line end: edits it in place as the console's line
  // input would have, shows it as it would have, and returns how many bytes
  // are left for the stream.
  virtual std::size_t editaEMostraDigitado(char* linha,
                                           std::size_t tamanho) = 0;

 protected:
  ~LinhaPropria() = default;
};

}  // namespace console

#endif
