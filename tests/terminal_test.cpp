// The built program on a real pseudo-terminal: keys, echo, type-ahead, and
// the terminal settings it leaves behind.
#include "terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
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
                    TeclaDeVariosBytes{"cedilha_utf8", "\xc3\xa7", "C.UTF-8"},
                    TeclaDeVariosBytes{"emoji_utf8", "\xf0\x9f\x98\x80",
                                       "C.UTF-8"},
                    TeclaDeVariosBytes{"a_grave_latin1", "\xe0", "C"}),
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

const std::string kMenuInteiro =
    kMenu +
    "1 - Adicao\r\n2 - Subtracao\r\n3 - Multiplicacao\r\n4 - Divisao\r\n"
    "Opcao: ";
const std::string kNumerais =
    "Digite o primeiro numero romano (em maiusculo): "
    "Digite o segundo numero romano (em maiusculo): \r\n";
const std::string kNovoCiclo = "\r\n\r\n\r\n" + kMenuInteiro;

std::string resultado(const std::string& numeral) {
  return kNumerais + " O resultado e:  " + numeral + "\r\n" + kPergunta;
}

struct Rajada {
  const char* nome;
  const char* teclas;  // typed at the question, all at once
  std::string tela;    // what the screen then shows, echo in place
  const char* depois;  // typed once that is shown, if anything
  std::string telaDepois;
  bool depoisNaPergunta = false;  // at a question; otherwise at a prompt
};

void PrintTo(const Rajada& caso, std::ostream* os) { *os << caso.nome; }

class TeclasNumaRajada : public testing::TestWithParam<Rajada> {};

// Bytes that arrive with the key go to whoever reads next, a line at a
// time, and what goes to a prompt is shown there as if typed at it.
TEST_P(TeclasNumaRajada, VaoParaQuemLeASeguirEAparecemNoPedido) {
  Terminal t = romanos();
  chegaAPergunta(t);
  std::size_t depois = t.tela().size();
  t.digita(GetParam().teclas);
  ASSERT_TRUE(t.espera(GetParam().tela, depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, GetParam().tela.size()), GetParam().tela);
  if (*GetParam().depois == '\0') return;
  depois += GetParam().tela.size();
  // What comes next is typed at a question or at a prompt: only once the
  // program is waiting there, or the terminal would take it otherwise.
  ASSERT_TRUE(t.esperaModoTecla(GetParam().depoisNaPergunta));
  t.digita(GetParam().depois);
  ASSERT_TRUE(t.espera(GetParam().telaDepois, depois))
      << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, GetParam().telaDepois.size()),
            GetParam().telaDepois);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TeclasNumaRajada,
    testing::Values(
        Rajada{"outra_pergunta", "qs", kInvalida + kPergunta + kNovoCiclo, "",
               ""},
        Rajada{"proximo_ciclo", "s3 II V\n",
               kNovoCiclo + "3 II V\r\n" + resultado("X"), "", ""},
        // The rest of the line is typed later, at the terminal.
        Rajada{"digito_sem_fim_de_linha", "s1", kNovoCiclo + "1", " X V\n",
               " X V\r\n" + resultado("XV")},
        Rajada{"linha_e_a_proxima_resposta", "s1 X V\ns",
               kNovoCiclo + "1 X V\r\n" + resultado("XV") + kNovoCiclo, "", ""},
        Rajada{"apagar",
               "s3\x7f"
               "1 X V\n",
               kNovoCiclo + "3\b \b1 X V\r\n" + resultado("XV"), "", ""},
        // While a pasted line waits for the stream, the key is awaited.
        Rajada{"colagem_de_varias_linhas", "s1 I I\n2 X I\nn",
               kNovoCiclo + "1 I I\r\n" + resultado("II"), "s",
               kNovoCiclo + "2 X I\r\n" + resultado("IX") + "\r\n Fim \r\n" +
                   kPausa,
               true},
        Rajada{"pausa", "nx", "\r\n Fim \r\n" + kPausa + "\r\n", "", ""}),
    [](const testing::TestParamInfo<Rajada>& info) {
      return std::string(info.param.nome);
    });

TEST(Terminal, SemEcoNoTerminalNadaEMostrado) {
  Terminal t({"/bin/sh", "-c", "stty -echo && exec \"$0\"", kPrograma},
             {"LC_ALL=C"});
  chegaAPergunta(t);
  const std::size_t depois = t.tela().size();
  t.digita("s1 X V\n");
  const std::string esperado = kNovoCiclo + resultado("XV");
  ASSERT_TRUE(t.espera(esperado, depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, esperado.size()), esperado);
}

TEST(Terminal, TresLinhasAdiantadasRespondemTresCiclos) {
  Terminal t = romanos();
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 I I\n2 X I\n3 V V\n");
  for (const char* numeral : {"II\r\n", "IX\r\n", "XXV\r\n"}) {
    ASSERT_TRUE(t.espera(std::string("O resultado e:  ") + numeral));
    ASSERT_TRUE(t.espera(kPergunta, t.tela().rfind("O resultado")));
    ASSERT_TRUE(t.esperaModoTecla(true));
    t.digita(std::string(numeral) == "XXV\r\n" ? "n" : "s");
  }
  ASSERT_TRUE(t.espera(kPausa));
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 0u) << t.tela();
}

// Numerals from a file, keys from the terminal: what is typed is only keys.
TEST(Terminal, EntradaDeUmArquivoComTerminal) {
  char arquivo[] = "/tmp/romanos-entrada-XXXXXX";
  const int fd = mkstemp(arquivo);
  ASSERT_GE(fd, 0);
  const std::string conteudo = "1 X V\n2 X I\n";
  ASSERT_EQ(write(fd, conteudo.data(), conteudo.size()),
            static_cast<ssize_t>(conteudo.size()));
  close(fd);
  Terminal t({"/bin/sh", "-c", "exec \"$0\" < \"$1\"", kPrograma, arquivo},
             {"LC_ALL=C"});
  ASSERT_TRUE(t.espera(resultado("XV")));
  ASSERT_TRUE(t.esperaModoTecla(true));
  const std::size_t depois = t.tela().size();
  t.digita("s1 I\nn");
  std::string esperado = kNovoCiclo + resultado("IX");
  for (int i = 0; i < 4; ++i) esperado += kInvalida + kPergunta;
  esperado += "\r\n Fim \r\n" + kPausa;
  ASSERT_TRUE(t.espera(esperado, depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, esperado.size()), esperado);
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  unlink(arquivo);
}

TEST(Terminal, SinaisIgnoradosAoIniciarContinuamIgnorados) {
  Terminal t({"/bin/sh", "-c", "trap '' INT HUP && exec \"$0\"", kPrograma},
             {"LC_ALL=C"});
  chegaAPergunta(t);
  t.digita("\x03");
  t.sinaliza(SIGHUP);
  EXPECT_EQ(t.esperaFim(300), -1) << "an ignored signal ended the program";
  const std::size_t depois = t.tela().size();
  t.digita("s");
  ASSERT_TRUE(t.espera(kNovoCiclo, depois)) << t.tela().substr(depois);
}

TEST(Terminal, SuspensaoDevolveOTerminalERetomaATecla) {
  Terminal t = romanos("C", true);
  chegaAPergunta(t);
  t.digita("\x1a");
  ASSERT_TRUE(t.espera("[parado]\r\n"));
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
  const std::size_t depois = t.tela().size();
  t.digita("fg\n");
  // The question is shown again, in place, for the key still awaited.
  ASSERT_TRUE(t.espera("fg\r\n\r" + kPergunta, depois));
  ASSERT_TRUE(t.esperaModoTecla(true));
  EXPECT_EQ(t.modo().c_lflag & (ICANON | ECHO), 0u);
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  // The shell's line echoed, then no s: the key mode came back with no echo.
  EXPECT_EQ(t.tela().substr(depois, 5 + kPergunta.size() + 6 + kMenu.size()),
            "fg\r\n\r" + kPergunta + "\r\n\r\n\r\n" + kMenu);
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
  // The faults end with a core dump, which nobody here wants written.
  const rlimit semCore = {0, 0};
  setrlimit(RLIMIT_CORE, &semCore);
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
                    Saida{"sighup", "", SIGHUP, 128 + SIGHUP},
                    Saida{"sigalrm", "", SIGALRM, 128 + SIGALRM},
                    Saida{"sigusr1", "", SIGUSR1, 128 + SIGUSR1},
                    Saida{"sigusr2", "", SIGUSR2, 128 + SIGUSR2},
                    Saida{"sigxcpu", "", SIGXCPU, 128 + SIGXCPU},
                    Saida{"sigxfsz", "", SIGXFSZ, 128 + SIGXFSZ},
                    Saida{"sigvtalrm", "", SIGVTALRM, 128 + SIGVTALRM},
                    Saida{"sigprof", "", SIGPROF, 128 + SIGPROF},
                    Saida{"sigsegv", "", SIGSEGV, 128 + SIGSEGV},
                    Saida{"sigbus", "", SIGBUS, 128 + SIGBUS},
                    Saida{"sigfpe", "", SIGFPE, 128 + SIGFPE},
                    Saida{"sigill", "", SIGILL, 128 + SIGILL},
                    Saida{"sigabrt", "", SIGABRT, 128 + SIGABRT},
                    Saida{"sigrtmin", "", SIGRTMIN, 128 + SIGRTMIN}),
    [](const testing::TestParamInfo<Saida>& info) {
      return std::string(info.param.nome);
    });

// A stop that comes while Ctrl-C is being handled must not put the key
// mode back behind it.
TEST(Terminal, CtrlCESuspensaoJuntosDeixamOTerminalComoEstava) {
  for (int vez = 0; vez < 20; ++vez) {
    Terminal t = romanos("C", true);
    chegaAPergunta(t);
    t.sinalizaPrimeiroPlano(SIGINT);
    t.sinalizaPrimeiroPlano(SIGTSTP);
    int status = t.esperaFim(500);
    if (status == -1 && t.tela().find("[parado]") != std::string::npos) {
      t.digita("fg\n");
      status = t.esperaFim();
    }
    EXPECT_EQ(status, 128 + SIGINT) << t.tela();
    ASSERT_TRUE(mesmoModo(t.modo(), t.original())) << "on try " << vez;
  }
}

}  // namespace
