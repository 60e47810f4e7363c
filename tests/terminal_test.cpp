// The built program on a real pseudo-terminal: keys, the line editor,
// pastes, type-ahead, and the terminal settings it leaves behind.
#include "terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "casos.h"
#include "linha/colagem_vt.h"
#include "sessoes.h"

namespace {

using casos::operator<<;

const std::string kPrograma = ROMANOS_EXE;

Terminal romanos(const char* locale = "C", bool comoTarefa = false) {
  return Terminal({kPrograma}, {std::string("LC_ALL=") + locale}, comoTarefa);
}

const std::string& kPergunta = texto::pergunta;
const std::string kMenu = texto::naTela(texto::pedeOperacao);
const std::string kInvalida = texto::naTela(texto::opcaoInvalida);
const std::string& kPausa = texto::pausa;
const std::string kColagemLigada = colagemVt::kLigada;
const std::string kColagemDesligada = colagemVt::kDesligada;
const std::string kInicioDaColagem = colagemVt::kInicio;
const std::string kFimDaColagem = colagemVt::kFim;

std::string colado(const std::string& texto) {
  return kInicioDaColagem + texto + kFimDaColagem;
}

// Paste marking is off on the screen, after it was last turned on.
bool colagemDesligada(const std::string& tela) {
  const std::size_t ligada = tela.rfind(kColagemLigada);
  const std::size_t desligada = tela.rfind(kColagemDesligada);
  return desligada != std::string::npos &&
         (ligada == std::string::npos || desligada > ligada);
}

// Answers the prompts up to the continue question, with the key mode on.
testing::AssertionResult chegaAPergunta(Terminal& t,
                                        const std::string& linha = "1 X V\n") {
  testing::AssertionResult feito = t.espera("Opcao: ");
  if (!feito) return feito;
  t.digita(linha);
  feito = t.espera(kPergunta);
  if (!feito) return feito;
  return t.esperaModoTecla(true);
}

TEST(Terminal, TeclaTomadaDeImediatoSemEco) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  const termios modo = t.modo();
  // Key mode since the first read; the signal keys and the output
  // processing as they were.
  EXPECT_EQ(modo.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
  EXPECT_NE(modo.c_lflag & ISIG, 0u);
  EXPECT_EQ(modo.c_oflag, t.original().c_oflag);
  EXPECT_EQ(t.tela().find(kColagemLigada), 0u);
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

class TeclaComposta : public testing::TestWithParam<TeclaDeVariosBytes> {};

TEST_P(TeclaComposta, ContaComoUmaTecla) {
  Terminal t = romanos(GetParam().locale);
  ASSERT_TRUE(chegaAPergunta(t));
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
    casos::PeloNome());

TEST(Terminal, PausaEsperaUmaTecla) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  t.digita("n");
  ASSERT_TRUE(t.espera("\r\n Fim \r\n" + kPausa));
  ASSERT_TRUE(t.esperaModoTecla(true));
  EXPECT_TRUE(t.aindaRodaApos(300)) << "the pause did not wait for a key";
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_EQ(t.tela().substr(t.tela().size() - kPausa.size() - 2 -
                            kColagemDesligada.size()),
            kPausa + "\r\n" + kColagemDesligada);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

const std::string kMenuInteiro = texto::naTela(texto::menu);
const std::string kNumerais = texto::primeiro + texto::segundo + "\r\n";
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
};

class TeclasNumaRajada : public testing::TestWithParam<Rajada> {};

// Bytes that arrive with the key go to whoever reads next, a line at a
// time, and what goes to a prompt is shown there as if typed at it.
TEST_P(TeclasNumaRajada, VaoParaQuemLeASeguirEAparecemNoPedido) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  std::size_t depois = t.tela().size();
  t.digita(GetParam().teclas);
  ASSERT_TRUE(t.espera(GetParam().tela, depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, GetParam().tela.size()), GetParam().tela);
  if (*GetParam().depois == '\0') return;
  depois += GetParam().tela.size();
  // What comes next is typed once the program waits there, in a burst of
  // its own.
  t.digita(GetParam().depois);
  ASSERT_TRUE(t.espera(GetParam().telaDepois, depois))
      << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, GetParam().telaDepois.size()),
            GetParam().telaDepois);
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TeclasNumaRajada,
    testing::Values(
        // Only the first key of a burst answers: the rest is typed ahead.
        Rajada{"outra_pergunta", "qs", kInvalida + kPergunta, "n",
               "\r\n Fim \r\n" + kPausa},
        Rajada{"proximo_ciclo", "s3 II V", kNovoCiclo + "3 II V", "\n",
               "\r\n" + resultado("X")},
        // The rest of the line is typed later, at the terminal.
        Rajada{"digito_sem_fim_de_linha", "s1", kNovoCiclo + "1", " X V\n",
               " X V\r\n" + resultado("XV")},
        Rajada{"apagar",
               "s3\x7f"
               "1 X V",
               kNovoCiclo + "3\b \b1 X V", "\n", "\r\n" + resultado("XV")},
        // What came with the key is held by the editor: erased there.
        Rajada{"apagar_o_que_veio_antes", "s2 X", kNovoCiclo + "2 X",
               "\x7f\x7f\x7f"
               "1 X V\n",
               "\b \b\b \b\b \b1 X V\r\n" + resultado("XV")},
        Rajada{"pausa", "nx", "\r\n Fim \r\n" + kPausa, "y", "\r\n"},
        Rajada{"ctrl_d", "s\x04", kNovoCiclo + "\r\n Fim \r\n", "", ""}),
    casos::PeloNome());

struct PassoNaPergunta {
  const char* tecla;  // typed once the screen shows what came before
  std::string tela;   // what the screen then shows
};

struct ColagemSemMarca {
  const char* nome;
  const char* colagem;  // pasted at the question, unmarked, in one burst
  std::vector<PassoNaPergunta> passos;
};

class ColagemSemMarcaNaPergunta
    : public testing::TestWithParam<ColagemSemMarca> {};

// A terminal that does not mark pastes (GNU screen) sends a paste as one
// burst: it never answers the question, which waits for a key typed at it;
// its lines go to the prompts that follow.
TEST_P(ColagemSemMarcaNaPergunta, EsperaUmaTeclaDigitada) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  std::size_t depois = t.tela().size();
  t.digita(GetParam().colagem);
  EXPECT_TRUE(t.aindaRodaApos(400)) << "the paste ended the program";
  EXPECT_EQ(t.tela().substr(depois), "") << "the paste answered";
  for (const PassoNaPergunta& passo : GetParam().passos) {
    t.digita(passo.tecla);
    ASSERT_TRUE(t.espera(passo.tela, depois)) << t.tela().substr(depois);
    EXPECT_EQ(t.tela().substr(depois, passo.tela.size()), passo.tela);
    depois += passo.tela.size();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ColagemSemMarcaNaPergunta,
    testing::Values(
        ColagemSemMarca{
            "proximo_ciclo",
            "3 XII XII\n",
            {{"s", kNovoCiclo + "3 XII XII\r\n" + resultado("CXLIV")}}},
        ColagemSemMarca{
            "comeca_por_n", "nn\r", {{"s", kNovoCiclo + "nn\r\n" + kInvalida}}},
        // An answer and its Enter answers, but not with more behind it.
        ColagemSemMarca{"n_e_dois_fins_de_linha",
                        "n\r\r",
                        {{"s", kNovoCiclo + "n\r\n" + kInvalida}}},
        ColagemSemMarca{"n_e_uma_linha",
                        "n\rXII\r",
                        {{"s", kNovoCiclo + "n\r\n" + kInvalida}}},
        ColagemSemMarca{"outra_tecla_e_enter",
                        "x\r",
                        {{"s", kNovoCiclo + "x\r\n" + kInvalida}}},
        // Lines ended by CR LF: one line end each.
        ColagemSemMarca{"linhas_em_crlf",
                        "1 I I\r\n2 X I\r\n",
                        {{"s", kNovoCiclo + "1 I I\r\n" + resultado("II")},
                         {"s", kNovoCiclo + "2 X I\r\n" + resultado("IX")}}},
        // What follows the line in the paste is no answer either.
        ColagemSemMarca{"depois_da_linha_nao_responde",
                        "1 X V\ns",
                        {{"s", kNovoCiclo + "1 X V\r\n" + resultado("XV")},
                         {"n", "\r\n Fim \r\n" + kPausa}}},
        ColagemSemMarca{
            "apagar",
            "3\x7f"
            "1 X V\n",
            {{"s", kNovoCiclo + "3\b \b1 X V\r\n" + resultado("XV")}}},
        ColagemSemMarca{"varias_linhas",
                        "1 I I\n2 X I\nn",
                        {{"s", kNovoCiclo + "1 I I\r\n" + resultado("II")},
                         {"s", kNovoCiclo + "2 X I\r\n" + resultado("IX")},
                         {"n", "\r\n Fim \r\n" + kPausa}}}),
    casos::PeloNome());

struct RespostaComEnter {
  const char* nome;
  const char* teclas;  // typed at the question in one write
  bool encerra;
};

class RespostaEEnterNaPergunta
    : public testing::TestWithParam<RespostaComEnter> {};

// The answer and the Enter pressed after it, in one read: the key answers,
// and the line end goes no further, to the menu's prompt or to the pause.
TEST_P(RespostaEEnterNaPergunta, RespondeEOFimDeLinhaNaoVaiAdiante) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  const std::size_t depois = t.tela().size();
  t.digita(GetParam().teclas);
  const std::string esperado =
      GetParam().encerra ? "\r\n Fim \r\n" + kPausa : kNovoCiclo;
  ASSERT_TRUE(t.espera(esperado, depois)) << t.tela().substr(depois);
  EXPECT_TRUE(t.aindaRodaApos(300)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois), esperado);
  if (GetParam().encerra) {
    t.digita("x");
    EXPECT_EQ(t.esperaFim(), 0);
    return;
  }
  t.digita("2 X I\r");
  ASSERT_TRUE(t.espera(resultado("IX"), depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois),
            kNovoCiclo + "2 X I\r\n" + resultado("IX"));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, RespostaEEnterNaPergunta,
    testing::Values(RespostaComEnter{"n", "n\r", true},
                    RespostaComEnter{"n_maiusculo", "N\r", true},
                    RespostaComEnter{"s", "s\r", false},
                    RespostaComEnter{"s_maiusculo", "S\r", false},
                    // A terminal in CRLF mode sends both for Enter.
                    RespostaComEnter{"n_crlf", "n\r\n", true},
                    RespostaComEnter{"s_lf", "s\n", false}),
    casos::PeloNome());

TEST(Terminal, ColagemSemMarcaNaPausaNaoResponde) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  t.digita("n");
  ASSERT_TRUE(t.espera("\r\n Fim \r\n" + kPausa));
  t.digita("1 X V\n");
  EXPECT_TRUE(t.aindaRodaApos(400)) << "the paste answered the pause";
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

TEST(Terminal, SemEcoNoTerminalNadaEMostrado) {
  Terminal t({"/bin/sh", "-c", "stty -echo && exec \"$0\"", kPrograma},
             {"LC_ALL=C"});
  ASSERT_TRUE(chegaAPergunta(t));
  const std::size_t depois = t.tela().size();
  t.digita("s");
  ASSERT_TRUE(t.espera("Opcao: ", depois));
  t.digita("1 X V\n");
  const std::string esperado = kNovoCiclo + resultado("XV");
  ASSERT_TRUE(t.espera(esperado, depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, esperado.size()), esperado);
}

// Unechoed, the Enter of an empty line never left the prompt's row: the
// prompt is not written there again behind itself.
TEST(Terminal, SemEcoLinhaVaziaNaoRepeteOPedido) {
  Terminal t({"/bin/sh", "-c", "stty -echo && exec \"$0\"", kPrograma},
             {"LC_ALL=C"});
  ASSERT_TRUE(t.espera("Opcao: "));
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.digita("\r");
  t.digita("1 X V\r");
  ASSERT_TRUE(t.espera(resultado("XV"))) << t.tela();
  EXPECT_EQ(conta(t.tela(), "Opcao: "), 1u) << t.tela();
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
  // cppcheck-suppress resourceLeak ; a descriptor below zero holds nothing
  ASSERT_GE(fd, 0);
  const std::string conteudo = "1 X V\n2 X I\n";
  // Closed before the check, so that a short write leaks no descriptor.
  const ssize_t escritos = write(fd, conteudo.data(), conteudo.size());
  close(fd);
  ASSERT_EQ(escritos, static_cast<ssize_t>(conteudo.size()));
  Terminal t({"/bin/sh", "-c", "exec \"$0\" < \"$1\"", kPrograma, arquivo},
             {"LC_ALL=C"});
  ASSERT_TRUE(t.espera(resultado("XV")));
  ASSERT_TRUE(t.esperaModoTecla(true));
  std::size_t depois = t.tela().size();
  t.digita("s1 I");
  std::string esperado = kNovoCiclo + resultado("IX");
  for (int i = 0; i < 3; ++i) esperado += kInvalida + kPergunta;
  ASSERT_TRUE(t.espera(esperado, depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, esperado.size()), esperado);
  depois += esperado.size();
  // A paste has no prompt to go to: no keys either.
  t.digita("n\n");
  EXPECT_TRUE(t.aindaRodaApos(400)) << "the paste answered";
  t.digita("n");
  esperado = "\r\n Fim \r\n" + kPausa;
  ASSERT_TRUE(t.espera(esperado, depois)) << t.tela().substr(depois);
  EXPECT_EQ(t.tela().substr(depois, esperado.size()), esperado);
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  unlink(arquivo);
}

// A folder of its own with the answers in respostas.txt, removed at the end.
class PastaComRespostas {
 public:
  explicit PastaComRespostas(const std::string& respostas) {
    char modelo[] = "/tmp/romanos-respostas-XXXXXX";
    if (mkdtemp(modelo) != nullptr) caminho_ = modelo;
    std::ofstream(caminho_ + "/respostas.txt", std::ios::binary) << respostas;
  }
  ~PastaComRespostas() {
    for (const char* nome : {"respostas.txt", "saida.txt", "nohup.out"}) {
      unlink((caminho_ + "/" + nome).c_str());
    }
    rmdir(caminho_.c_str());
  }
  PastaComRespostas(const PastaComRespostas&) = delete;
  PastaComRespostas& operator=(const PastaComRespostas&) = delete;
  const std::string& caminho() const { return caminho_; }
  std::string le(const char* nome) const {
    std::ifstream arquivo(caminho_ + "/" + nome, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(arquivo), {});
  }

 private:
  std::string caminho_;
};

const std::string kRespostas = "1 X V\ns\n2 X I\nn\n";
// With nobody to see the question, the keys are the input's and there is
// no pause, as with no terminal at all.
const std::string kDialogoDasRespostas =
    texto::banner + texto::ciclo(texto::resultado("XV")) + texto::novoCiclo +
    texto::ciclo(texto::resultado("IX")) + texto::fim;

// Started at a terminal with both streams redirected: nobody sees the
// question there, so nothing waits for a key at the terminal.
TEST(Terminal, EntradaESaidaRedirecionadasTerminamSozinhas) {
  PastaComRespostas pasta(kRespostas);
  Terminal t(
      {"/bin/sh", "-c", "cd \"$0\" && exec \"$1\" < respostas.txt > saida.txt",
       pasta.caminho(), kPrograma},
      {"LC_ALL=C"});
  EXPECT_EQ(t.esperaFim(), 0) << "waited for a key at the terminal";
  EXPECT_EQ(pasta.le("saida.txt"), kDialogoDasRespostas);
  EXPECT_EQ(t.tela(), "") << "wrote to the terminal";
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
}

// nohup from an interactive shell, in the background: the output goes to
// nohup.out, and the program never stops to read the terminal.
TEST(Terminal, NohupEmSegundoPlanoTerminaSozinho) {
  PastaComRespostas pasta(kRespostas);
  Terminal t({"/bin/bash", "--norc", "--noprofile", "-i"},
             {"PS1=$ ", "LC_ALL=C", "TERM=xterm", "HISTFILE=/dev/null"});
  ASSERT_TRUE(t.espera("$ "));
  t.digita("cd '" + pasta.caminho() + "' && nohup '" + kPrograma +
           "' < respostas.txt & wait $!; echo \"status=$?\"\n");
  ASSERT_TRUE(t.espera("status=")) << t.tela();
  ASSERT_TRUE(t.espera("status=0\r\n")) << t.tela();
  EXPECT_EQ(t.tela().find("Stopped"), std::string::npos) << t.tela();
  EXPECT_EQ(pasta.le("nohup.out"), kDialogoDasRespostas);
  t.digita("exit\n");
  EXPECT_EQ(t.esperaFim(), 0) << t.tela();
}

TEST(Terminal, SinaisIgnoradosAoIniciarContinuamIgnorados) {
  Terminal t({"/bin/sh", "-c", "trap '' INT HUP && exec \"$0\"", kPrograma},
             {"LC_ALL=C"});
  ASSERT_TRUE(chegaAPergunta(t));
  t.digita("\x03");
  t.sinaliza(SIGHUP);
  EXPECT_TRUE(t.aindaRodaApos(300)) << "an ignored signal ended the program";
  const std::size_t depois = t.tela().size();
  t.digita("s");
  ASSERT_TRUE(t.espera(kNovoCiclo, depois)) << t.tela().substr(depois);
}

// Stops at the next Ctrl-Z and comes back with fg; volta gets the screen
// from fg on.
testing::AssertionResult paraEVolta(Terminal& t, std::string* volta = nullptr) {
  const std::size_t antes = t.tela().size();
  t.digita("\x1a");
  testing::AssertionResult feito = t.espera("[parado]\r\n", antes);
  if (!feito) return feito;
  if (!mesmoModo(t.modo(), t.original())) {
    return testing::AssertionFailure() << "stopped in a mode not the original";
  }
  if (!colagemDesligada(t.tela())) {
    return testing::AssertionFailure() << "stopped with paste marking on";
  }
  const std::size_t depois = t.tela().size();
  t.digita("fg\n");
  feito = t.espera(kColagemLigada, depois);
  if (feito) feito = t.esperaModoTecla(true);
  if (volta != nullptr) *volta = t.tela().substr(depois);
  return feito;
}

// Started with & from an interactive shell, which keeps the terminal raw
// while it edits its own command line: the program waits for fg before it
// takes the terminal's settings, so the lines typed at it are echoed and
// the shell's mode is not what it puts back at the end.
TEST(Terminal, IniciadoEmSegundoPlanoEsperaOPrimeiroPlano) {
  Terminal t({"/bin/bash", "--norc", "--noprofile", "-i"},
             {"PS1=$ ", "LC_ALL=C", "TERM=xterm", "HISTFILE=/dev/null"});
  ASSERT_TRUE(t.espera("$ "));
  // Job changes reported at once, not at the next prompt.
  t.digita("set -b\n");
  ASSERT_TRUE(t.esperaVezes("$ ", 2));
  t.digita(kPrograma + " &\n");
  ASSERT_TRUE(t.espera("Stopped")) << t.tela();
  std::size_t depois = t.tela().size();
  t.digita("fg\n");
  ASSERT_TRUE(t.espera("Opcao: ", depois)) << t.tela();
  t.digita("1 X V\n");
  ASSERT_TRUE(t.espera(kPergunta, depois)) << t.tela();
  EXPECT_NE(semControles(t.tela().substr(depois)).find("Opcao: 1 X V\r\n"),
            std::string::npos)
      << t.tela().substr(depois);
  t.digita("n");
  ASSERT_TRUE(t.espera(kPausa, depois));
  depois = t.tela().size();
  t.digita("z");
  // Back at the shell, whose command line echoes as it did.
  ASSERT_TRUE(t.espera("$ ", depois)) << t.tela().substr(depois);
  t.digita("echo fim-$((6*7))\n");
  EXPECT_TRUE(t.espera("fim-42", depois)) << t.tela().substr(depois);
  t.digita("exit\n");
  EXPECT_EQ(t.esperaFim(), 0) << t.tela();
}

TEST(Terminal, SuspensaoDevolveOTerminalERetomaATecla) {
  Terminal t = romanos("C", true);
  ASSERT_TRUE(chegaAPergunta(t));
  ASSERT_TRUE(paraEVolta(t));
  const std::size_t depois = t.tela().rfind("fg\r\n");
  // The question is shown again, in place, for the key still awaited.
  ASSERT_TRUE(t.espera("\r" + kPergunta, depois));
  EXPECT_EQ(t.modo().c_lflag & (ICANON | ECHO), 0u);
  t.digita("s");
  ASSERT_TRUE(t.espera(kMenu, depois));
  // The shell's line echoed, then no s: the key mode came back with no echo.
  EXPECT_EQ(semControles(t.tela().substr(depois))
                .substr(0, 5 + kPergunta.size() + 6 + kMenu.size()),
            "fg\r\n\r" + kPergunta + "\r\n\r\n\r\n" + kMenu);
  ASSERT_TRUE(t.espera("Opcao: ", depois));
  t.digita("1 I I\n");
  ASSERT_TRUE(t.espera(resultado("II"), depois)) << t.tela().substr(depois);
  t.digita("n");
  ASSERT_TRUE(t.espera(kPausa, depois));
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
  EXPECT_TRUE(colagemDesligada(t.tela()));
}

// Back from a stop at a prompt: the prompt and the line as far as typed
// are drawn again, with the cursor where it was, and the editing goes on.
TEST(Terminal, SuspensaoNoPedidoRedesenhaALinha) {
  Terminal t = romanos("C", true);
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 X");
  ASSERT_TRUE(t.espera("Opcao: 1 X"));
  std::string volta;
  ASSERT_TRUE(paraEVolta(t, &volta));
  const std::size_t depois = t.tela().rfind("fg\r\n");
  ASSERT_TRUE(t.espera("\rOpcao: 1 X", depois));
  EXPECT_EQ(semControles(t.tela().substr(depois)), "fg\r\n\rOpcao: 1 X")
      << volta;
  // The cursor in mid-line: drawn again up to the end, then put back. The
  // stop comes once the arrow has been taken, however long that is.
  const std::size_t antesDaSeta = t.tela().size();
  t.digita("\x1b[D");
  ASSERT_TRUE(t.espera("\r\x1b[9C", antesDaSeta));
  ASSERT_TRUE(paraEVolta(t));
  const std::size_t depois2 = t.tela().rfind("fg\r\n");
  ASSERT_TRUE(t.espera("\r\x1b[9C", depois2)) << t.tela().substr(depois2);
  t.digita(
      "V \x1b[F"
      "V\n");
  ASSERT_TRUE(t.espera("O resultado e:  XX\r\n", depois2))
      << t.tela().substr(depois2);
}

// A change of the window's width, at a prompt, at the question and at the
// pause: the keys typed after each still go where they went, and the
// program goes on to its end.
TEST(Terminal, MudancaDeLarguraNaoTiraAsTeclas) {
  Terminal t = romanos();
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 X");
  ASSERT_TRUE(t.espera("Opcao: 1 X"));
  t.redimensiona(60);
  t.aguarda(100);
  t.digita(" V\n");
  ASSERT_TRUE(t.espera(resultado("XV"))) << t.tela();
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.redimensiona(120);
  t.aguarda(100);
  t.digita("n");
  ASSERT_TRUE(t.espera(kPausa)) << t.tela();
  t.redimensiona(80);
  t.aguarda(100);
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0) << t.tela();
  EXPECT_EQ(conta(t.tela(), kInvalida), 0u) << t.tela();
}

struct Saida {
  const char* nome;
  const char* teclas;  // typed at the question; empty: the signal is sent
  int sinal;
  int status;
};

class TerminalDeixadoComoEstava : public testing::TestWithParam<Saida> {};

TEST_P(TerminalDeixadoComoEstava, NaSaida) {
  // The faults end with a core dump, which nobody here wants written.
  const rlimit semCore = {0, 0};
  setrlimit(RLIMIT_CORE, &semCore);
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  ASSERT_FALSE(mesmoModo(t.modo(), t.original()));
  if (*GetParam().teclas != '\0') {
    t.digita(GetParam().teclas);
    // The pause takes a key of its own.
    if (GetParam().status == 0 && t.espera(kPausa)) t.digita("x");
  } else {
    t.sinaliza(GetParam().sinal);
  }
  EXPECT_EQ(t.esperaFim(), GetParam().status);
  EXPECT_TRUE(mesmoModo(t.modo(), t.original()));
  EXPECT_TRUE(colagemDesligada(t.tela()));
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalDeixadoComoEstava,
    testing::Values(Saida{"fim_normal", "n", 0, 0},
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
    casos::PeloNome());

// A stop that comes while Ctrl-C is being handled must not put the key
// mode back behind it.
TEST(Terminal, CtrlCESuspensaoJuntosDeixamOTerminalComoEstava) {
  for (int vez = 0; vez < 20; ++vez) {
    Terminal t = romanos("C", true);
    ASSERT_TRUE(chegaAPergunta(t));
    t.sinalizaPrimeiroPlano(SIGINT);
    t.sinalizaPrimeiroPlano(SIGTSTP);
    // Either ends it or stops it first, however long the machine takes.
    int status = -1;
    const auto parou = [&t] {
      return t.tela().find("[parado]") != std::string::npos;
    };
    for (const long limite = agoraMs() + prazo(kPrazoMs);
         status == -1 && !parou() && agoraMs() < limite;) {
      status = t.esperaFim(10);
    }
    if (status == -1 && parou()) {
      t.digita("fg\n");
      status = t.esperaFim();
    }
    EXPECT_EQ(status, 128 + SIGINT) << t.tela();
    ASSERT_TRUE(mesmoModo(t.modo(), t.original())) << "on try " << vez;
  }
}

// --- Pastes and keys that arrive in pieces ---

struct Pedacos {
  const char* nome;
  std::vector<std::string> pedacos;  // sent at the question, pausaMs apart
  int pausaMs;
};

class ColagemEmPedacos : public testing::TestWithParam<Pedacos> {};

// What the paste did, after it: the cycles each s typed then runs.
void confereColagem(Terminal& t) {
  t.aguarda(50);
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 0u) << t.tela();
  for (const char* numeral : {"II\r\n", "IX\r\n"}) {
    t.digita("s");
    const std::size_t antes = t.tela().size();
    ASSERT_TRUE(t.espera(std::string("O resultado e:  ") + numeral, antes))
        << t.tela().substr(antes);
    ASSERT_TRUE(t.espera(kPergunta, t.tela().rfind("O resultado")));
  }
  t.digita("n");
  ASSERT_TRUE(t.espera(kPausa));
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 0u) << t.tela();
  EXPECT_EQ(conta(t.tela(), "O resultado e:  II\r\n"), 1u) << t.tela();
  EXPECT_EQ(conta(t.tela(), "O resultado e:  IX\r\n"), 1u) << t.tela();
  EXPECT_EQ(conta(t.tela(), "Opcao: 2 X I\r\n"), 1u) << t.tela();
  // Each prompt once a cycle, the question's cycle and the paste's two:
  // no line end of the paste was taken twice.
  EXPECT_EQ(conta(t.tela(), "Opcao: "), 3u) << t.tela();
  EXPECT_EQ(conta(t.tela(), texto::primeiro), 3u) << t.tela();
}

// However a marked paste is cut, it never answers the question: its lines
// answer the prompts, each once, shown at the prompt that takes it, one
// cycle for each s typed. A piece that came more than 180 ms after the one
// before might be taken for a key on its own, as it should: a loaded
// machine that stretched a pause that far shows nothing, and the paste is
// sent again.
TEST_P(ColagemEmPedacos, SoRespondeOsPedidosSeguintes) {
  using Relogio = std::chrono::steady_clock;
  for (int vez = 0;; ++vez) {
    if (vez == 5) {
      GTEST_SKIP() << "the machine never kept the pauses under 180 ms";
    }
    Terminal t = romanos("C.UTF-8");
    ASSERT_TRUE(chegaAPergunta(t));
    bool aTempo = true;
    Relogio::time_point antes{};
    for (const std::string& pedaco : GetParam().pedacos) {
      if (antes != Relogio::time_point{} &&
          Relogio::now() - antes > std::chrono::milliseconds(180)) {
        aTempo = false;
      }
      t.digita(pedaco);
      antes = Relogio::now();
      t.aguarda(GetParam().pausaMs);
    }
    if (!aTempo) continue;
    ASSERT_NO_FATAL_FAILURE(confereColagem(t));
    return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, ColagemEmPedacos,
    testing::Values(
        Pedacos{"de_uma_vez", {colado("1 I I\n2 X I\n")}, 0},
        // As the fault was seen: a second line 20 ms after the first.
        Pedacos{"linha_a_linha",
                {kInicioDaColagem + "1 I I\n", "2 X I\n" + kFimDaColagem},
                20},
        Pedacos{"no_meio_da_linha",
                {kInicioDaColagem + "1 I", " I\n2 X", " I\n" + kFimDaColagem},
                30},
        Pedacos{"no_meio_do_utf8",
                {kInicioDaColagem + "1 \xc3",
                 "\xa7\x7fI I\n2 X I\n" + kFimDaColagem},
                30},
        Pedacos{"no_meio_da_marca",
                {"\x1b[20", "0~1 I I\n2 X I\n\x1b[2", "01~"},
                30},
        Pedacos{"no_meio_do_escape",
                {"\x1b", "[200~1 I I\n2 X I\n\x1b", "[201~"},
                30},
        Pedacos{"em_crlf", {colado("1 I I\r\n2 X I\r\n")}, 0},
        Pedacos{
            "em_crlf_cortado_entre_o_cr_e_o_lf",
            {kInicioDaColagem + "1 I I\r", "\n2 X I\r", "\n" + kFimDaColagem},
            30},
        Pedacos{"devagar",
                {kInicioDaColagem, "1", " ", "I", " ", "I", "\n", "2", " X",
                 " I", "\n", kFimDaColagem},
                60}),
    casos::PeloNome());

// A paste of more than the terminal holds, in pieces a few ms apart as
// ssh and tmux deliver one: every line is shown at its own prompt.
TEST(Terminal, ColagemGrandeEmPedacosCadaLinhaNoSeuPedido) {
  for (const bool marcada : {true, false}) {
    Terminal t = romanos();
    ASSERT_TRUE(t.espera("Opcao: "));
    constexpr int kLinhas = 10000;
    std::string linhas;
    for (int i = 0; i < kLinhas; ++i) linhas += "x\n";
    t.envia(marcada ? colado(linhas) : linhas, 4096, 2);
    ASSERT_TRUE(t.esperaVezes("Opcao: x\r\n", kLinhas)) << marcada;
    ASSERT_TRUE(t.espera("Opcao: ", t.tela().rfind("Opcao: x")));
    t.digita("1 X V\n");
    ASSERT_TRUE(t.espera(resultado("XV")));
    EXPECT_EQ(conta(t.tela(), "Opcao Invalida"),
              static_cast<std::size_t>(kLinhas));
  }
}

// A megabyte pasted at a prompt, on one line and on many.
TEST(Terminal, ColagemDeUmMegabyte) {
  Terminal t = romanos();
  ASSERT_TRUE(t.espera("Opcao: "));
  const std::string brancos(1 << 20, ' ');
  t.envia(colado("1" + brancos + "X V\n"), 65536, 0);
  ASSERT_TRUE(t.espera(resultado("XV")));
  t.digita("s");
  ASSERT_TRUE(t.espera(kNovoCiclo, t.tela().rfind(resultado("XV"))));
  std::string linhas;
  while (linhas.size() < (1u << 20))
    linhas += "x" + std::string(100, ' ') + "\n";
  const std::size_t quantas = conta(linhas, "\n");
  t.envia(colado(linhas), 65536, 0);
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", quantas));
  EXPECT_EQ(conta(t.tela(), "Opcao: x" + std::string(100, ' ') + "\r\n"),
            quantas);
}

// Pasted into the middle of a line, however much, it goes in before the
// cursor and the line is not drawn again for each character (which for
// this paste would be hundreds of gigabytes of redrawing).
TEST(Terminal, ColagemGrandeNoMeioDaLinha) {
  Terminal t = romanos();
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("X V");
  t.digita("\x1b[H");  // Home
  t.aguarda(100);
  t.envia(colado("1" + std::string(200000, ' ')), 65536, 0);
  t.digita("\n");
  ASSERT_TRUE(t.espera(resultado("XV"))) << t.tela().size();
}

// Each split 150 ms, longer than the first wait for the rest of a key, and
// well within today's. A loaded machine can stretch a pause past 180 ms,
// and such a run shows nothing: it is run again.
TEST_P(TeclaComposta, EmPedacosDe150msContaComoUmaTecla) {
  for (int vez = 0; vez < 5; ++vez) {
    Terminal t = romanos(GetParam().locale);
    ASSERT_TRUE(chegaAPergunta(t));
    if (!t.digitaAosPoucos(GetParam().bytes, 150, 180)) continue;
    ASSERT_TRUE(t.espera(kInvalida + kPergunta));
    t.aguarda(250);
    EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 1u) << t.tela();
    t.digita("n");
    ASSERT_TRUE(t.espera(kPausa));
    return;
  }
  GTEST_SKIP() << "the machine never kept the pauses under 180 ms";
}

// A terminal that takes no escape sequence, as its environment names it:
// not one reaches it, and a line is still edited, at its end.
class TerminalSemEscapes : public testing::TestWithParam<const char*> {};

TEST_P(TerminalSemEscapes, NadaDeSequencias) {
  Terminal t({kPrograma}, {"LC_ALL=C", GetParam()});
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 XX");
  t.aguarda(50);
  t.digita("\x7f");
  t.aguarda(50);
  t.digita(" V\n");
  ASSERT_TRUE(t.espera(" O resultado e:  XV\r\n" + kPergunta)) << t.tela();
  t.digita("n");
  ASSERT_TRUE(t.espera(kPausa));
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_EQ(t.tela().find('\x1b'), std::string::npos) << t.tela();
  EXPECT_NE(t.tela().find("1 XX\b \b V"), std::string::npos) << t.tela();
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalSemEscapes,
                         testing::Values("TERM=dumb", "TERM",
                                         "INSIDE_EMACS=29.1,comint"),
                         [](const testing::TestParamInfo<const char*>& caso) {
                           const std::string v = caso.param;
                           return v == "TERM"        ? std::string("sem_term")
                                  : v == "TERM=dumb" ? std::string("dumb")
                                                     : std::string("emacs");
                         });

struct Editada {
  const char* nome;
  std::vector<std::string> teclas;  // typed at the menu, each apart
  const char* locale;
  const char* stty;  // applied before the program starts
  const char* resultado;
  std::string eco;  // shown at the prompt, if checked
};

class EdicaoNoTerminal : public testing::TestWithParam<Editada> {};

TEST_P(EdicaoNoTerminal, DaALinhaEditada) {
  const std::string stty = GetParam().stty;
  Terminal t({"/bin/sh", "-c", "stty " + stty + " && exec \"$0\"", kPrograma},
             {std::string("LC_ALL=") + GetParam().locale});
  ASSERT_TRUE(t.espera("Opcao: "));
  const std::size_t depois = t.tela().size();
  for (const std::string& teclas : GetParam().teclas) {
    t.digita(teclas);
    t.aguarda(30);
  }
  ASSERT_TRUE(t.espera(
      std::string("O resultado e:  ") + GetParam().resultado + "\r\n", depois))
      << t.tela().substr(depois);
  if (!GetParam().eco.empty()) {
    std::string tela = t.tela().substr(t.tela().find("Opcao: ") + 7);
    if (tela.compare(0, kColagemLigada.size(), kColagemLigada) == 0) {
      tela.erase(0, kColagemLigada.size());
    }
    EXPECT_EQ(tela.substr(0, tela.find("Digite")), GetParam().eco) << tela;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, EdicaoNoTerminal,
    testing::Values(
        Editada{"esquerda_direita",
                {"1 V", "\x1b[D", "\x1b[D", "X", "\x1b[C", " ", "\x1b[C", "\n"},
                "C",
                "sane",
                "XV",
                ""},
        Editada{"inicio_fim",
                {"X V", "\x1b[H", "1 ", "\x1b[F", "I\n"},
                "C",
                "sane",
                "XVI",
                ""},
        Editada{"inicio_fim_ss3",
                {"X V", "\x1bOH", "1 ", "\x1bOF", "I\n"},
                "C",
                "sane",
                "XVI",
                ""},
        Editada{"delete",
                {"1 X IV", "\x1b[D", "\x1b[D", "\x1b[3~", "\n"},
                "C",
                "sane",
                "XV",
                ""},
        // The euro is drawn in one column or in two, as the terminal is
        // set: it is asked, once, at the row's start, and this one never
        // answers, so the line is drawn again, as before it was asked.
        Editada{"apaga_euro",
                {"\xe2\x82\xac\x7f"
                 "1 X V\n"},
                "C.UTF-8",
                "sane",
                "XV",
                "\r \r\xe2\x82\xac\x1b[6n\r\x1b[JOpcao: \xe2\x82\xac\b \b1 X "
                "V\r\n"},
        Editada{"apaga_emoji",
                {"\xf0\x9f\x98\x80\x7f"
                 "1 X V\n"},
                "C.UTF-8",
                "sane",
                "XV",
                "\xf0\x9f\x98\x80\b \b\b \b1 X V\r\n"},
        Editada{"apaga_a_til_com_iutf8",
                {"\xc3\xa3\x7f"
                 "1 X V\n"},
                "C",
                "iutf8",
                "XV",
                "\xc3\xa3\b \b1 X V\r\n"},
        Editada{"apaga_a_til_sem_iutf8",
                {"\xc3\xa3\x7f\x7f"
                 "1 X V\n"},
                "C",
                "-iutf8",
                "XV",
                "\xc3\xa3\b \b\b \b1 X V\r\n"},
        Editada{"ctrl_h_apaga",
                {"3\b1 X V\n"},
                "C",
                "sane",
                "XV",
                "3\b \b1 X V\r\n"},
        Editada{"erase_do_usuario",
                {"3#1 X V\n"},
                "C",
                "erase '#'",
                "XV",
                "3\b \b1 X V\r\n"},
        Editada{"ctrl_u_numa_rajada",
                {"2 X I\x15"
                 "1 X V\n"},
                "C",
                "sane",
                "XV",
                ""},
        Editada{"ctrl_u_no_pedido",
                {"2 X I", "\x15", "1 X V\n"},
                "C",
                "sane",
                "XV",
                "2 X I\b \b\b \b\b \b\b \b\b \b1 X V\r\n"},
        Editada{"ctrl_w_numa_rajada",
                {"1 X I\x17V\n"},
                "C",
                "sane",
                "XV",
                "1 X I\b \bV\r\n"},
        Editada{"ctrl_w_no_pedido",
                {"1 X I", "\x17", "V\n"},
                "C",
                "sane",
                "XV",
                "1 X I\b \bV\r\n"},
        // Without the extended keys Ctrl-W erases nothing, as in the
        // terminal's own line editing.
        Editada{"ctrl_w_sem_iexten",
                {"1 X V", "\x17", "\n"},
                "C",
                "-iexten",
                "XV",
                "1 X V\r\n"},
        // Through Ctrl-V; shown as nothing, nothing is erased.
        Editada{"controle_sem_echoctl",
                {"\x16\x01\x7f"
                 "1 X V\n"},
                "C",
                "-echoctl",
                "XV",
                "1 X V\r\n"},
        Editada{"controle_com_echoctl",
                {"\x16\x01\x7f"
                 "1 X V\n"},
                "C",
                "echoctl",
                "XV",
                "^A\b \b\b \b1 X V\r\n"},
        Editada{
            "ctrl_v_literal", {"1 X\x16\x17\x7f V\n"}, "C", "sane", "XV", ""},
        Editada{"cr_sem_icrnl", {"1 X V\r"}, "C", "-icrnl", "XV", ""},
        Editada{"ctrl_d_no_meio_da_linha",
                {"1 X", "\x04", " V\n"},
                "C",
                "sane",
                "XV",
                ""}),
    casos::PeloNome());

TEST(Terminal, CimaTrazALinhaDeAntes) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  t.digita("s");
  const std::size_t depois = t.tela().size();
  ASSERT_TRUE(t.espera("Opcao: ", depois));
  t.digita("\x1b[A");
  ASSERT_TRUE(t.espera("1 X V", depois));
  t.digita("\n");
  ASSERT_TRUE(t.espera(resultado("XV"), depois)) << t.tela().substr(depois);
}

// The faults seen before the editor: a line typed ahead behind another,
// and Ctrl-D in the burst of the answer.
TEST(Terminal, LinhaInacabadaAntesDaPerguntaVaiParaOPedidoSeguinte) {
  Terminal t = romanos();
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1 X V\n2 X");
  ASSERT_TRUE(t.espera(kPergunta));
  t.aguarda(100);
  t.digita("s");
  ASSERT_TRUE(t.espera("Opcao: 2 X", t.tela().find(kPergunta)));
  t.digita(" I\n");
  ASSERT_TRUE(t.espera(resultado("IX")));
  EXPECT_EQ(conta(t.tela(), "Opcao Invalida"), 0u) << t.tela();
  EXPECT_EQ(conta(t.tela(), "2 X"), 1u) << t.tela();
}

TEST(Terminal, CtrlDNaRajadaDaRespostaTerminaAEntrada) {
  Terminal t = romanos();
  ASSERT_TRUE(chegaAPergunta(t));
  t.digita("s\x04");
  EXPECT_EQ(t.esperaFim(), 0);
  EXPECT_NE(t.tela().find(kNovoCiclo + "\r\n Fim \r\n"), std::string::npos)
      << t.tela();
}

}  // namespace
