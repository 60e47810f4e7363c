// A console whose keyboard and standard input follow a script, so that the
// console's keyboard runs in process with nothing real underneath.
#include "tests/console_roteirizado.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"

ConsoleRoteirizado roteiro;

namespace {

std::size_t entrega(std::deque<std::string>& fila, char* destino,
                    std::size_t capacidade) {
  if (fila.empty()) return 0;
  std::string& proximo = fila.front();
  const std::size_t n = std::min(capacidade, proximo.size());
  std::memcpy(destino, proximo.data(), n);
  proximo.erase(0, n);
  if (proximo.empty()) fila.pop_front();
  return n;
}

}  // namespace

namespace console {

void inicia() {}

std::size_t leEntrada(char* destino, std::size_t capacidade) {
  const std::size_t antes = roteiro.linhas.size();
  const std::size_t n = entrega(roteiro.linhas, destino, capacidade);
  if (roteiro.linhas.size() < antes && roteiro.linhasAdiantadas > 0) {
    --roteiro.linhasAdiantadas;
  }
  return n;
}

void escreveSaida(const char* texto, std::size_t tamanho) {
  roteiro.tela.append(texto, tamanho);
}

bool temTeclado() { return true; }
bool entradaEhTeclado() { return roteiro.entradaEhTeclado; }

bool haLinhaDigitada() {
  return roteiro.linhasAdiantadas > 0 && !roteiro.linhas.empty();
}

std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                              bool& jaMostrada) {
  jaMostrada = true;
  --roteiro.linhasAdiantadas;
  // An empty line in the script stands for the end-of-input key.
  if (roteiro.linhas.front().empty()) {
    roteiro.linhas.pop_front();
    return 0;
  }
  return entrega(roteiro.linhas, destino, capacidade);
}

void ligaModoTecla() { roteiro.modoTecla = true; }
void desligaModoTecla() { roteiro.modoTecla = false; }

long leTeclado(char* destino, std::size_t capacidade, int esperaMs) {
  if (!roteiro.modoTecla) return kTecladoSumiu;
  // As a terminal does, key mode hands over whatever was typed ahead and
  // not yet read as plain bytes.
  if (roteiro.entradaEhTeclado && roteiro.linhasAdiantadas > 0) {
    --roteiro.linhasAdiantadas;
    return static_cast<long>(entrega(roteiro.linhas, destino, capacidade));
  }
  if (roteiro.rajadas.empty()) return esperaMs < 0 ? kTecladoSumiu : 0;
  ConsoleRoteirizado::Rajada& proxima = roteiro.rajadas.front();
  if (esperaMs >= 0 && !proxima.logoApos) return 0;
  if (esperaMs < 0) ++roteiro.esperas;
  const std::size_t n = std::min(capacidade, proxima.bytes.size());
  std::memcpy(destino, proxima.bytes.data(), n);
  proxima.bytes.erase(0, n);
  if (proxima.bytes.empty()) roteiro.rajadas.pop_front();
  return static_cast<long>(n);
}

bool tecladoUtf8() { return roteiro.utf8; }

std::size_t mostraDigitado(char* linha, std::size_t tamanho) {
  roteiro.tela += "<";
  roteiro.tela.append(linha, tamanho);
  roteiro.tela += ">";
  return tamanho;
}

}  // namespace console
