// romanos: a console calculator for Roman numerals.
#include "dialogo/dialogo.h"
#include "linha/console.h"
#include "linha_de_comando.h"
#include "no_console/linha_no_console.h"

namespace {

// Each calculation also goes to the console, for a display that shows it
// beside the text.
void mostraNoConsole(const Calculo& c) {
  console::mostraCalculo(c.operation, c.firstNumeral, c.firstValue,
                         c.secondNumeral, c.secondValue, c.temResultado,
                         c.result, c.resultNumeral, c.recusa);
}

}  // namespace

int main(int argc, char* argv[]) {
  console::preparaPadroes();
  console::conheceTela();
  const int status = respondeArgumentos(argc, argv);
  if (status >= 0) return status;
  console::inicia();
  if (console::temTeclado()) return executaDialogoNoConsole(mostraNoConsole);
  Saida saida(console::escreveSaida);
  Entrada entrada(console::leEntrada, &saida);
  TecladoDaEntrada teclado(entrada);
  return executaDialogo(entrada, saida, teclado, mostraNoConsole);
}
