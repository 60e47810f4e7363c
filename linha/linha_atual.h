// The screen's current row, up to where the line being edited starts:
// what the program wrote there since its last line end (the prompt), and
// what the keyboard left there (text handed over by Ctrl-D stays on its
// row). The one record of it, which the editor draws the line behind and
// which a prompt is shown again from.
#ifndef ROMANOS_LINHA_LINHA_ATUAL_H
#define ROMANOS_LINHA_LINHA_ATUAL_H

#include <cstddef>
#include <string>
#include <vector>

class LinhaAtual {
 public:
  // The program's output as it goes out, in Latin-1.
  void escrita(const char* texto, std::size_t tamanho);
  // Typed text shown on the row that stays there, in the keyboard's
  // encoding.
  void digitada(const std::string& texto);
  // The screen went on to a new row: a line end echoed as it was typed.
  void terminada() { trechos_.clear(); }

  // What the program wrote on the row, to write it again.
  std::string doPrograma() const;
  // The row as the display shows it: the program's Latin-1 as UTF-8 on a
  // display that takes UTF-8.
  std::string exibida(bool utf8) const;

 private:
  struct Trecho {
    std::string texto;
    bool digitado;
  };
  void acrescenta(const char* texto, std::size_t tamanho, bool digitado);

  std::vector<Trecho> trechos_;
};

#endif
