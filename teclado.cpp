// Where each typed byte goes, a key request or the input stream. The rule:
//
// - The stream reads the typed bytes in the order typed, at most one line
//   per read. Bytes that came in key mode are shown as they go, as the
//   console would have shown them had they been typed at the prompt.
// - A key request first takes in the lines typed ahead at the console:
//   they are the stream's. While the kept bytes hold a whole line, that is
//   typed-ahead text as well, and the key is awaited from the keyboard.
//   Otherwise the key is the next kept one, or the next one pressed.
// - Bytes that arrive in the same burst as a key are kept, behind the
//   others, for whoever reads next.
//
// When standard input is not what is typed at the keyboard (a file), the
// kept bytes can only ever be keys.
#include "teclado.h"

#include <cstring>

#include "platform/console.h"

namespace {

// Long enough for the rest of an escape sequence to arrive, short enough
// not to take the next key a person presses.
constexpr int kRestoDaTeclaMs = 50;

bool ehContinuacaoUtf8(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool TecladoDoConsole::filaTemLinha() const {
  return fila_.find('\n') != std::string::npos;
}

void TecladoDoConsole::tiraDaFila(std::size_t inicio, std::size_t quantos) {
  fila_.erase(inicio, quantos);
  mostrado_.erase(inicio, quantos);
}

std::size_t TecladoDoConsole::leEntrada(char* destino, std::size_t capacidade) {
  while (console::entradaEhTeclado() && !fila_.empty()) {
    // One line at most, and never bytes shown with bytes not yet shown.
    const char mostrado = mostrado_[0];
    std::size_t n = 0;
    while (n < fila_.size() && n < capacidade && mostrado_[n] == mostrado) {
      if (fila_[n++] == '\n') break;
    }
    fila_.copy(destino, n);
    tiraDaFila(0, n);
    if (mostrado == 0) n = console::mostraDigitado(destino, n);
    // A line erased whole leaves nothing to read: on to the next.
    if (n > 0) return n;
  }
  if (fimNaFila_) return 0;
  return console::leEntrada(destino, capacidade);
}

void TecladoDoConsole::guardaLinhasDigitadas() {
  char linha[4096];
  while (!fimNaFila_ && console::haLinhaDigitada()) {
    bool jaMostrada = false;
    const std::size_t n =
        console::tomaLinhaDigitada(linha, sizeof linha, jaMostrada);
    // The end-of-input key typed ahead: the stream ends behind the lines.
    if (n == 0) fimNaFila_ = true;
    fila_.append(linha, n);
    mostrado_.append(n, jaMostrada ? 1 : 0);
  }
}

long TecladoDoConsole::recebe(int esperaMs) {
  char rajada[4096];
  const long n = console::leTeclado(rajada, sizeof rajada, esperaMs);
  if (n > 0) {
    fila_.append(rajada, static_cast<std::size_t>(n));
    mostrado_.append(static_cast<std::size_t>(n), 0);
  }
  return n;
}

// Back from a stop: the question may have scrolled away or been overdrawn
// by the shell, so it is shown again where the cursor is.
void TecladoDoConsole::mostraDeNovo() {
  char linha[sizeof "\r" + Saida::kLinhaAtual] = "\r";
  std::strcat(linha, saida_.linhaAtual());
  saida_.escreve(linha);
  saida_.descarrega();
}

// Waits for the next burst from the keyboard and keeps it; false when the
// keyboard is gone.
bool TecladoDoConsole::esperaTecla() {
  for (;;) {
    const long n = recebe(-1);
    if (n != console::kRetomado) return n > 0;
    mostraDeNovo();
  }
}

// How many kept bytes from inicio make one key press, reading the rest of
// the key from the keyboard if it has not all come yet. An arrow or a
// function key sends ESC [ or ESC O and more; Alt with a key sends ESC and
// the key; a letter outside ASCII may send several UTF-8 bytes.
std::size_t TecladoDoConsole::tamanhoDaTecla(std::size_t inicio) {
  auto byte = [&](std::size_t i, unsigned char& valor) {
    while (inicio + i >= fila_.size()) {
      const long n = recebe(kRestoDaTeclaMs);
      if (n == console::kRetomado) mostraDeNovo();
      if (n == 0 || n == console::kTecladoSumiu) return false;
    }
    valor = static_cast<unsigned char>(fila_[inicio + i]);
    return true;
  };

  std::size_t n = 1;
  unsigned char primeiro = static_cast<unsigned char>(fila_[inicio]);
  unsigned char valor = 0;
  if (primeiro == 0x1B) {
    if (!byte(1, valor)) return 1;
    n = 2;
    if (valor == 'O') {
      return byte(2, valor) ? 3 : 2;
    }
    if (valor == '[') {
      // Parameters and intermediates up to the final byte, 0x40 to 0x7E.
      while (n < 34 && byte(n, valor)) {
        ++n;
        if (valor >= 0x40 && valor <= 0x7E) break;
      }
      return n;
    }
    primeiro = valor;
  }
  if (!console::tecladoUtf8() || primeiro < 0xC0) return n;
  const std::size_t seguem = primeiro >= 0xF0 ? 3 : primeiro >= 0xE0 ? 2 : 1;
  for (std::size_t i = 0;
       i < seguem && byte(n, valor) && ehContinuacaoUtf8(valor); ++i) {
    ++n;
  }
  return n;
}

int TecladoDoConsole::leTecla() {
  saida_.descarrega();
  const bool linhasSaoDaEntrada = console::entradaEhTeclado();
  // Before key mode: in it, a line waiting in the terminal would read as
  // keys.
  if (linhasSaoDaEntrada) guardaLinhasDigitadas();

  console::ligaModoTecla();
  std::size_t inicio = 0;
  if (fila_.empty() || (linhasSaoDaEntrada && filaTemLinha())) {
    inicio = fila_.size();
    if (!esperaTecla()) {
      console::desligaModoTecla();
      return semTecla;
    }
  }
  const int tecla = static_cast<unsigned char>(fila_[inicio]);
  const std::size_t n = tamanhoDaTecla(inicio);
  // What else has come with it is kept, in order.
  while (recebe(0) > 0) {
  }
  console::desligaModoTecla();

  tiraDaFila(inicio, n);
  return tecla;
}

int executaDialogoNoConsole(Saida& saida) {
  TecladoDoConsole teclado(saida);
  Entrada entrada(
      [&teclado](char* destino, std::size_t capacidade) {
        return teclado.leEntrada(destino, capacidade);
      },
      &saida);
  return executaDialogo(entrada, saida, teclado);
}
