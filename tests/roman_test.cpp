// The reader and the writer of numerals.
#include "roman/roman.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Leitura {
  const char* texto;
  int valor;
};

void PrintTo(const Leitura& caso, std::ostream* os) { *os << caso.texto; }

class LeituraDeNumeral : public testing::TestWithParam<Leitura> {};

TEST_P(LeituraDeNumeral, DaOValor) {
  std::string texto = GetParam().texto;
  EXPECT_EQ(converteRomanDecimal(texto.data()), GetParam().valor) << texto;
}

INSTANTIATE_TEST_SUITE_P(
    Leitor, LeituraDeNumeral,
    testing::Values(
        Leitura{"", 0}, Leitura{"M", 1000}, Leitura{"A", 0}, Leitura{"0", 0},
        Leitura{"XIV", 14}, Leitura{"VI", 6}, Leitura{"MCMXCIV", 1994},
        Leitura{"MMMDCCCLXXXVIII", 3888},
        // Any smaller letter before a larger one subtracts.
        Leitura{"IC", 99}, Leitura{"IM", 999}, Leitura{"VX", 5},
        Leitura{"MIM", 1999},
        // Pairs never overlap: the scan resumes behind both letters.
        Leitura{"IXC", 109}, Leitura{"IIX", 10}, Leitura{"IIII", 4},
        Leitura{"VV", 10},
        // A zero-valued byte stands between its neighbours.
        Leitura{"XA", 10}, Leitura{"AX", 10}, Leitura{"IAX", 11},
        Leitura{"ABC", 100}, Leitura{"XIAV", 16}, Leitura{"xiv", 0},
        // A pair led by a zero-valued byte consumes its letter, so the letter
        // after the pair stands alone and does not pair with it.
        Leitura{"AIX", 11}, Leitura{"AIV", 6}, Leitura{"0XC", 110},
        Leitura{" IM", 1001}, Leitura{"XAIX", 21},
        Leitura{"MMMMMMMMMMMMMM", 14000}, Leitura{"\xC9I\xFFV", 6}));

TEST(Leitor, NaoLeAlemDoTerminador) {
  // A pair may not reach past the terminator to the V behind it.
  char texto[] = {'I', '\0', 'V'};
  EXPECT_EQ(converteRomanDecimal(texto), 1);
}

TEST(Leitor, ValorDeCadaByte) {
  const std::string letras = "IVXLCDM";
  const int valores[] = {1, 5, 10, 50, 100, 500, 1000};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const std::size_t pos = letras.find(c);
    const int esperado =
        byte != 0 && pos != std::string::npos ? valores[pos] : 0;
    EXPECT_EQ(retornaValor(c), esperado) << "byte " << byte;
  }
}

struct Escrita {
  int valor;
  const char* texto;
};

void PrintTo(const Escrita& caso, std::ostream* os) { *os << caso.valor; }

class EscritaDeNumeral : public testing::TestWithParam<Escrita> {};

TEST_P(EscritaDeNumeral, EscreveOTextoInteiro) {
  char numeral[tamanhoNumeralEscrito];
  std::memset(numeral, '#', sizeof numeral);
  convertDecimalRoman(GetParam().valor, numeral);
  EXPECT_STREQ(numeral, GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(
    Escritor, EscritaDeNumeral,
    testing::Values(Escrita{1, " I"}, Escrita{3, " III"}, Escrita{20, " XX"},
                    Escrita{144, " CXLIV"}, Escrita{1994, " MCMXCIV"},
                    Escrita{3999, " MMMCMXCIX"},
                    Escrita{3888, " MMMDCCCLXXXVIII"},
                    Escrita{2888, " MMDCCCLXXXVIII"},
                    Escrita{1888, " MDCCCLXXXVIII"},
                    // Places holding a zero are skipped.
                    Escrita{3000, " MMM"}, Escrita{1009, " MIX"},
                    Escrita{500, " D"}, Escrita{90, " XC"},
                    // No numeral exists: never a partial, wrong one.
                    Escrita{0, " "}, Escrita{-1, " "}, Escrita{-3999, " "},
                    Escrita{4000, " "}, Escrita{4321, " "},
                    Escrita{2147483647, " "}, Escrita{-2147483647 - 1, " "}));

TEST(Escritor, NuncaPassaDoTamanhoDoNumeral) {
  char numeral[tamanhoNumeralEscrito + 8];
  for (int valor = -10; valor <= 4010; ++valor) {
    std::memset(numeral, '#', sizeof numeral);
    convertDecimalRoman(valor, numeral);
    for (std::size_t i = tamanhoNumeralEscrito; i < sizeof numeral; ++i) {
      ASSERT_EQ(numeral[i], '#') << valor;
    }
  }
}

// Written another way than the writer's place tables: the largest value that
// still fits is taken away, again and again.
std::string numeralPorSubtracao(int valor) {
  static const struct {
    int valor;
    const char* letras;
  } kPassos[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                 {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                 {5, "V"},    {4, "IV"},   {1, "I"}};
  std::string numeral = " ";
  for (const auto& passo : kPassos) {
    for (; valor >= passo.valor; valor -= passo.valor) numeral += passo.letras;
  }
  return numeral;
}

// The round trip below cannot see a wrong but readable entry (CCCC for CD
// reads back as 400): the text itself must be the shortest numeral.
TEST(Escritor, TextoDe1A3999ComoOutroEscritor) {
  char numeral[tamanhoNumeralEscrito];
  for (int valor = 1; valor <= 3999; ++valor) {
    convertDecimalRoman(valor, numeral);
    ASSERT_EQ(numeral, numeralPorSubtracao(valor)) << valor;
  }
}

TEST(Escritor, IdaEVoltaDe1A3999) {
  char numeral[tamanhoNumeralEscrito];
  for (int valor = 1; valor <= 3999; ++valor) {
    convertDecimalRoman(valor, numeral);
    ASSERT_EQ(numeral[0], ' ');
    ASSERT_EQ(converteRomanDecimal(numeral + 1), valor) << numeral;
  }
}

}  // namespace
