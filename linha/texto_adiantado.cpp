// Text and keys typed ahead, taken in order.
#include "linha/texto_adiantado.h"

#include "linha/utf8.h"

void TextoAdiantado::acrescenta(const char* texto, std::size_t tamanho,
                                bool mostrado) {
  // Empty text is dropped, so no piece is ever created with nothing to read.
  if (tamanho == 0) return;
  // Text extends the last piece only when that piece is text shown the same way; a key in between
  // starts a new piece, so keys stay where they came among the text.
  if (vazio() || pedacos_.back().ehTecla ||
      pedacos_.back().mostrado != mostrado) {
    Pedaco p;
    p.mostrado = mostrado;
    pedacos_.push_back(p);
  }
  pedacos_.back().texto.append(texto, tamanho);
}

void TextoAdiantado::acrescentaTecla(const console::Tecla& tecla) {
  Pedaco p;
  p.ehTecla = true;
  p.tecla = tecla;
  pedacos_.push_back(p);
}

// Needs a front piece. A key leaves at once; text leaves only once all its bytes are read, so a
// text piece at the front always has bytes left, which tiraCaractere needs.
void TextoAdiantado::avanca(std::size_t quantos) {
  Pedaco& p = pedacos_.front();
  p.lido += quantos;
  if (!p.ehTecla && p.lido < p.texto.size()) return;
  pedacos_.pop_front();
}

// Only with a key at the front; avanca(0) then drops that piece.
console::Tecla TextoAdiantado::tiraTecla() {
  const console::Tecla tecla = pedacos_.front().tecla;
  avanca(0);
  return tecla;
}

std::size_t TextoAdiantado::tira(char* destino, std::size_t capacidade,
                                 bool& mostrado) {
  while (temTeclaNaFrente()) avanca(0);
  if (vazio()) return 0;
  const Pedaco& p = pedacos_.front();
  mostrado = p.mostrado;
  std::size_t n = 0;
  while (n < capacidade && p.lido + n < p.texto.size()) {
    // n counts the line end too: "ab\ncd" gives "ab\n", then "cd" on the next call.
    if (p.texto[p.lido + n++] == '\n') break;
  }
  p.texto.copy(destino, n, p.lido);
  avanca(n);
  return n;
}

std::size_t TextoAdiantado::tiraCaractere(char* destino, bool utf8) {
  if (vazio() || temTeclaNaFrente()) return 0;
  const Pedaco& p = pedacos_.front();
  std::size_t n = 1;
  if (utf8) {
    n = utf8::bytesDoCaractere(p.texto.data() + p.lido,
                               p.texto.size() - p.lido);
    // What was typed ahead is all there is: a character cut short at its
    // end is a byte of its own.
    if (n == 0) n = 1;
  }
  p.texto.copy(destino, n, p.lido);
  avanca(n);
  return n;
}
