// The dialogue driven in memory: input in, exact output bytes out.
#include "dialogo/dialogo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "casos.h"
#include "sessoes.h"

namespace {

using casos::operator<<;

// Delivers the input in the pieces given, one per read, as a terminal hands
// over one line at a time, and records what was on screen at each read. An
// empty piece is a read that gives 0, as the end-of-input key does at a
// terminal, which still hands over what is typed after it.
struct Console {
  std::vector<std::string> pedacos;
  std::size_t proximo = 0;
  std::string tela;
  bool registraTela = false;
  std::vector<std::string> telaAoLer;
  int escritas = 0;
  int leituras = 0;

  Saida saida{[this](const char* texto, std::size_t tamanho) {
    tela.append(texto, tamanho);
    ++escritas;
  }};
  Entrada entrada{[this](char* destino, std::size_t capacidade) {
                    ++leituras;
                    if (registraTela) telaAoLer.push_back(tela);
                    if (proximo == pedacos.size()) return std::size_t{0};
                    std::string& pedaco = pedacos[proximo];
                    const std::size_t n = std::min(capacidade, pedaco.size());
                    pedaco.copy(destino, n);
                    pedaco.erase(0, n);
                    if (pedaco.empty()) ++proximo;
                    return n;
                  },
                  &saida};

  explicit Console(std::vector<std::string> p) : pedacos(std::move(p)) {}
};

// Keys pressed on a keyboard, apart from the input stream.
class TecladoRoteirizado final : public Teclado {
 public:
  explicit TecladoRoteirizado(std::string teclas)
      : teclas_(std::move(teclas)) {}
  int leTecla(const Pedido&) override {
    if (proxima_ == teclas_.size()) return semTecla;
    return static_cast<unsigned char>(teclas_[proxima_++]);
  }
  bool temPessoa() const override { return true; }
  std::size_t lidas() const { return proxima_; }

 private:
  std::string teclas_;
  std::size_t proxima_ = 0;
};

class SessaoSemTeclado : public testing::TestWithParam<Sessao> {};

TEST_P(SessaoSemTeclado, EscreveExatamenteOTexto) {
  Console console({GetParam().entrada});
  TecladoDaEntrada teclado(console.entrada);
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  EXPECT_EQ(console.tela, GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Dialogo, SessaoSemTeclado,
                         testing::ValuesIn(sessoes()), casos::PeloNome());

std::string telaSemTeclado(const std::string& entrada) {
  Console console({entrada});
  TecladoDaEntrada teclado(console.entrada);
  executaDialogo(console.entrada, console.saida, teclado);
  return console.tela;
}

// A calculation as the dialogue told of it, its texts copied: the pointers
// it gives last only as long as the call.
struct Contado {
  std::int32_t operation;
  std::string firstNumeral;
  std::string secondNumeral;
  std::int32_t firstValue;
  std::int32_t secondValue;
  // Empty for a division by zero, which has no arithmetic.
  std::optional<std::int32_t> result;
  std::string resultNumeral;
  std::optional<std::string> recusa;

  bool operator==(const Contado& o) const {
    return operation == o.operation && firstNumeral == o.firstNumeral &&
           secondNumeral == o.secondNumeral && firstValue == o.firstValue &&
           secondValue == o.secondValue && result == o.result &&
           resultNumeral == o.resultNumeral && recusa == o.recusa;
  }
};

void PrintTo(const Contado& c, std::ostream* os) {
  *os << "{" << c.operation << ", \"" << c.firstNumeral << "\" " << c.firstValue
      << ", \"" << c.secondNumeral << "\" " << c.secondValue << ", ";
  if (c.result) {
    *os << *c.result;
  } else {
    *os << "sem conta";
  }
  *os << ", \"" << c.resultNumeral << "\"";
  if (c.recusa) *os << ", recusa " << testing::PrintToString(*c.recusa);
  *os << "}";
}

Contado comNumeral(std::int32_t operation, const char* first,
                   std::int32_t firstValue, const char* second,
                   std::int32_t secondValue, std::int32_t result,
                   const char* numeral) {
  return {operation,   first,  second,  firstValue,
          secondValue, result, numeral, std::nullopt};
}

Contado recusado(std::int32_t operation, const char* first,
                 std::int32_t firstValue, const char* second,
                 std::int32_t secondValue, std::optional<std::int32_t> result,
                 const std::string& dito) {
  return {operation, first, second, firstValue, secondValue, result, "", dito};
}

struct CasoDeCalculo {
  const char* nome;
  std::string entrada;
  std::vector<Contado> calculos;
};

std::vector<CasoDeCalculo> casosDeCalculo() {
  using namespace texto;
  return {
      {"soma", "1 XIV VI n", {comNumeral(1, "XIV", 14, "VI", 6, 20, "XX")}},
      {"subtracao", "2 XX IX n", {comNumeral(2, "XX", 20, "IX", 9, 11, "XI")}},
      {"multiplicacao",
       "3 XII XII n",
       {comNumeral(3, "XII", 12, "XII", 12, 144, "CXLIV")}},
      {"divisao_sem_o_resto",
       "4 X III n",
       {comNumeral(4, "X", 10, "III", 3, 3, "III")}},
      {"maior_resultado",
       "1 MMMCMXCVIII I n",
       {comNumeral(1, "MMMCMXCVIII", 3998, "I", 1, 3999, "MMMCMXCIX")}},
      // The words as typed, whatever they count.
      {"letras_que_valem_zero",
       "1 Xq \xE3V n",
       {comNumeral(1, "Xq", 10, "\xE3V", 5, 15, "XV")}},
      {"zero", "2 X X n", {recusado(2, "X", 10, "X", 10, 0, zero)}},
      {"quociente_zero", "4 II X n", {recusado(4, "II", 2, "X", 10, 0, zero)}},
      {"negativo", "2 I X n", {recusado(2, "I", 1, "X", 10, -9, negativo)}},
      {"grande_demais",
       "3 MMM MMM n",
       {recusado(3, "MMM", 3000, "MMM", 3000, 9000000, grande)}},
      {"divisao_por_zero",
       "4 X A n",
       {recusado(4, "X", 10, "A", 0, std::nullopt, divisaoPorZero)}},
      // Entries refused before any arithmetic are no calculation, nor is
      // one the input ends in the middle of.
      {"so_as_contas_feitas_cada_uma_uma_vez",
       "5 1 Xi 1 XXXXXXXXXXXXXXX 1 I I s 2 X X s 4 MMMCMXCIX I s 1 X",
       {comNumeral(1, "I", 1, "I", 1, 2, "II"),
        recusado(2, "X", 10, "X", 10, 0, zero),
        comNumeral(4, "MMMCMXCIX", 3999, "I", 1, 3999, "MMMCMXCIX")}},
  };
}

class Calculos : public testing::TestWithParam<CasoDeCalculo> {};

// Each calculation is told once, with what the dialogue read and worked
// out, and while the text that answers it is still to be sent on: the page
// shows it with that text, not before the text that came ahead of it.
TEST_P(Calculos, CadaUmContadoUmaVezAntesDeSairSuaResposta) {
  Console console({GetParam().entrada});
  TecladoDaEntrada teclado(console.entrada);
  std::vector<Contado> contados;
  std::vector<std::size_t> saidoAoContar;
  const AoCalcular aoCalcular = [&](const Calculo& c) {
    contados.push_back(
        {c.operation, c.firstNumeral, c.secondNumeral, c.firstValue,
         c.secondValue,
         c.temResultado ? std::optional<std::int32_t>(c.result) : std::nullopt,
         c.resultNumeral,
         c.recusa != nullptr ? std::optional<std::string>(c.recusa)
                             : std::nullopt});
    saidoAoContar.push_back(console.tela.size());
  };
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado, aoCalcular),
            0);
  EXPECT_EQ(contados, GetParam().calculos);
  // The same session with no one told writes the same bytes.
  EXPECT_EQ(console.tela, telaSemTeclado(GetParam().entrada));
  for (std::size_t i = 0; i < contados.size(); ++i) {
    const Contado& c = contados[i];
    const std::string resposta =
        c.recusa ? *c.recusa : texto::resultado(c.resultNumeral);
    EXPECT_NE(console.tela.find(resposta, saidoAoContar[i]), std::string::npos)
        << "calculation " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogo, Calculos, testing::ValuesIn(casosDeCalculo()),
                         casos::PeloNome());

class MinusculaRomana : public testing::TestWithParam<char> {};

TEST_P(MinusculaRomana, RecusadaNoPrimeiroENoSegundoNumeral) {
  using namespace texto;
  const std::string palavra = std::string("X") + GetParam() + "V";
  const std::string II = resultado("II");
  EXPECT_EQ(telaSemTeclado("1 " + palavra + " 1 I I n"),
            banner + menu + primeiro + minuscula + ciclo(II) + fim);
  EXPECT_EQ(telaSemTeclado("1 X " + palavra + " 1 I I n"),
            banner + menu + primeiro + segundo + minuscula + ciclo(II) + fim);
}

std::string nomeDaLetra(const testing::TestParamInfo<char>& caso) {
  return std::string(1, caso.param);
}

INSTANTIATE_TEST_SUITE_P(Dialogo, MinusculaRomana,
                         testing::Values('i', 'v', 'x', 'l', 'c', 'd', 'm'),
                         nomeDaLetra);

class OutraMinuscula : public testing::TestWithParam<char> {};

TEST_P(OutraMinuscula, AceitaEValeZero) {
  using namespace texto;
  const std::string letra(1, GetParam());
  EXPECT_EQ(telaSemTeclado("1 X" + letra + " " + letra + "V n"),
            banner + ciclo(resultado("XV")) + fim);
}

INSTANTIATE_TEST_SUITE_P(Dialogo, OutraMinuscula,
                         testing::ValuesIn(std::string("abefghjknopqrstuwyz")),
                         nomeDaLetra);

struct FimNaoRepetido {
  const char* nome;
  std::vector<std::string> pedacos;
  std::string saida;
};

class FimDaEntrada : public testing::TestWithParam<FimNaoRepetido> {};

// The first end of input ends the dialogue: nobody is asked to press the
// end-of-input key twice, and what a terminal would give after it is never
// read.
TEST_P(FimDaEntrada, ValeNaPrimeiraVez) {
  Console console(GetParam().pedacos);
  TecladoDaEntrada teclado(console.entrada);
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  EXPECT_EQ(console.tela, GetParam().saida);
  EXPECT_EQ(console.leituras, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogo, FimDaEntrada,
    testing::Values(
        FimNaoRepetido{
            "no_primeiro_numeral",
            {"1", "", "X V n\n"},
            texto::banner + texto::menu + texto::primeiro + texto::fim},
        FimNaoRepetido{"no_segundo_numeral",
                       {"1 X", "", "V n\n"},
                       texto::banner + texto::menu + texto::primeiro +
                           texto::segundo + texto::fim},
        FimNaoRepetido{
            "na_tecla",
            {"1 X V", "", "s 1 I I n\n"},
            texto::banner + texto::ciclo(texto::resultado("XV")) + texto::fim}),
    casos::PeloNome());

TEST(Dialogo, TeclaVemDoTecladoENaoDaLinhaAdiantada) {
  using namespace texto;
  // The second cycle's entries were typed ahead; the keyboard answers.
  Console console({"1 X V\n2 X I\n"});
  TecladoRoteirizado teclado("snx");
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  EXPECT_EQ(console.tela, banner + ciclo(resultado("XV")) + novoCiclo +
                              ciclo(resultado("IX")) + fim + pausa + "\n");
  EXPECT_EQ(teclado.lidas(), 3u);
}

TEST(Dialogo, PausaEsperaUmaTeclaDepoisDaDespedida) {
  using namespace texto;
  Console console({"1 I I\n"});
  TecladoRoteirizado teclado("?N");
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  // The pause found no key: the request was shown, the line end still comes.
  EXPECT_EQ(console.tela, banner + ciclo(resultado("II")) + opcaoInvalida +
                              pergunta + fim + pausa + "\n");
}

TEST(Dialogo, TecladoQueSomeTerminaSemPausa) {
  using namespace texto;
  Console console({"1 I I\n"});
  TecladoRoteirizado teclado("");
  EXPECT_EQ(executaDialogo(console.entrada, console.saida, teclado), 0);
  EXPECT_EQ(console.tela, banner + ciclo(resultado("II")) + fim);
}

TEST(Dialogo, CadaPedidoEstaNaTelaAntesDeEsperar) {
  using namespace texto;
  Console console({"7\n", "1\n", "XIV\n", "VI\n", "q\n", "n\n"});
  console.registraTela = true;
  TecladoDaEntrada teclado(console.entrada);
  executaDialogo(console.entrada, console.saida, teclado);
  const std::vector<std::string> esperado = {
      banner + menu,
      banner + menu + opcaoInvalida + menu,
      banner + menu + opcaoInvalida + menu + primeiro,
      banner + menu + opcaoInvalida + menu + primeiro + segundo,
      banner + menu + opcaoInvalida + ciclo(resultado("XX")),
      banner + menu + opcaoInvalida + ciclo(resultado("XX")) + opcaoInvalida +
          pergunta,
  };
  EXPECT_EQ(console.telaAoLer, esperado);
}

TEST(Dialogo, UmaEscritaPorEsperaNoMaximo) {
  // A terminal hands over one line per read: the dialogue may then write
  // once per prompt, four times a cycle, but no more.
  std::vector<std::string> linhas;
  constexpr int kCiclos = 1000;
  for (int i = 0; i < kCiclos; ++i) {
    linhas.insert(linhas.end(), {"1\n", "MMMDCCCLXXXVII\n", "I\n", "s\n"});
  }
  Console console(linhas);
  TecladoDaEntrada teclado(console.entrada);
  executaDialogo(console.entrada, console.saida, teclado);
  // The last two: the menu before the input ends, and the farewell.
  EXPECT_LE(console.escritas, 4 * kCiclos + 2);
  EXPECT_GE(console.escritas, 4 * kCiclos);
}

TEST(Dialogo, EntradaDeUmaVezSaiEmPoucasEscritas) {
  std::string tudo;
  for (int i = 0; i < 1000; ++i) tudo += "3 XII XII s\n";
  Console console({tudo});
  TecladoDaEntrada teclado(console.entrada);
  executaDialogo(console.entrada, console.saida, teclado);
  // The output is flushed only when the buffer fills or input would wait.
  const std::size_t cheias = console.tela.size() / 4096;
  EXPECT_LE(console.escritas, static_cast<int>(cheias + 3));
}

}  // namespace
