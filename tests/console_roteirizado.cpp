// A console whose keyboard and standard input follow a script, so that the
// console's keyboard runs in process with nothing real underneath.
#include "tests/console_roteirizado.h"

#include <algorithm>
#include <cstring>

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

// The next burst joins what is pending, if it may come now.
bool chegaRajada(int esperaMs) {
  if (roteiro.rajadas.empty()) return false;
  const ConsoleRoteirizado::Rajada& proxima = roteiro.rajadas.front();
  if (esperaMs >= 0 && !proxima.logoApos) return false;
  if (esperaMs < 0) ++roteiro.esperas;
  roteiro.pendente += proxima.bytes;
  roteiro.rajadas.pop_front();
  return true;
}

// A plain decoding of what a VT terminal sends: the real one is the
// console's, tested on a pseudo-terminal.
std::size_t decodifica(const std::string& b, console::Tecla& tecla) {
  using T = console::Tecla;
  tecla = T();
  if (b[0] == '\x1b') {
    if (b.size() == 1) {
      tecla.tipo = T::escape;
      return 1;
    }
    std::size_t i = 1;
    if (b[1] == '[' || b[1] == 'O') {
      i = 2;
      while (i < b.size() && !(b[i] >= 0x40 && b[i] <= 0x7E)) ++i;
    }
    const std::string corpo = b.substr(1, i);
    const char final = i < b.size() ? b[i] : '\0';
    tecla.tipo = corpo == "[200~"   ? T::inicioDeColagem
                 : corpo == "[201~" ? T::fimDeColagem
                 : corpo == "[3~"   ? T::apaga
                 : final == 'A'     ? T::cima
                 : final == 'B'     ? T::baixo
                 : final == 'C'     ? T::direita
                 : final == 'D'     ? T::esquerda
                 : final == 'H'     ? T::inicio
                 : final == 'F'     ? T::fim
                                    : T::outra;
    if (b[1] != '[' && b[1] != 'O') tecla.tipo = T::outra;
    return std::min(i + 1, b.size());
  }
  tecla.tipo = T::caractere;
  std::size_t n = 1;
  const auto primeiro = static_cast<unsigned char>(b[0]);
  if (roteiro.utf8 && primeiro >= 0xC2) {
    const std::size_t esperados = primeiro >= 0xF0   ? 4
                                  : primeiro >= 0xE0 ? 3
                                                     : 2;
    std::size_t i = 1;
    while (i < esperados && i < b.size() &&
           (static_cast<unsigned char>(b[i]) & 0xC0) == 0x80) {
      ++i;
    }
    if (i == esperados) n = esperados;
  }
  std::memcpy(tecla.texto, b.data(), n);
  tecla.tamanho = n;
  return n;
}

// Whether what is pending is the start of a key whose rest is to come.
bool incompleta(const std::string& b) {
  if (b == "\x1b" || b == "\x1b[" || b == "\x1bO") return true;
  if (b.size() > 1 && b[0] == '\x1b' && b[1] == '[') {
    for (std::size_t i = 2; i < b.size(); ++i) {
      if (b[i] >= 0x40 && b[i] <= 0x7E) return false;
    }
    return true;
  }
  const auto primeiro = static_cast<unsigned char>(b[0]);
  if (!roteiro.utf8 || primeiro < 0xC2) return false;
  const std::size_t esperados = primeiro >= 0xF0 ? 4 : primeiro >= 0xE0 ? 3 : 2;
  return b.size() < esperados;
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
bool editaLinhas() { return roteiro.editaLinhas; }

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

std::size_t mostraDigitado(char* linha, std::size_t tamanho) {
  roteiro.tela += "<";
  roteiro.tela.append(linha, tamanho);
  roteiro.tela += ">";
  return tamanho;
}

void ligaModoTecla() { roteiro.modoTecla = true; }
void desligaModoTecla() {
  if (roteiro.editaLinhas) roteiro.modoTecla = false;
}

long leTecla(Tecla& tecla, int esperaMs) {
  if (!roteiro.modoTecla) return kTecladoSumiu;
  if (roteiro.pendente.empty() && !chegaRajada(esperaMs)) {
    return esperaMs < 0 ? kTecladoSumiu : 0;
  }
  while (incompleta(roteiro.pendente) && chegaRajada(0)) {
  }
  roteiro.pendente.erase(0, decodifica(roteiro.pendente, tecla));
  return 1;
}

bool tecladoUtf8() { return roteiro.utf8; }
Edicao edicao() { return roteiro.edicao; }

void ecoa(const char* texto, std::size_t tamanho) {
  roteiro.tela.append(texto, tamanho);
}

bool saidaNaTela() { return true; }
int colunas() { return 80; }

}  // namespace console
