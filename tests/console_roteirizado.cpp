// A console whose keyboard and standard input follow a script, so that the
// console's keyboard runs in process with nothing real underneath.
#include "tests/console_roteirizado.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "linha/linha_propria.h"
#include "linha/teclas_vt.h"
#include "linha/tela_editavel.h"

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

void esperou() {
  ++roteiro.esperas;
  roteiro.comoEstavaNasEsperas.push_back(
      {roteiro.tela.size(), roteiro.abaixoDaLinha});
}

// The next burst joins what is pending, if it may come now.
bool chegaRajada(int esperaMs) {
  if (roteiro.rajadas.empty()) return false;
  const ConsoleRoteirizado::Rajada& proxima = roteiro.rajadas.front();
  if (esperaMs >= 0 && !proxima.logoApos) return false;
  if (esperaMs < 0) esperou();
  roteiro.pendente += proxima.bytes;
  roteiro.rajadas.pop_front();
  return true;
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

void mostraCalculo(int, const char*, int, const char*, int, bool, int,
                   const char*, const char*) {}

bool temTeclado() { return true; }
bool entradaEhTeclado() { return roteiro.entradaEhTeclado; }
namespace {

// A console with a line input of its own, as the script has it.
class LinhaRoteirizada final : public LinhaPropria {
 public:
  bool haLinhaDigitada() override {
    return roteiro.linhasAdiantadas > 0 && !roteiro.linhas.empty();
  }

  std::size_t tomaLinhaDigitada(char* destino, std::size_t capacidade,
                                bool& jaMostrada) override {
    jaMostrada = true;
    --roteiro.linhasAdiantadas;
    // An empty line in the script stands for the end-of-input key.
    if (roteiro.linhas.front().empty()) {
      roteiro.linhas.pop_front();
      return 0;
    }
    return entrega(roteiro.linhas, destino, capacidade);
  }

  std::size_t editaEMostraDigitado(char* linha, std::size_t tamanho) override {
    roteiro.tela += "<";
    roteiro.tela.append(linha, tamanho);
    roteiro.tela += ">";
    return tamanho;
  }
};

// A display the program edits lines on, as the script has it.
class TelaRoteirizada final : public TelaEditavel {
 public:
  Edicao edicao() override { return roteiro.edicao; }
  void ecoa(const char* texto, std::size_t tamanho) override {
    roteiro.tela.append(texto, tamanho);
  }
  void abaixoDaLinha(const char* bytes, std::size_t tamanho) override {
    roteiro.abaixoDaLinha.assign(bytes, tamanho);
  }
  int colunas() override { return roteiro.colunas; }
  int linhas() override { return roteiro.linhasDaTela; }
  bool aceitaEscapes() override { return roteiro.aceitaEscapes; }
  bool refluiAoRedimensionar() override { return roteiro.reflui; }
  Medida mede(const char* grafema, std::size_t n) override {
    if (!roteiro.respondeMedidas) return {};
    const std::string g(grafema, n);
    roteiro.medidos.push_back(g);
    roteiro.tela += "\r" + g;
    const auto w = roteiro.larguras.find(g);
    return {w == roteiro.larguras.end() ? -1 : w->second, true};
  }
  int colunaDoCursor() override {
    ++roteiro.perguntasDoCursor;
    return roteiro.colunaDoCursor;
  }
};

}  // namespace

Linhas linhas() {
  static LinhaRoteirizada linha;
  static TelaRoteirizada tela;
  if (roteiro.editaLinhas) return Linhas(linha);
  return Linhas(tela);
}

void ligaModoTecla() { roteiro.modoTecla = true; }
void desligaModoTecla() {
  if (roteiro.editaLinhas) roteiro.modoTecla = false;
}

namespace {

Leitura leDoRoteiro(Tecla& tecla, int esperaMs) {
  if (!roteiro.modoTecla) return Leitura::sumiu;
  if (roteiro.pendente.empty()) {
    if (roteiro.rajadas.empty() ||
        (esperaMs >= 0 && !roteiro.rajadas.front().logoApos)) {
      return roteiro.rajadas.empty() && esperaMs < 0 ? Leitura::sumiu
                                                     : Leitura::nenhuma;
    }
    if (roteiro.rajadas.front().colunas > 0) {
      if (esperaMs < 0) esperou();
      roteiro.colunas = roteiro.rajadas.front().colunas;
      roteiro.redimensionamentos.push_back(
          {roteiro.tela.size(), roteiro.colunas});
      roteiro.rajadas.pop_front();
      tecla = Tecla();
      tecla.tipo = Tecla::redimensiona;
      return Leitura::tecla;
    }
    chegaRajada(esperaMs);
  }
  // The console's own decoder, waiting for the rest of a key as long as
  // the script has it coming right behind.
  for (;;) {
    const auto* b =
        reinterpret_cast<const unsigned char*>(roteiro.pendente.data());
    const bool maisVem = !roteiro.rajadas.empty() &&
                         roteiro.rajadas.front().logoApos &&
                         roteiro.rajadas.front().colunas == 0;
    const std::size_t n =
        decodificaVt(b, roteiro.pendente.size(), !maisVem, roteiro.utf8, tecla);
    if (n > 0) {
      roteiro.pendente.erase(0, n);
      return Leitura::tecla;
    }
    // A decoder that never gives up a key's start swallows what follows.
    if (!chegaRajada(0) && !chegaRajada(-1)) return Leitura::sumiu;
  }
}

// A keyboard once gone stays gone. A program that goes on asking it for
// keys spins where a person would see it hang: the test fails at once
// instead of waiting for its deadline.
constexpr int kPedidosSemTeclado = 1000;

}  // namespace

Leitura leTecla(Tecla& tecla, int esperaMs) {
  const Leitura n = leDoRoteiro(tecla, esperaMs);
  if (n == Leitura::sumiu && ++roteiro.pedidosSemTeclado > kPedidosSemTeclado) {
    throw std::runtime_error("keys asked of a keyboard that is gone, " +
                             std::to_string(kPedidosSemTeclado) + " times");
  }
  return n;
}

bool tecladoUtf8() { return roteiro.utf8; }
}  // namespace console
