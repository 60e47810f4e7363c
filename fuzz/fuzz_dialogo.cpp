// The whole dialogue in memory on arbitrary bytes, keys from the same input.
// A model written apart from the dialogue, on the C library's own number
// parsing and a greedy numeral writer, predicts every byte of the output;
// the dialogue must match it exactly and always reach the end.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogo/dialogo.h"
#include "tests/textos.h"

namespace {

class Modelo {
 public:
  explicit Modelo(const std::string& entrada) : in_(entrada) {}

  // Each cycle writes the menu, reads an option and two numerals, shows the result and asks
  // whether to go on; whichever read meets the end of the input returns what was written so far
  // with texto::fim appended.
  std::string roda() {
    out_ = texto::banner;
    for (;;) {
      out_ += texto::menu;
      long long opcao = 0;
      const int lida = leOpcao(opcao);
      if (lida < 0) return out_ + texto::fim;
      // No number, one beyond 32 bits, or one outside 1 to 4 writes opcaoInvalida and goes back to
      // the menu: "7" is read as 7, which is above 4, so it is refused.
      if (lida == 0 || opcao < 1 || opcao > 4) {
        out_ += texto::opcaoInvalida;
        continue;
      }
      std::string primeiro, segundo;
      out_ += texto::primeiro;
      if (!lePalavra(primeiro)) return out_ + texto::fim;
      // A refused numeral goes straight back to the menu, before the second is asked for.
      if (!aceita(primeiro)) continue;
      out_ += texto::segundo;
      if (!lePalavra(segundo)) return out_ + texto::fim;
      if (!aceita(segundo)) continue;
      mostra(opcao, valor(primeiro), valor(segundo));
      for (;;) {
        out_ += texto::pergunta;
        pulaBrancos();
        if (p_ == in_.size()) return out_ + texto::fim;
        // Only the first byte that is not blank is taken as the answer. For "sim", 's' continues
        // and "im" is left to be read as the next option, which holds no number and is refused.
        const char tecla = in_[p_++];
        if (tecla == 'n' || tecla == 'N') return out_ + texto::fim;
        if (tecla == 's' || tecla == 'S') break;
        out_ += texto::opcaoInvalida;
      }
      out_ += texto::novoCiclo;
    }
  }

 private:
  void pulaBrancos() {
    while (p_ < in_.size() && std::isspace(static_cast<unsigned char>(in_[p_])))
      ++p_;
  }

  // Callers skip blanks first, so the word starts at a byte that is not blank and is never empty.
  std::string palavra() {
    const std::size_t inicio = p_;
    while (p_ < in_.size() &&
           !std::isspace(static_cast<unsigned char>(in_[p_])))
      ++p_;
    return in_.substr(inicio, p_ - inicio);
  }

  // -1 at the end, 0 for no number or one beyond 32 bits, 1 for a number.
  int leOpcao(long long& opcao) {
    pulaBrancos();
    if (p_ == in_.size()) return -1;
    const std::size_t inicio = p_;
    const std::string texto = palavra();
    errno = 0;
    char* fim = nullptr;
    opcao = std::strtoll(texto.c_str(), &fim, 0);
    // Only the bytes strtoll accepted are used up. For "2abc", usados is 1 and p_ stops before
    // "abc", which is read next as a word of its own.
    std::size_t usados = static_cast<std::size_t>(fim - texto.c_str());
    // When no byte is accepted, p_ stays past the whole word, where palavra left it.
    if (usados == 0) return 0;  // the whole word is dropped
    // scanf's %i, unlike strtoll, keeps the x of a bare "0x".
    const std::size_t sinal = texto[0] == '+' || texto[0] == '-' ? 1 : 0;
    // For "0xg", strtoll accepts "0" only, so usados is 1; texto[1] is 'x', so usados becomes 2
    // and the next read starts at "g".
    if (opcao == 0 && usados == sinal + 1 && usados < texto.size() &&
        (texto[usados] == 'x' || texto[usados] == 'X')) {
      ++usados;
    }
    p_ = inicio + usados;
    if (errno == ERANGE || opcao < INT32_MIN || opcao > INT32_MAX) return 0;
    return 1;
  }

  bool lePalavra(std::string& numeral) {
    pulaBrancos();
    if (p_ == in_.size()) return false;
    numeral = palavra();
    return true;
  }

  // The length is checked before the NUL cut, so a 15-byte word is refused as long even with a NUL
  // inside it. Bytes that are no numeral letter pass here and count 0 in valor.
  bool aceita(std::string& numeral) {
    if (numeral.size() > 14) {
      out_ += texto::longo;
      return false;
    }
    // The holder is a C string: a NUL ends it.
    const std::size_t nul = numeral.find('\0');
    if (nul != std::string::npos) numeral.resize(nul);
    if (numeral.find_first_of("ivxlcdm") != std::string::npos) {
      out_ += texto::minuscula;
      return false;
    }
    return true;
  }

  static int letra(char c) {
    switch (c) {
      case 'I':
        return 1;
      case 'V':
        return 5;
      case 'X':
        return 10;
      case 'L':
        return 50;
      case 'C':
        return 100;
      case 'D':
        return 500;
      case 'M':
        return 1000;
      default:
        return 0;
    }
  }

  // A letter worth less than a known letter after it is taken with it as one pair: "IX" gives
  // 10-1=9, "IIX" gives 1+9=10, and "IZ" gives 1+0.
  static long long valor(const std::string& numeral) {
    long long soma = 0;
    for (std::size_t i = 0; i < numeral.size(); ++i) {
      const int a = letra(numeral[i]);
      const int b = i + 1 < numeral.size() ? letra(numeral[i + 1]) : 0;
      if (b != 0 && a < b) {
        soma += b - a;
        ++i;
      } else {
        soma += a;
      }
    }
    return soma;
  }

  // The largest step that fits is written each time: 1994 becomes M, CM, XC, IV.
  static std::string romano(long long n) {
    static const struct {
      int valor;
      const char* letras;
    } kPassos[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                   {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                   {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                   {1, "I"}};
    std::string texto;
    for (const auto& passo : kPassos) {
      for (; n >= passo.valor; n -= passo.valor) texto += passo.letras;
    }
    return texto;
  }

  // Division by zero writes its own text and no result. Integer division truncates, so 1/2 gives 0
  // and writes texto::zero. Only results from 1 to 3999 are written as numerals.
  void mostra(long long opcao, long long a, long long b) {
    long long r = 0;
    if (opcao == 1) r = a + b;
    if (opcao == 2) r = a - b;
    if (opcao == 3) r = a * b;
    if (opcao == 4) {
      if (b == 0) {
        out_ += texto::divisaoPorZero;
        return;
      }
      r = a / b;
    }
    if (r == 0) {
      out_ += texto::zero;
    } else if (r < 0) {
      out_ += texto::negativo;
    } else if (r > 3999) {
      out_ += texto::grande;
    } else {
      out_ += texto::resultado(romano(r));
    }
  }

  // A reference, so the Modelo must not outlive the string it was built on.
  const std::string& in_;
  std::size_t p_ = 0;
  std::string out_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados,
                                      std::size_t tamanho) {
  const std::string entrada(reinterpret_cast<const char*>(dados), tamanho);
  // Small reads put the stream's refills at every possible place.
  const std::size_t pedaco = tamanho > 0 ? 1 + dados[0] % 64 : 1;
  std::size_t lidos = 0;
  std::string tela;

  Saida saida([&](const char* texto, std::size_t n) { tela.append(texto, n); });
  Entrada fluxo(
      [&](char* destino, std::size_t capacidade) {
        // Each refill gives the least of pedaco, capacidade and what is left; once all is given,
        // it gives 0.
        std::size_t n = entrada.size() - lidos;
        if (n > pedaco) n = pedaco;
        if (n > capacidade) n = capacidade;
        std::memcpy(destino, entrada.data() + lidos, n);
        lidos += n;
        return n;
      },
      &saida);
  TecladoDaEntrada teclado(fluxo);
  if (executaDialogo(fluxo, saida, teclado) != 0) std::abort();

  // The model runs on the same bytes on its own, after the dialogue has finished.
  const std::string esperado = Modelo(entrada).roda();
  if (tela != esperado) {
    // i becomes the first byte where the two differ, and up to 200 bytes from there are printed
    // from each side.
    std::size_t i = 0;
    while (i < tela.size() && i < esperado.size() && tela[i] == esperado[i])
      ++i;
    std::fprintf(stderr,
                 "output differs from the model at byte %zu\n--- got:\n%s\n--- "
                 "model:\n%s\n",
                 i, tela.substr(i, 200).c_str(),
                 esperado.substr(i, 200).c_str());
    std::abort();
  }
  return 0;
}
