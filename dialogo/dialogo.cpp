// The calculator's dialogue: menu, entries, arithmetic, result, continue.
#include "dialogo/dialogo.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "roman/roman.h"

namespace {

constexpr char kBanner[] =
    "------ Operacoes Basicas com Numeros Romanos ------\n";
constexpr char kMenu[] =
    "\nDigite a operacao que deseja executar\n"
    "1 - Adicao\n"
    "2 - Subtracao\n"
    "3 - Multiplicacao\n"
    "4 - Divisao\n"
    "Opcao: ";
constexpr char kOpcaoInvalida[] = "Opcao Invalida\n";
constexpr char kPrimeiroNumeral[] =
    "Digite o primeiro numero romano (em maiusculo): ";
constexpr char kSegundoNumeral[] =
    "Digite o segundo numero romano (em maiusculo): ";
constexpr char kSoMaiusculas[] = "\nInvalido! Digite apenas em maiusculo\n";
// The a with tilde is 0xE3 (Latin-1); the console layer recodes it where
// the display expects something else.
constexpr char kResultadoZero[] =
    "Resultado ZERO. N\xE3o existe nos romanos!\n";
constexpr char kResultadoNegativo[] =
    "Resultado negativo. Nao existe nos romanos!\n";
// Around the largest numeral, as roman/ has it.
constexpr char kResultadoGrande[] = "Resultado maior que ";
constexpr char kResultadoGrandeFim[] = ". Nao existe nos romanos!\n";
constexpr char kDivisaoPorZero[] = "Divisao por ZERO. Impossivel dividir!\n";
constexpr char kResultado[] = "\n O resultado e: ";
constexpr char kPergunta[] = "Deseja continuar: s ou n (S ou N)?: ";
constexpr char kNovoCiclo[] = "\n\n\n";
constexpr char kFim[] = "\n Fim \n";
constexpr char kPausa[] = "Pressione qualquer tecla para continuar. . . ";

constexpr std::size_t kMaximoDeLetras = 14;

// A text made at compile time, with its terminating null.
template <std::size_t N>
struct Texto {
  char bytes[N];
};

constexpr std::size_t digitosDe(std::size_t n) {
  return n < 10 ? 1 : 1 + digitosDe(n / 10);
}

// The refusal of a numeral too long says the limit the reading holds it
// to, in its digits, between the words around it.
template <std::size_t NAntes, std::size_t NDepois>
constexpr Texto<NAntes - 1 + digitosDe(kMaximoDeLetras) + NDepois> comOMaximo(
    const char (&antes)[NAntes], const char (&depois)[NDepois]) {
  Texto<NAntes - 1 + digitosDe(kMaximoDeLetras) + NDepois> t{};
  std::size_t i = 0;
  for (std::size_t j = 0; j + 1 < NAntes; ++j) t.bytes[i++] = antes[j];
  std::size_t n = kMaximoDeLetras;
  for (std::size_t d = digitosDe(kMaximoDeLetras); d > 0; --d) {
    t.bytes[i + d - 1] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  i += digitosDe(kMaximoDeLetras);
  for (std::size_t j = 0; j < NDepois; ++j) t.bytes[i++] = depois[j];
  return t;
}

constexpr auto kLongoDemais =
    comOMaximo("\nInvalido! Digite no maximo ", " caracteres\n");
// The keys that answer the question with "stop" and with "go on"; the
// pause takes any.
constexpr Teclado::Pedido kPedidoDaPergunta{Teclado::Para::pergunta, "Ss",
                                            "Nn"};
constexpr Teclado::Pedido kPedidoDaPausa{Teclado::Para::pausa, "", ""};

enum class Lido { sim, invalido, fim };

int pulaBrancos(Entrada& entrada) {
  int c = entrada.espia();
  while (c != Entrada::fim && ehBranco(c)) {
    entrada.pega();
    c = entrada.espia();
  }
  return c;
}

void descartaPalavra(Entrada& entrada) {
  int c = entrada.espia();
  while (c != Entrada::fim && !ehBranco(c)) {
    entrada.pega();
    c = entrada.espia();
  }
}

int valorDoDigito(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 16;
}

// Reads an integer the way "%i" does: optional sign, base from the 0x or 0
// prefix, and the byte that ends it stays in the input. A number that does
// not fit in 32 bits is consumed whole and refused rather than wrapped.
Lido leInteiro(Entrada& entrada, std::int32_t& valor) {
  int c = pulaBrancos(entrada);
  if (c == Entrada::fim) return Lido::fim;
  const bool negativo = c == '-';
  if (c == '+' || c == '-') {
    entrada.pega();
    c = entrada.espia();
  }
  int base = 10;
  bool temDigito = false;
  if (c == '0') {
    entrada.pega();
    temDigito = true;
    base = 8;
    c = entrada.espia();
    if (c == 'x' || c == 'X') {
      entrada.pega();
      base = 16;
    }
  }
  const std::int64_t limite = negativo ? INT64_C(2147483648) : INT32_MAX;
  std::int64_t acumulado = 0;
  bool excede = false;
  for (c = entrada.espia(); c != Entrada::fim && valorDoDigito(c) < base;
       c = entrada.espia()) {
    entrada.pega();
    temDigito = true;
    acumulado = acumulado * base + valorDoDigito(c);
    if (acumulado > limite) {
      excede = true;
      acumulado = limite;
    }
  }
  if (!temDigito) {
    descartaPalavra(entrada);
    return Lido::invalido;
  }
  if (excede) return Lido::invalido;
  valor = static_cast<std::int32_t>(negativo ? -acumulado : acumulado);
  return Lido::sim;
}

// Reads the next word the way "%s" does, but never past the holder: a word
// too long for it is consumed whole and refused.
Lido leNumeral(Entrada& entrada, char (&numeral)[kMaximoDeLetras + 1]) {
  int c = pulaBrancos(entrada);
  if (c == Entrada::fim) return Lido::fim;
  std::size_t tamanho = 0;
  for (; c != Entrada::fim && !ehBranco(c); c = entrada.espia()) {
    entrada.pega();
    if (tamanho < kMaximoDeLetras) numeral[tamanho] = static_cast<char>(c);
    ++tamanho;
  }
  if (tamanho > kMaximoDeLetras) {
    numeral[0] = '\0';
    return Lido::invalido;
  }
  numeral[tamanho] = '\0';
  return Lido::sim;
}

// Only these seven are refused; other lower-case letters count 0.
bool temRomanoMinusculo(const char* numeral) {
  for (const char* letra = "ivxlcdm"; *letra != '\0'; ++letra) {
    if (std::strchr(numeral, *letra) != nullptr) return true;
  }
  return false;
}

// Asks for one numeral and says why when it is refused; invalido sends the
// dialogue back to the menu.
Lido pedeNumeral(Entrada& entrada, Saida& saida, const char* pedido,
                 char (&numeral)[kMaximoDeLetras + 1]) {
  saida.escreve(pedido);
  const Lido lido = leNumeral(entrada, numeral);
  if (lido == Lido::invalido) {
    saida.escreve(kLongoDemais.bytes);
  } else if (lido == Lido::sim && temRomanoMinusculo(numeral)) {
    saida.escreve(kSoMaiusculas);
    return Lido::invalido;
  }
  return lido;
}

// Says the answer and tells aoCalcular what it was.
void mostraResultado(Saida& saida, const AoCalcular& aoCalcular,
                     std::int32_t operation, const char* firstNumeral,
                     const char* secondNumeral, std::int32_t firstValue,
                     std::int32_t secondValue,
                     char (&resultNumeral)[tamanhoNumeralEscrito]) {
  Calculo calculo;
  calculo.operation = operation;
  calculo.firstNumeral = firstNumeral;
  calculo.secondNumeral = secondNumeral;
  calculo.firstValue = firstValue;
  calculo.secondValue = secondValue;
  std::int32_t result = 0;
  switch (operation) {
    case 1:
      result = firstValue + secondValue;
      break;
    case 2:
      result = firstValue - secondValue;
      break;
    case 3:
      result = firstValue * secondValue;
      break;
    case 4:
      if (secondValue != 0) result = firstValue / secondValue;
      break;
  }
  // Long enough for the largest refusal, with maiorNumeral in it.
  char recusa[sizeof kResultadoGrande + 12 + sizeof kResultadoGrandeFim];
  if (operation == 4 && secondValue == 0) {
    calculo.recusa = kDivisaoPorZero;
  } else {
    calculo.temResultado = true;
    calculo.result = result;
    if (result == 0) {
      calculo.recusa = kResultadoZero;
    } else if (result < 0) {
      calculo.recusa = kResultadoNegativo;
    } else if (result > maiorNumeral) {
      std::snprintf(recusa, sizeof recusa, "%s%d%s", kResultadoGrande,
                    maiorNumeral, kResultadoGrandeFim);
      calculo.recusa = recusa;
    }
  }
  if (calculo.recusa != nullptr) {
    saida.escreve(calculo.recusa);
  } else {
    convertDecimalRoman(result, resultNumeral);
    saida.escreve(kResultado);
    saida.escreve(resultNumeral);
    saida.escreve("\n");
    // The writer's blank is the line's, not the numeral's.
    calculo.resultNumeral = resultNumeral + 1;
  }
  if (aoCalcular) aoCalcular(calculo);
}

enum class Resposta { continua, encerra, semTecla };

Resposta perguntaSeContinua(Saida& saida, Teclado& teclado) {
  bool answered = false;
  while (!answered) {
    saida.escreve(kPergunta);
    const int key = teclado.leTecla(kPedidoDaPergunta);
    if (key == Teclado::semTecla) return Resposta::semTecla;
    if (kPedidoDaPergunta.encerraCom(key)) return Resposta::encerra;
    if (kPedidoDaPergunta.continuaCom(key)) {
      answered = true;
    } else {
      saida.escreve(kOpcaoInvalida);
    }
  }
  return Resposta::continua;
}

// The input ran out: there is nobody left to answer, so no pause either.
int terminaSemEntrada(Saida& saida) {
  saida.escreve(kFim);
  saida.descarrega();
  return 0;
}

int despede(Saida& saida, Teclado& teclado) {
  saida.escreve(kFim);
  if (teclado.temPessoa()) {
    saida.escreve(kPausa);
    saida.descarrega();
    teclado.leTecla(kPedidoDaPausa);
    saida.escreve("\n");
  }
  saida.descarrega();
  return 0;
}

}  // namespace

// The buffers are written before they are read; clearing them would only
// cost time.
// cppcheck-suppress uninitMemberVar
Saida::Saida(Destino destino) : destino_(std::move(destino)) {}

void Saida::escreve(const char* texto) { escreve(texto, std::strlen(texto)); }

void Saida::escreve(const char* texto, std::size_t tamanho) {
  while (tamanho > 0) {
    if (usado_ == sizeof buffer_) descarrega();
    const std::size_t cabe = sizeof buffer_ - usado_;
    const std::size_t parte = tamanho < cabe ? tamanho : cabe;
    std::memcpy(buffer_ + usado_, texto, parte);
    usado_ += parte;
    texto += parte;
    tamanho -= parte;
  }
}

void Saida::descarrega() {
  if (usado_ == 0) return;
  destino_(buffer_, usado_);
  usado_ = 0;
}

// cppcheck-suppress uninitMemberVar
Entrada::Entrada(Fonte fonte, Saida* amarrada)
    : fonte_(std::move(fonte)), amarrada_(amarrada) {}

int Entrada::espia() {
  if (inicio_ == final_ && !enche()) return fim;
  return static_cast<unsigned char>(buffer_[inicio_]);
}

int Entrada::pega() {
  const int c = espia();
  if (c != fim) ++inicio_;
  return c;
}

bool Entrada::enche() {
  if (esgotada_) return false;
  if (amarrada_ != nullptr) amarrada_->descarrega();
  inicio_ = 0;
  final_ = fonte_(buffer_, sizeof buffer_);
  // Sticky, as in stdio: a terminal's end-of-file key is not asked twice.
  if (final_ == 0) esgotada_ = true;
  return final_ > 0;
}

namespace {

bool umaDe(const char* teclas, int key) {
  return key > 0 && key <= 0xFF && std::strchr(teclas, key) != nullptr;
}

}  // namespace

bool Teclado::Pedido::continuaCom(int key) const {
  return umaDe(continua, key);
}

bool Teclado::Pedido::encerraCom(int key) const { return umaDe(encerra, key); }

bool ehBranco(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

int TecladoDaEntrada::leTecla(const Pedido&) {
  if (pulaBrancos(entrada_) == Entrada::fim) return semTecla;
  return entrada_.pega();
}

int executaDialogo(Entrada& entrada, Saida& saida, Teclado& teclado,
                   const AoCalcular& aoCalcular) {
  char firstNumeral[kMaximoDeLetras + 1] = "";
  char secondNumeral[kMaximoDeLetras + 1] = "";
  char resultNumeral[tamanhoNumeralEscrito] = "";
  std::int32_t operation = 0;

  saida.escreve(kBanner);
  for (;;) {
    saida.escreve(kMenu);
    const Lido opcao = leInteiro(entrada, operation);
    if (opcao == Lido::fim) return terminaSemEntrada(saida);
    if (opcao == Lido::invalido || operation < 1 || operation > 4) {
      saida.escreve(kOpcaoInvalida);
      continue;
    }

    Lido lido = pedeNumeral(entrada, saida, kPrimeiroNumeral, firstNumeral);
    if (lido == Lido::fim) return terminaSemEntrada(saida);
    if (lido == Lido::invalido) continue;
    lido = pedeNumeral(entrada, saida, kSegundoNumeral, secondNumeral);
    if (lido == Lido::fim) return terminaSemEntrada(saida);
    if (lido == Lido::invalido) continue;

    const std::int32_t firstValue = converteRomanDecimal(firstNumeral);
    const std::int32_t secondValue = converteRomanDecimal(secondNumeral);
    mostraResultado(saida, aoCalcular, operation, firstNumeral, secondNumeral,
                    firstValue, secondValue, resultNumeral);

    switch (perguntaSeContinua(saida, teclado)) {
      case Resposta::semTecla:
        return terminaSemEntrada(saida);
      case Resposta::encerra:
        return despede(saida, teclado);
      case Resposta::continua:
        saida.escreve(kNovoCiclo);
        break;
    }
  }
}
