// romanos: a console calculator for Roman numerals.
#include "dialogo.h"
#include "platform/console.h"

namespace {

// The key comes from the keyboard, never from the input stream; a line
// typed ahead is taken into the stream first so that it cannot answer.
class TecladoDoConsole final : public Teclado {
 public:
  TecladoDoConsole(Entrada& entrada, Saida& saida)
      : entrada_(entrada), saida_(saida) {}

  int leTecla() override {
    saida_.descarrega();
    while (console::haLinhaDigitada() && entrada_.absorve()) {
    }
    return console::leTecla();
  }

  bool temPessoa() const override { return true; }

 private:
  Entrada& entrada_;
  Saida& saida_;
};

}  // namespace

int main() {
  console::inicia();
  Saida saida(console::escreveSaida);
  Entrada entrada(console::leEntrada, &saida);
  if (console::temTeclado()) {
    TecladoDoConsole teclado(entrada, saida);
    return executaDialogo(entrada, saida, teclado);
  }
  TecladoDaEntrada teclado(entrada);
  return executaDialogo(entrada, saida, teclado);
}
