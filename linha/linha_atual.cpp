/*
 * Keeps the current row as runs of program output and typed text, in the order they came; a line
 * end in the output starts the row over, and the runs are read back either as the program's bytes
 * alone or as the display shows them.
 */
#include "linha/linha_atual.h"

#include "linha/utf8.h"

void LinhaAtual::escrita(const char* texto, std::size_t tamanho) {
  // Scans back for the last CR or LF: only what follows it stays, so "ab\ncd" keeps "cd".
  for (std::size_t i = tamanho; i > 0; --i) {
    if (texto[i - 1] == '\n' || texto[i - 1] == '\r') {
      trechos_.clear();
      texto += i;
      tamanho -= i;
      break;
    }
  }
  acrescenta(texto, tamanho, false);
}

void LinhaAtual::digitada(const std::string& texto) {
  acrescenta(texto.data(), texto.size(), true);
}

void LinhaAtual::acrescenta(const char* texto, std::size_t tamanho,
                            bool digitado) {
  if (tamanho == 0) return;
  // Output and typed text alternate in runs; a write of the same kind joins the last run.
  if (trechos_.empty() || trechos_.back().digitado != digitado) {
    trechos_.push_back(Trecho{std::string(), digitado});
  }
  trechos_.back().texto.append(texto, tamanho);
}

std::string LinhaAtual::doPrograma() const {
  std::string r;
  for (const Trecho& t : trechos_) {
    if (!t.digitado) r += t.texto;
  }
  return r;
}

std::string LinhaAtual::exibida(bool utf8) const {
  std::string r;
  for (const Trecho& t : trechos_) {
    if (t.digitado || !utf8) {
      r += t.texto;
      continue;
    }
    // Each Latin-1 byte is converted into at most two bytes.
    for (const char ch : t.texto) {
      char bytes[2];
      r.append(bytes, utf8::deLatin1(static_cast<unsigned char>(ch), bytes));
    }
  }
  return r;
}
