// What was typed ahead of the prompt that takes it: pasted, or come in the
// same burst as a key. Text, and the editing keys among it, in the order
// typed.
#ifndef ROMANOS_LINHA_TEXTO_ADIANTADO_H
#define ROMANOS_LINHA_TEXTO_ADIANTADO_H

#include <cstddef>
#include <deque>
#include <string>

#include "linha/console.h"

// Taken from the front as it was put in at the back, so that taking it all
// costs as much as it is long, however large.
class TextoAdiantado {
 public:
  // mostrado: the console has already shown it.
  void acrescenta(const char* texto, std::size_t tamanho, bool mostrado);
  // A key that types no text, to be applied where it came.
  void acrescentaTecla(const console::Tecla& tecla);
  bool vazio() const { return pedacos_.empty(); }
  bool temTeclaNaFrente() const { return !vazio() && pedacos_.front().ehTecla; }
  console::Tecla tiraTecla();
  // The bytes at the head, all shown or all not, up to a line end. Keys
  // at the head are passed over: a console that edits lines itself has no
  // way to apply them.
  std::size_t tira(char* destino, std::size_t capacidade, bool& mostrado);
  // One character from the head: its bytes, whole if UTF-8. 0 if the head
  // is a key.
  std::size_t tiraCaractere(char* destino, bool utf8);
  // The bytes at the head, within one piece of text, up to the first for
  // which para is true.
  template <typename Para>
  void tiraAte(std::string& destino, Para para) {
    if (vazio() || pedacos_.front().ehTecla) return;
    const Pedaco& p = pedacos_.front();
    std::size_t n = 0;
    while (p.lido + n < p.texto.size() &&
           !para(static_cast<unsigned char>(p.texto[p.lido + n]))) {
      ++n;
    }
    destino.append(p.texto, p.lido, n);
    if (n > 0) avanca(n);
  }

 private:
  struct Pedaco {
    std::string texto;
    std::size_t lido = 0;
    bool mostrado = false;
    bool ehTecla = false;
    console::Tecla tecla;
  };
  void avanca(std::size_t quantos);

  std::deque<Pedaco> pedacos_;
};

#endif
