// The keyboard of a console and the input stream typed at it: the one place
// that decides which typed byte answers a key request and which goes to the
// stream the option and the numerals are read from.
#ifndef ROMANOS_TECLADO_H
#define ROMANOS_TECLADO_H

#include <cstddef>
#include <string>

#include "dialogo.h"

class TecladoDoConsole final : public Teclado {
 public:
  explicit TecladoDoConsole(Saida& saida) : saida_(saida) {}

  // The source of the dialogue's Entrada.
  std::size_t leEntrada(char* destino, std::size_t capacidade);

  int leTecla() override;
  bool temPessoa() const override { return true; }

 private:
  bool filaTemLinha() const;
  std::size_t tamanhoDaTecla(std::size_t inicio);
  void tiraDaFila(std::size_t inicio, std::size_t quantos);
  long recebe(int esperaMs);
  void mostraDeNovo();
  bool esperaTecla();
  void guardaLinhasDigitadas();

  Saida& saida_;
  // Typed bytes not yet taken, in the order typed, however many a paste
  // brings. Those taken in key mode were not shown (mostrado_ 0); lines
  // read ahead from the terminal may have been (1).
  std::string fila_;
  std::string mostrado_;
  // The end-of-input key was typed ahead: the stream ends behind the queue.
  bool fimNaFila_ = false;
};

// Runs the dialogue on the console's keyboard and its input stream.
int executaDialogoNoConsole(Saida& saida);

#endif
