// romanos: a console calculator for Roman numerals.
#include "dialogo.h"
#include "linha/console.h"
#include "linha/teclado.h"
#include "linha_de_comando.h"

int main(int argc, char* argv[]) {
  console::preparaPadroes();
  console::conheceTela();
  const int status = respondeArgumentos(argc, argv);
  if (status >= 0) return status;
  console::inicia();
  Saida saida(console::escreveSaida);
  if (console::temTeclado()) return executaDialogoNoConsole(saida);
  Entrada entrada(console::leEntrada, &saida);
  TecladoDaEntrada teclado(entrada);
  return executaDialogo(entrada, saida, teclado);
}
