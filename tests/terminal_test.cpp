// The built program on a real pseudo-terminal: keys, echo, type-ahead, and
// the terminal settings it leaves behind.
#include "terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

namespace {

const std::string kPrograma = ROMANOS_EXE;

Terminal romanos(const char* locale = "C", bool comoTarefa = false) {
  return Terminal({kPrograma}, {std::string("LC_ALL=") + locale}, comoTarefa);
}

const std::string kPergunta = "Deseja continuar: s ou n (S ou N)?: ";
const std::string kMenu = "\r\nDigite a operacao que deseja executar\r\n";
const std::string kInvalida = "Opcao Invalida\r\n";
const std::string kPausa = "Pressione qualquer tecla para continuar. . . ";

// Answers the prompts up to the continue question, with the key mode on.
void chegaAPergunta(Terminal& t, const std::string& linha = "1 X V\n") {
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita(linha);
  ASSERT_TRUE(t.espera(kPergunta));
  ASSERT_TRUE(t.esperaModoTecla(true));
}

TEST(Terminal, TeclaTomadaDeImediatoSemEco) {
  Terminal t = romanos();
  chegaAPergunta(t);
  const termios modo = t.modo();
  EXPECT_EQ(modo.c_lflag & (ICANON | ECHO), 0u);
  const std::size_t depois = t.tela().size();
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  // No echo of the s: the question is followed by the line ends alone.
  EXPECT_EQ(t.tela().substr(depois, 6 + kMenu.size()), "\r\n\r\n\r\n" + kMenu);
  ASSERT_TRUE(t.espera("Opcao: ", depois));
  t.digita("2 X I\n");
  ASSERT_TRUE(t.espera("O resultado e:  IX\r\n", depois));
}

TEST(Terminal, LinhaAdiantadaNaoRespondeAPergunta) {
  Terminal t = romanos();
  ASSERT_TRUE(t.espera("Opcao: "));
  // Two cycles typed at once: the second line waits in the stream.
  t.digita("1 I I\n2 X I\n");
  ASSERT_TRUE(t.espera(kPergunta));
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.digita("s");
  ASSERT_TRUE(t.espera("O resultado e:  IX\r\n"));
  ASSERT_TRUE(t.espera(kPergunta, t.tela().find("IX")));
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 0u) << t.tela();
}

struct TeclaDeVariosBytes {
  const char* nome;
  const char* bytes;
  const char* locale;
};

void PrintTo(const TeclaDeVariosBytes& caso, std::ostream* os) {
  *os << caso.nome;
}

class TeclaComposta : public testing::TestWithParam<TeclaDeVariosBytes> {};

TEST_P(TeclaComposta, ContaComoUmaTecla) {
  Terminal t = romanos(GetParam().locale);
  chegaAPergunta(t);
  t.digita(GetParam().bytes);
  ASSERT_TRUE(t.espera(kInvalida + kPergunta));
  ASSERT_TRUE(t.esperaModoTecla(true));
  const std::size_t depois = t.tela().size();
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 1u) << t.tela();
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TeclaComposta,
    testing::Values(TeclaDeVariosBytes{"seta", "\x1b[A", "C"},
                    TeclaDeVariosBytes{"f5", "\x1b[15~", "C"},
                    TeclaDeVariosBytes{"f1", "\x1bOP", "C"},
                    TeclaDeVariosBytes{"alt_s", "\x1bs", "C"},
                    TeclaDeVariosBytes{"cedilha_utf8", "\xc3\xa7", "C.UTF-8"}),
    [](const testing::TestParamInfo<TeclaDeVariosBytes>& info) {
      return std::string(info.param.nome);
    });

TEST(Terminal, PausaEsperaUmaTecla) {
  Terminal t = romanos();
  chegaAPergunta(t);
  t.digita("n");
  ASSERT_TRUE(t.espera("\r\n Fim \r\n" + kPausa));
  ASSERT_TRUE(t.esperaModoTecla(true));
  EXPECT_EQ(t.esperaFim(300), -1) << "the pause did not wait for a key";
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_EQ(t.tela().substr(t.tela().size() - kPausa.size() - 2),
            kPausa + "\r\n");
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

struct Rajada {
  const char* nome;
  const char* teclas;
  std::string depois;  // what the screen shows after the burst
};

void PrintTo(const Rajada& caso, std::ostream* os) { *os << caso.nome; }

class TeclasNumaRajada : public testing::TestWithParam<Rajada> {};

// Bytes that arrive with the key go to whoever reads next, as they would
// on a console: never lost, never turned into a line of their own.
TEST_P(TeclasNumaRajada, VaoParaQuemLeASeguir) {
  Terminal t = romanos();
  chegaAPergunta(t);
  const std::size_t depois = t.tela().size();
  t.digita(GetParam().teclas);
  ASSERT_TRUE(t.espera(GetParam().depois, depois)) << t.tela().substr(depois);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TeclasNumaRajada,
    testing::Values(
        Rajada{"outra_pergunta", "qs",
               "Opcao Invalida\r\nDeseja continuar: s ou n (S ou N)?: "
               "\r\n\r\n\r\n\r\nDigite"},
        Rajada{"proximo_ciclo", "s3 II V\n", "O resultado e:  X\r\n"},
        Rajada{"pausa", "nx", "\r\n Fim \r\n" + kPausa + "\r\n"}),
    [](const testing::TestParamInfo<Rajada>& info) {
      return std::string(info.param.nome);
    });

TEST(Terminal, SuspensaoDevolveOTerminalERetomaATecla) {
  Terminal t = romanos("C", true);
  chegaAPergunta(t);
  t.digita("\x1a");
  ASSERT_TRUE(t.espera("[parado]\r\n"));
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
  const std::size_t depois = t.tela().size();
  t.digita("fg\n");
  ASSERT_TRUE(t.esperaModoTecla(true));
  EXPECT_EQ(t.modo().c_lflag & (ICANON | ECHO), 0u);
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  // The shell's line echoed, then no s: the key mode came back with no echo.
  EXPECT_EQ(t.tela().substr(depois, 10 + kMenu.size()),
            "fg\r\n\r\n\r\n\r\n" + kMenu);
  t.digita("1 I I\n");
  ASSERT_TRUE(t.espera(kPergunta, depois));
  t.digita("nx");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

struct Codificacao {
  const char* locale;
  const char* naoExiste;
};

void PrintTo(const Codificacao& caso, std::ostream* os) { *os << caso.locale; }

class MensagemDeZero : public testing::TestWithParam<Codificacao> {};

TEST_P(MensagemDeZero, MostraOATilDoTerminal) {
  Terminal t = romanos(GetParam().locale);
  chegaAPergunta(t, "2 X X\n");
  EXPECT_NE(t.tela().find(std::string("Resultado ZERO. ") +
                          GetParam().naoExiste + " existe nos romanos!\r\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminal, MensagemDeZero,
                         testing::Values(Codificacao{"C.UTF-8", "N\xc3\xa3o"},
                                         Codificacao{"C", "N\xe3o"}));

struct Saida {
  const char* nome;
  const char* teclas;  // typed at the question; empty: the signal is sent
  int sinal;
  int status;
};

void PrintTo(const Saida& caso, std::ostream* os) { *os << caso.nome; }

class TerminalDeixadoComoEstava : public testing::TestWithParam<Saida> {};

TEST_P(TerminalDeixadoComoEstava, NaSaida) {
  Terminal t = romanos();
  chegaAPergunta(t);
  ASSERT_FALSE(mesmoModo(t.modo(), t.original()));
  if (*GetParam().teclas != '\0') {
    t.digita(GetParam().teclas);
  } else {
    t.sinaliza(GetParam().sinal);
  }
  EXPECT_EQ(t.esperaFim(), GetParam().status);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalDeixadoComoEstava,
    testing::Values(Saida{"fim_normal", "nx", 0, 0},
                    Saida{"ctrl_c", "\x03", 0, 128 + SIGINT},
                    Saida{"ctrl_c_na_pausa", "n\x03", 0, 128 + SIGINT},
                    Saida{"ctrl_barra", "\x1c", 0, 128 + SIGQUIT},
                    Saida{"sigterm", "", SIGTERM, 128 + SIGTERM},
                    Saida{"sighup", "", SIGHUP, 128 + SIGHUP}),
    [](const testing::TestParamInfo<Saida>& info) {
      return std::string(info.param.nome);
    });

}  // namespace
