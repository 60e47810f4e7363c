// The console's keyboard in process, on a scripted console: which typed
// key answers a question and which goes to a line, and the line editor.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "linha/console.h"
#include "no_console/linha_no_console.h"
#include "tests/casos.h"
#include "tests/console_roteirizado.h"
#include "tests/sessoes.h"

namespace {

using casos::operator<<;

using namespace texto;
using Rajadas = std::vector<ConsoleRoteirizado::Rajada>;

class TecladoDoConsoleTest : public testing::Test {
 protected:
  void SetUp() override { roteiro = ConsoleRoteirizado(); }

  // The dialogue as main runs it when there is a keyboard.
  int executa() { return executaDialogoNoConsole(); }
};

// A cycle whose line was typed or pasted at the menu, shown there.
std::string cicloDigitado(const std::string& linha,
                          const std::string& fimDoCiclo) {
  return menu + linha + "\n" + primeiro + segundo + fimDoCiclo + pergunta;
}

TEST_F(TecladoDoConsoleTest, RestoDaRajadaDaRespostaVaiParaOsPedidosSeguintes) {
  roteiro.rajadas = {{"1 X V\n"}, {"s1 I I"}, {"\n"}, {"s2 X"},
                     {" I\n"},    {"n"},      {"x"}};
  EXPECT_EQ(executa(), 0);
  // Each line is shown at the prompt that takes it; each question waited
  // for a key of its own.
  EXPECT_EQ(roteiro.tela,
            banner + cicloDigitado("1 X V", resultado("XV")) + novoCiclo +
                cicloDigitado("1 I I", resultado("II")) + novoCiclo +
                cicloDigitado("2 X I", resultado("IX")) + fim + pausa + "\n");
  EXPECT_EQ(roteiro.esperas, 7);
}

struct Colagem {
  const char* nome;
  Rajadas rajadas;  // at the first question, before any key is typed
};

class ColagemNaPergunta : public TecladoDoConsoleTest,
                          public testing::WithParamInterface<Colagem> {};

// However the paste arrives, marked or as one burst with a line end, it
// never answers the question: its lines answer the prompts after the keys
// typed at each question.
TEST_P(ColagemNaPergunta, SoRespondeOsPedidos) {
  roteiro.rajadas = {{"1 X V\n"}};
  for (const auto& r : GetParam().rajadas) roteiro.rajadas.push_back(r);
  for (const char* tecla : {"s", "s", "n", "x"})
    roteiro.rajadas.push_back({tecla});
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela,
            banner + cicloDigitado("1 X V", resultado("XV")) + novoCiclo +
                cicloDigitado("1 I I", resultado("II")) + novoCiclo +
                cicloDigitado("2 X I", resultado("IX")) + fim + pausa + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, ColagemNaPergunta,
    testing::Values(
        Colagem{"de_uma_vez", {{"\x1b[200~1 I I\n2 X I\n\x1b[201~"}}},
        Colagem{"em_linhas", {{"\x1b[200~1 I I\n"}, {"2 X I\n\x1b[201~"}}},
        Colagem{"no_meio_da_linha",
                {{"\x1b[200~1 I"}, {" I\n2 X"}, {" I\n\x1b[201~"}}},
        Colagem{"no_meio_da_marca",
                {{"\x1b[20"}, {"0~1 I I\n2 X I\n\x1b[2", true}, {"01~", true}}},
        Colagem{"marcas_sozinhas",
                {{"\x1b[200~"}, {"1 I I\n2 X I\n"}, {"\x1b[201~"}}},
        // A terminal or console that does not mark pastes.
        Colagem{"sem_marcas", {{"1 I I\n2 X I\n"}}},
        Colagem{"sem_marcas_em_duas_rajadas", {{"1 I I\n"}, {"2 X I\n"}}},
        Colagem{"sem_marcas_em_pedacos_seguidos",
                {{"1 I"}, {" I\n2 X I", true}, {"\n", true}}},
        Colagem{"sem_marcas_so_o_fim_de_linha_no_fim",
                {{"1 I I"}, {"\n", true}, {"2 X I\n"}}},
        // Lines ended by CR LF, as copied from a Windows file: one line
        // end each, however the paste is cut.
        Colagem{"crlf", {{"\x1b[200~1 I I\r\n2 X I\r\n\x1b[201~"}}},
        Colagem{"crlf_cortado_entre_o_cr_e_o_lf",
                {{"\x1b[200~1 I I\r"}, {"\n2 X I\r"}, {"\n\x1b[201~"}}},
        Colagem{"crlf_sem_marcas", {{"1 I I\r\n2 X I\r\n"}}},
        Colagem{"cr_e_lf_sozinhos", {{"\x1b[200~1 I I\r2 X I\n\x1b[201~"}}}),
    casos::PeloNome());

// Bursts at the first question, after one cycle typed, and the screen they
// leave.
struct RajadasNaPergunta {
  const char* nome;
  Rajadas rajadas;   // from the first question on
  std::string tela;  // from the second menu on
};

class DepoisDoPrimeiroCiclo
    : public TecladoDoConsoleTest,
      public testing::WithParamInterface<RajadasNaPergunta> {
 protected:
  void confereATela() {
    roteiro.rajadas = {{"1 X V\n"}};
    for (const auto& r : GetParam().rajadas) roteiro.rajadas.push_back(r);
    EXPECT_EQ(executa(), 0);
    EXPECT_EQ(roteiro.tela, banner + cicloDigitado("1 X V", resultado("XV")) +
                                GetParam().tela);
    // The program waited for each key in the script, the last too.
    EXPECT_TRUE(roteiro.rajadas.empty()) << roteiro.rajadas.front().bytes;
  }
};

class ColagemSemMarcas : public DepoisDoPrimeiroCiclo {};

// Pasted where no terminal marks it, its first character is no answer to
// the question or the pause, however it looks (but "go on" at the
// question, below): the keys typed after it are.
TEST_P(ColagemSemMarcas, NaoRespondeAPerguntaNemAPausa) { confereATela(); }

INSTANTIATE_TEST_SUITE_P(
    Teclado, ColagemSemMarcas,
    testing::Values(
        RajadasNaPergunta{"comeca_por_n",
                          {{"nn\r"}, {"s"}, {"1 I I\n"}, {"n"}, {"x"}},
                          novoCiclo + menu + "nn\n" + opcaoInvalida +
                              cicloDigitado("1 I I", resultado("II")) + fim +
                              pausa + "\n"},
        // An answer with more than one line end behind it, or a line
        // after it, is no answer and its Enter.
        RajadasNaPergunta{"n_e_dois_fins_de_linha",
                          {{"n\r\r"}, {"s"}, {"1 I I\n"}, {"n"}, {"x"}},
                          novoCiclo + menu + "n\n" + opcaoInvalida + menu +
                              "\n" + opcao + "1 I I\n" + primeiro + segundo +
                              resultado("II") + pergunta + fim + pausa + "\n"},
        RajadasNaPergunta{"n_e_uma_linha",
                          {{"n\rXII\r"}, {"s"}, {"1 I I\n"}, {"n"}, {"x"}},
                          novoCiclo + menu + "n\n" + opcaoInvalida + menu +
                              "XII\n" + opcaoInvalida +
                              cicloDigitado("1 I I", resultado("II")) + fim +
                              pausa + "\n"},
        RajadasNaPergunta{"outra_tecla_e_enter",
                          {{"x\r"}, {"s"}, {"1 I I\n"}, {"n"}, {"x"}},
                          novoCiclo + menu + "x\n" + opcaoInvalida +
                              cicloDigitado("1 I I", resultado("II")) + fim +
                              pausa + "\n"},
        RajadasNaPergunta{
            "s_na_pausa", {{"n"}, {"s\n"}, {"x"}}, fim + pausa + "\n"},
        // An Enter with keys behind it in the same burst is pasted too.
        RajadasNaPergunta{"comeca_pelo_fim_de_linha",
                          {{"\ns"}, {"n"}, {"x"}},
                          fim + pausa + "\n"},
        RajadasNaPergunta{
            "na_pausa", {{"n"}, {"1 I I\n"}, {"x"}}, fim + pausa + "\n"},
        RajadasNaPergunta{"enter_sozinho_responde",
                          {{"\n"}, {"n"}, {"x"}},
                          opcaoInvalida + pergunta + fim + pausa + "\n"}),
    casos::PeloNome());

struct RespostaEmRajada {
  const char* nome;
  Rajadas rajadas;    // from the first question on, the last at the pause
  std::string ciclo;  // the cycle they start, as shown
};

class RespostaComOQueVemDepois
    : public TecladoDoConsoleTest,
      public testing::WithParamInterface<RespostaEmRajada> {};

// "s", then the option and Enter, typed one by one and joined into one
// burst by a link that bunches keys: the "s" answers, and the rest goes
// to the prompts after it, however much of the next cycle it holds.
TEST_P(RespostaComOQueVemDepois, ContinuaELevaORestoAosPedidos) {
  roteiro.rajadas = {{"1 X V\n"}};
  for (const auto& r : GetParam().rajadas) roteiro.rajadas.push_back(r);
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + cicloDigitado("1 X V", resultado("XV")) +
                              novoCiclo + GetParam().ciclo + fim + pausa +
                              "\n");
  EXPECT_TRUE(roteiro.rajadas.empty()) << roteiro.rajadas.front().bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, RespostaComOQueVemDepois,
    testing::Values(RespostaEmRajada{"opcao_e_enter",
                                     {{"s3\r"}, {"X II\n"}, {"n"}, {"x"}},
                                     menu + "3\n" + primeiro + "X II\n" +
                                         segundo + resultado("XX") + pergunta},
                    RespostaEmRajada{"ciclo_inteiro",
                                     {{"s3 X II\n"}, {"n"}, {"x"}},
                                     cicloDigitado("3 X II", resultado("XX"))},
                    RespostaEmRajada{"maiuscula",
                                     {{"S2 X I\r"}, {"n"}, {"x"}},
                                     cicloDigitado("2 X I", resultado("IX"))}),
    casos::PeloNome());

class RespostaEEnter : public DepoisDoPrimeiroCiclo {};

// An answer and the Enter pressed after it out of habit, joined in one
// burst by a slow link or a terminal that sends CR LF: the key answers, and
// the line end reaches neither the next prompt, which is shown once, nor
// the pause, which waits for a key of its own.
TEST_P(RespostaEEnter, RespondeEOFimDeLinhaNaoVaiAdiante) { confereATela(); }

RajadasNaPergunta encerra(const char* nome, const char* rajada) {
  return {nome, {{rajada}, {"x"}}, fim + pausa + "\n"};
}

RajadasNaPergunta continua(const char* nome, const char* rajada) {
  return {
      nome,
      {{rajada}, {"2 X I\n"}, {"n"}, {"x"}},
      novoCiclo + cicloDigitado("2 X I", resultado("IX")) + fim + pausa + "\n"};
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, RespostaEEnter,
    testing::Values(encerra("n_cr", "n\r"), encerra("n_maiusculo_cr", "N\r"),
                    encerra("n_lf", "n\n"), encerra("n_crlf", "n\r\n"),
                    continua("s_cr", "s\r"), continua("s_maiusculo_cr", "S\r"),
                    continua("s_lf", "s\n"),
                    continua("s_maiusculo_crlf", "S\r\n")),
    casos::PeloNome());

// A change of the window's width is no key: the question and the pause go
// on waiting for one.
TEST_F(TecladoDoConsoleTest, MudancaDeLarguraNaoRespondeAPerguntaNemAPausa) {
  roteiro.rajadas = {
      {"1 X V\n"}, {"", false, 60}, {"n"}, {"", false, 70}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + cicloDigitado("1 X V", resultado("XV")) +
                              fim + pausa + "\n");
  EXPECT_TRUE(roteiro.rajadas.empty()) << roteiro.rajadas.front().bytes;
}

// A window closed or a link dropped right after a paste: what was pasted
// is handed over, and the program ends instead of asking the keyboard
// that is gone for keys forever.
TEST_F(TecladoDoConsoleTest, TecladoQueSomeDepoisDeUmaColagemTerminaOPrograma) {
  roteiro.rajadas = {{"\x1b[200~1 X V\x1b[201~"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + menu + "1 X V" + primeiro + segundo +
                              resultado("XV") + pergunta + fim);
}

TEST_F(TecladoDoConsoleTest,
       LinhaInacabadaAntesDaPerguntaApareceUmaVezNoPedido) {
  roteiro.rajadas = {{"1 X V\n2 X"}, {"s"}, {" I\n"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela,
            banner + cicloDigitado("1 X V", resultado("XV")) + novoCiclo +
                cicloDigitado("2 X I", resultado("IX")) + fim + pausa + "\n");
}

struct FimDaEntrada {
  const char* nome;
  Rajadas rajadas;
  std::string tela;
};

class CtrlD : public TecladoDoConsoleTest,
              public testing::WithParamInterface<FimDaEntrada> {};

// Whatever comes after in the script is never read once the input ended.
TEST_P(CtrlD, TerminaAEntradaSoNumaLinhaVazia) {
  roteiro.rajadas.assign(GetParam().rajadas.begin(), GetParam().rajadas.end());
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, GetParam().tela);
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, CtrlD,
    testing::Values(
        FimDaEntrada{"numa_rajada_com_a_resposta",
                     {{"1 X V\n"}, {"s\x04"}, {"2 X I\n"}, {"n"}},
                     banner + cicloDigitado("1 X V", resultado("XV")) +
                         novoCiclo + menu + fim},
        FimDaEntrada{"adiantado_atras_de_uma_linha",
                     {{"1 X V\n\x04"}, {"s"}, {"2 X I\n"}, {"n"}},
                     banner + cicloDigitado("1 X V", resultado("XV")) +
                         novoCiclo + menu + fim},
        FimDaEntrada{"no_meio_da_linha_entrega_o_texto",
                     {{"1 X"}, {"\x04"}, {" V\n"}, {"n"}, {"x"}},
                     // As on a terminal: the prompt that read the text
                     // comes after it on the screen.
                     banner + menu + "1 X" + primeiro + " V\n" + segundo +
                         resultado("XV") + pergunta + fim + pausa + "\n"},
        FimDaEntrada{"depois_do_texto_entregue",
                     {{"1 X"}, {"\x04"}, {"\x04"}, {"n"}},
                     banner + menu + "1 X" + primeiro + segundo + fim}),
    casos::PeloNome());

struct Edicao {
  const char* nome;
  std::string teclas;  // typed at the menu, in one burst
  std::string eco;     // shown there; empty: only the line is checked
  bool utf8 = false;
  bool ecoDeControle = true;
  int apaga = 0x7F;  // the terminal's erase character (stty erase)
};

class EdicaoDaLinha : public TecladoDoConsoleTest,
                      public testing::WithParamInterface<Edicao> {};

// Each edit leaves the line 1 X V, which the dialogue then reads.
TEST_P(EdicaoDaLinha, DeixaALinhaEOEcoDoTerminal) {
  roteiro.utf8 = GetParam().utf8;
  roteiro.edicao.ecoDeControle = GetParam().ecoDeControle;
  roteiro.edicao.apaga = GetParam().apaga;
  roteiro.rajadas = {{GetParam().teclas}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  const std::string depois =
      primeiro + segundo + resultado("XV") + pergunta + fim + pausa + "\n";
  ASSERT_GE(roteiro.tela.size(), depois.size());
  EXPECT_EQ(roteiro.tela.substr(roteiro.tela.size() - depois.size()), depois)
      << roteiro.tela;
  if (!GetParam().eco.empty()) {
    EXPECT_EQ(roteiro.tela, banner + menu + GetParam().eco + depois);
  }
}

const std::string kApaga = "\b \b";

INSTANTIATE_TEST_SUITE_P(
    Teclado, EdicaoDaLinha,
    testing::Values(
        Edicao{"apaga",
               "3\x7f"
               "1 X V\n",
               "3" + kApaga + "1 X V\n"},
        Edicao{"ctrl_h_tambem_apaga", "3\b1 X V\n", "3" + kApaga + "1 X V\n"},
        Edicao{"apaga_euro_inteiro",
               "\xe2\x82\xac\x7f"
               "1 X V\n",
               "\xe2\x82\xac" + kApaga + "1 X V\n", true},
        Edicao{"apaga_emoji_inteiro",
               "\xf0\x9f\x98\x80\x7f"
               "1 X V\n",
               "\xf0\x9f\x98\x80" + kApaga + kApaga + "1 X V\n", true},
        Edicao{"apaga_a_til_inteiro_em_utf8",
               "\xc3\xa3\x7f"
               "1 X V\n",
               "\xc3\xa3" + kApaga + "1 X V\n", true},
        Edicao{"sem_utf8_apaga_um_byte",
               "\xc3\xa3\x7f\x7f"
               "1 X V\n",
               "\xc3\xa3" + kApaga + kApaga + "1 X V\n", false},
        Edicao{
            "ctrl_u_apaga_a_linha",
            "2 X I\x15"
            "1 X V\n",
            "2 X I" + kApaga + kApaga + kApaga + kApaga + kApaga + "1 X V\n"},
        Edicao{"ctrl_w_apaga_a_palavra", "1 X I\x17V\n",
               "1 X I" + kApaga + "V\n"},
        Edicao{"ctrl_w_leva_os_brancos_e_a_palavra", "1 X II  \x17V\n",
               "1 X II  " + kApaga + kApaga + kApaga + kApaga + "V\n"},
        // A word is letters, digits and _: Ctrl-W stops at the +.
        Edicao{"ctrl_w_para_no_que_nao_e_palavra", "1 X V+I\x17\x7f\n",
               "1 X V+I" + kApaga + kApaga + "\n"},
        // A control character only goes in through Ctrl-V.
        Edicao{"controle_apagado",
               "\x16\x01\x7f"
               "1 X V\n",
               "^A" + kApaga + kApaga + "1 X V\n"},
        // Shown as nothing, it takes no column: nothing to erase.
        Edicao{"controle_apagado_sem_echoctl",
               "\x16\x01\x7f"
               "1 X V\n",
               "1 X V\n", false, false},
        // From column 7, behind the prompt, a Tab takes one column, drawn
        // as the space it takes.
        Edicao{"tab",
               "\t\x7f"
               "1 X V\n",
               " " + kApaga + "1 X V\n"},
        Edicao{"controle_sem_funcao_nao_entra",
               "\x07\x0f"
               "1 X\x1c V\n",
               "1 X V\n"},
        Edicao{"ctrl_v_literal", "1 X\x16\x17\x7f V\n",
               "1 X^W" + kApaga + kApaga + " V\n"},
        Edicao{"esquerda_e_ctrl_u_deixam_o_cursor_no_texto",
               "2 X IV\x1b[D\x1b[D\x15"
               "1 X V\n",
               ""},
        Edicao{"direita_sobre_o_euro",
               "1 \xe2\x82\xacX V\x1b[H\x1b[C\x1b[C\x1b[C\x7f\n", "", true},
        Edicao{"fim_do_console_linux", "1 X\x1b[H\x1b[4~ V\n", ""},
        Edicao{"fim_ss3_e_1_til", "X\x1b[1~1 \x1bOF V\n", ""},
        Edicao{"ctrl_w_leva_o_sublinhado", "1 X I_V\x17V\n", ""},
        // Letters outside ASCII are part of a word, as on Linux.
        Edicao{"ctrl_w_leva_as_letras_fora_do_ascii", "1 X \xc3\xa3V\x17V\n",
               "1 X \xc3\xa3V" + kApaga + kApaga + "V\n", true},
        // What a word key kills, Ctrl-Y puts back.
        Edicao{"ctrl_w_e_ctrl_y", "1 X V\x17\x19\n", ""},
        Edicao{"alt_backspace_e_ctrl_y", "1 X V\x1b\x7f\x19\n", ""},
        // Pasted text between two kills ends the run, as a typed key does.
        Edicao{"colagem_entre_dois_cortes",
               "1 X IV\x17\x1b[200~V\x1b[201~\x17\x19\n", ""},
        // The C1 controls of Latin-1 would act on the terminal: each is
        // shown as one ?, which Backspace erases.
        Edicao{"c1_em_latin1_mostrado_como_interrogacao",
               "\x85\x9b\x7f\x7f"
               "1 X V\n",
               "??" + kApaga + kApaga + "1 X V\n"},
        // stty erase '#': the erase character typed, and in a paste, which
        // the editor takes as text typed ahead.
        Edicao{"erase_do_usuario", "3#1 X V\n", "3" + kApaga + "1 X V\n", false,
               true, '#'},
        Edicao{"erase_do_usuario_numa_colagem", "\x1b[200~3#1 X V\x1b[201~\n",
               "3" + kApaga + "1 X V\n", false, true, '#'},
        Edicao{"ctrl_a_e_ctrl_e",
               "X V\x01"
               "1 \x05\n",
               ""},
        Edicao{"ctrl_b_ctrl_f_ctrl_k_ctrl_y", "1 X\x02\x06V\x02\x0b \x19\n",
               ""},
        Edicao{"f3_do_console_linux_nada_escreve", "1 X V\x1b[[C\n", ""},
        Edicao{"alt_b_alt_d_alt_f",
               "1 I X V\x1b"
               "b\x1b"
               "b\x1b"
               "b\x1b"
               "d\x1b[3~\x1b"
               "f\x1b"
               "f\n",
               ""},
        Edicao{"ctrl_esquerda_alt_backspace",
               "1 X II V\x1b[1;5D\x1b\x7f\x1b[1;5C\n", ""},
        Edicao{"inicio",
               "X V\x1b[H"
               "1 \n",
               ""},
        Edicao{"esquerda_e_delete", "1 X IV\x1b[D\x1b[D\x1b[3~\n", ""},
        Edicao{"direita_e_fim", "1 V\x1b[H\x1b[C\x1b[CX \x1b[F\n", ""},
        Edicao{"apaga_no_meio", "1 XX V\x1b[D\x1b[D\x7f\n", ""}),
    casos::PeloNome());

// Typed in the burst of the answer, and so edited at the next prompt.
TEST_F(TecladoDoConsoleTest, EdicaoNaRajadaDaResposta) {
  roteiro.rajadas = {{"1 I I\n"},
                     {"s2 X I\x15"
                      "1 X I\x17V"},
                     {"\n"},
                     {"n"},
                     {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + cicloDigitado("1 I I", resultado("II")) +
                              novoCiclo + menu + "2 X I" + kApaga + kApaga +
                              kApaga + kApaga + kApaga + "1 X I" + kApaga +
                              "V\n" + primeiro + segundo + resultado("XV") +
                              pergunta + fim + pausa + "\n");
}

TEST_F(TecladoDoConsoleTest, CimaEBaixoTrazemAsLinhasDeAntes) {
  roteiro.rajadas = {{"1 X V\n"},
                     {"s"},
                     {"2 X I\n"},
                     {"s"},
                     // Up twice, down once: the second line; then the first.
                     {"\x1b[A\x1b[A\x1b[B\n"},
                     {"s"},
                     {"\x1b[A\x1b[A\n"},
                     {"n"},
                     {"x"}};
  EXPECT_EQ(executa(), 0);
  const std::size_t segunda = roteiro.tela.find(resultado("IX"));
  ASSERT_NE(segunda, std::string::npos);
  const std::size_t terceira = roteiro.tela.find(resultado("IX"), segunda + 1);
  ASSERT_NE(terceira, std::string::npos) << roteiro.tela;
  EXPECT_NE(roteiro.tela.find(resultado("XV"), terceira), std::string::npos)
      << roteiro.tela;
}

TEST_F(TecladoDoConsoleTest, AltComATeclaCortadaDepoisDoEscNaoEscreveALetra) {
  roteiro.rajadas = {{"1 X V"}, {"\x1b"}, {"I", true}, {"\n"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_NE(roteiro.tela.find(resultado("XV")), std::string::npos)
      << roteiro.tela;
}

// Ctrl-D hands over the text wherever the cursor is: only an empty line
// ends the input.
TEST_F(TecladoDoConsoleTest, CtrlDNoInicioDaLinhaEntregaOTexto) {
  roteiro.rajadas = {{"1 X V\x1b[H\x04"}, {"\n"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_NE(roteiro.tela.find(resultado("XV")), std::string::npos)
      << roteiro.tela;
}

TEST_F(TecladoDoConsoleTest, BaixoDevolveALinhaQueSeDigitavaAntesDoCima) {
  roteiro.rajadas = {
      {"1 X I\n"}, {"s"}, {"1 X V\x1b[A\x1b[B\n"}, {"s"}, {"1 X V\x10\x0e\n"},
      {"n"},       {"x"}};
  EXPECT_EQ(executa(), 0);
  const std::size_t primeira = roteiro.tela.find(resultado("XV"));
  ASSERT_NE(primeira, std::string::npos) << roteiro.tela;
  EXPECT_NE(roteiro.tela.find(resultado("XV"), primeira + 1), std::string::npos)
      << roteiro.tela;
}

// At the newest line there is nothing below: Down and Ctrl-N leave the
// line as typed.
TEST_F(TecladoDoConsoleTest, BaixoNaLinhaMaisNovaNaoMudaALinha) {
  roteiro.rajadas = {{"1 X V\n"}, {"s"}, {"2 X I\x1b[B\x0e\n"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela,
            banner + cicloDigitado("1 X V", resultado("XV")) + novoCiclo +
                cicloDigitado("2 X I", resultado("IX")) + fim + pausa + "\n");
}

// Keys that came in one write with the line ends, as ssh and mosh join
// them on a slow link: each acts at its prompt, in order, and none of it
// answers the question.
TEST_F(TecladoDoConsoleTest, TeclasNaRajadaDeUmaLinhaValemNoPedidoSeguinte) {
  roteiro.rajadas = {{"1\nXV\x1b[DI\nI\n"},
                     {"s"},
                     {"1\nIX\x1b[H\x1b[3~X\x1b[D\x1b[C\x1b[FV\nII\n"},
                     {"n"},
                     {"x"}};
  EXPECT_EQ(executa(), 0);
  const std::size_t primeira = roteiro.tela.find(resultado("XV"));
  ASSERT_NE(primeira, std::string::npos) << roteiro.tela;
  EXPECT_NE(roteiro.tela.find(resultado("XXVII"), primeira), std::string::npos)
      << roteiro.tela;
}

// A dumb terminal, or none named: not one escape sequence, and a line
// changed other than at its end is shown again on a new row.
TEST_F(TecladoDoConsoleTest, TerminalBurroNaoRecebeSequencias) {
  roteiro.aceitaEscapes = false;
  roteiro.rajadas = {
      {"1 X VI\x7f\x1b[D\x1b[H\x01\n"}, {"s"}, {"\x1b[A\n"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela.find('\x1b'), std::string::npos) << roteiro.tela;
  EXPECT_NE(roteiro.tela.find(menu + "1 X VI" + "\b \b" + "\n" + primeiro),
            std::string::npos)
      << roteiro.tela;
  EXPECT_NE(roteiro.tela.find(menu + "\n" + "Opcao: 1 X V\n" + primeiro),
            std::string::npos)
      << roteiro.tela;
}

struct Tecla {
  const char* nome;
  Rajadas rajadas;
  bool utf8;
  std::size_t invalidas;
};

class UmaTecla : public TecladoDoConsoleTest,
                 public testing::WithParamInterface<Tecla> {};

// However its bytes arrive, one key press gives one answer; a byte that
// only looks like the start of a longer key does not swallow the next.
TEST_P(UmaTecla, DaUmaResposta) {
  roteiro.utf8 = GetParam().utf8;
  roteiro.rajadas = {{"1 I I\n"}};
  for (const auto& r : GetParam().rajadas) roteiro.rajadas.push_back(r);
  roteiro.rajadas.push_back({"n"});
  roteiro.rajadas.push_back({"x"});
  EXPECT_EQ(executa(), 0);
  std::string esperado = banner + cicloDigitado("1 I I", resultado("II"));
  for (std::size_t i = 0; i < GetParam().invalidas; ++i) {
    esperado += opcaoInvalida + pergunta;
  }
  EXPECT_EQ(roteiro.tela, esperado + fim + pausa + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, UmaTecla,
    testing::Values(
        Tecla{"seta_de_uma_vez", {{"\x1b[A"}}, false, 1},
        Tecla{
            "seta_em_pedacos", {{"\x1b"}, {"[", true}, {"A", true}}, false, 1},
        Tecla{"esc_sozinho", {{"\x1b"}}, false, 1},
        Tecla{"f1", {{"\x1bOP"}}, false, 1},
        Tecla{"f5", {{"\x1b[15~"}}, false, 1},
        Tecla{"alt_s", {{"\x1bs"}}, false, 1},
        Tecla{"emoji", {{"\xf0\x9f\x98\x80"}}, true, 1},
        Tecla{"emoji_em_pedacos", {{"\xf0\x9f"}, {"\x98\x80", true}}, true, 1},
        Tecla{"byte_e0_de_code_page", {{"\xe0"}, {"q"}}, false, 2},
        // E0 starts a character of three bytes, as E1 to EF do.
        Tecla{"tailandes_e0", {{"\xe0\xb8\x81"}}, true, 1},
        Tecla{"csi_cortado_e_largado", {{"\x1b["}}, false, 1},
        Tecla{"f2_do_console_linux", {{"\x1b[[B"}}, false, 1},
        Tecla{"inicio_utf8_sem_continuacao", {{"\xc3"}, {"q"}}, true, 2},
        // The second came with the first: text typed ahead, no key.
        Tecla{"segunda_da_rajada_e_texto", {{"qq"}}, false, 1}),
    casos::PeloNome());

// Standard input from a file: what is typed can only ever be keys.
TEST_F(TecladoDoConsoleTest, ComEntradaDeArquivoORestoDaRajadaSaoTeclas) {
  roteiro.entradaEhTeclado = false;
  roteiro.linhas = {"1 X V\n2 X I\n"};
  roteiro.rajadas = {{"s1 "}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("XV")) + novoCiclo +
                              ciclo(resultado("IX")) + opcaoInvalida +
                              pergunta + opcaoInvalida + pergunta + fim +
                              pausa + "\n");
}

// ...and a paste, with nowhere to go, is not keys either.
TEST_F(TecladoDoConsoleTest, ComEntradaDeArquivoAColagemNaoESaoTeclas) {
  roteiro.entradaEhTeclado = false;
  roteiro.linhas = {"1 X V\n2 X I\n"};
  roteiro.rajadas = {{"n1\nn"}, {"s"}, {"q\n"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("XV")) + novoCiclo +
                              ciclo(resultado("IX")) + fim + pausa + "\n");
}

// --- A console with a line input of its own ---

class ConsoleQueEditaTest : public TecladoDoConsoleTest {
 protected:
  void SetUp() override {
    TecladoDoConsoleTest::SetUp();
    roteiro.editaLinhas = true;
  }
};

TEST_F(ConsoleQueEditaTest, RestoDaRajadaEMostradoNoPedidoQueOToma) {
  roteiro.linhas = {"1 X V\n", " X V\n"};
  roteiro.rajadas = {{"s1"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("XV")) + novoCiclo + menu +
                              "<1>" + primeiro + segundo + resultado("XV") +
                              pergunta + fim + pausa + "\n");
}

TEST_F(ConsoleQueEditaTest, LinhasAdiantadasVaoTodasParaAEntrada) {
  roteiro.linhas = {"1 I I\n", "2 X I\n", "3 V V\n"};
  roteiro.linhasAdiantadas = 3;
  roteiro.rajadas = {{"s"}, {"s"}, {"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("II")) + novoCiclo +
                              ciclo(resultado("IX")) + novoCiclo +
                              ciclo(resultado("XXV")) + fim + pausa + "\n");
}

// Far more than a console's own buffer holds: none of it is dropped.
TEST_F(ConsoleQueEditaTest, ColagemGrandeNaoPerdeNenhumaLinha) {
  constexpr int kLinhas = 5000;
  for (int i = 0; i < kLinhas; ++i) roteiro.linhas.push_back("1 I I\n");
  roteiro.linhasAdiantadas = kLinhas;
  for (int i = 1; i < kLinhas; ++i) roteiro.rajadas.push_back({"s"});
  roteiro.rajadas.push_back({"n"});
  roteiro.rajadas.push_back({"x"});
  EXPECT_EQ(executa(), 0);
  std::string esperado = banner + ciclo(resultado("II"));
  for (int i = 1; i < kLinhas; ++i) {
    esperado += novoCiclo + ciclo(resultado("II"));
  }
  EXPECT_EQ(roteiro.tela, esperado + fim + pausa + "\n");
}

TEST_F(ConsoleQueEditaTest, FimDaEntradaDigitadoAdiantadoVemDepoisDasLinhas) {
  roteiro.linhas = {"1 I I\n", "2 X I\n", ""};
  roteiro.linhasAdiantadas = 3;
  roteiro.rajadas = {{"s"}, {"s"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("II")) + novoCiclo +
                              ciclo(resultado("IX")) + novoCiclo + menu + fim);
}

// The keys a paste writes into the console's buffer are all waiting when
// the question reads the first: typed ahead, shown at the prompts that
// take them. A person's key, alone or with another, still answers.
struct NoBuffer {
  const char* nome;
  Rajadas rajadas;   // from the first question on
  std::string tela;  // from the first question's end on
};

class TeclasNoBufferDoConsole : public ConsoleQueEditaTest,
                                public testing::WithParamInterface<NoBuffer> {};

TEST_P(TeclasNoBufferDoConsole, SoAsTeclasRespondem) {
  roteiro.linhas = {"1 X V\n", "2 X I\n"};
  roteiro.rajadas.assign(GetParam().rajadas.begin(), GetParam().rajadas.end());
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela,
            banner + ciclo(resultado("XV")) + GetParam().tela + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Teclado, TeclasNoBufferDoConsole,
    testing::Values(
        NoBuffer{"colagem_com_fim_de_linha",
                 {{"1 I I\n3 V V\n"}, {"s"}, {"s"}, {"n"}, {"x"}},
                 novoCiclo + menu + "<1 I I\n>" + primeiro + segundo +
                     resultado("II") + pergunta + novoCiclo + menu +
                     "<3 V V\n>" + primeiro + segundo + resultado("XXV") +
                     pergunta + fim + pausa},
        NoBuffer{"colagem_que_comeca_por_n",
                 {{"nn\n"}, {"s"}, {"n"}, {"x"}},
                 novoCiclo + menu + "<nn\n>" + opcaoInvalida +
                     ciclo(resultado("IX")) + fim + pausa},
        // Enter comes as a line end of its own in the buffer.
        NoBuffer{"n_e_enter", {{"n\n"}, {"x"}}, fim + pausa},
        NoBuffer{"s_e_enter",
                 {{"s\n"}, {"n"}, {"x"}},
                 novoCiclo + ciclo(resultado("IX")) + fim + pausa},
        // Joined by a slow link, as typed at a terminal.
        NoBuffer{"resposta_com_o_que_vem_depois",
                 {{"s3 X II\n"}, {"n"}, {"x"}},
                 novoCiclo + menu + "<3 X II\n>" + primeiro + segundo +
                     resultado("XX") + pergunta + fim + pausa},
        NoBuffer{"uma_tecla",
                 {{"s"}, {"n"}, {"x"}},
                 novoCiclo + ciclo(resultado("IX")) + fim + pausa},
        // The second is typed ahead, for a prompt: the next
        // question waits for a key of its own.
        NoBuffer{"duas_teclas_sem_fim_de_linha",
                 {{"qs"}, {"n"}, {"x"}},
                 opcaoInvalida + pergunta + fim + pausa}),
    casos::PeloNome());

// --- An empty line ---

struct LinhaVazia {
  const char* nome;
  bool consoleEdita;               // a line input of its own, as on Windows
  std::deque<std::string> linhas;  // what that line input, or a file, gives
  Rajadas rajadas;
  std::string tela;  // after the banner
};

class LinhaVaziaNoConsole : public TecladoDoConsoleTest,
                            public testing::WithParamInterface<LinhaVazia> {};

// Enter on an empty line changes nothing the dialogue reads, and so it
// writes nothing: the prompt is shown again on the row the cursor went
// to, or the program would look hung there. Not after text handed over
// without a line end, which the empty line ends.
TEST_P(LinhaVaziaNoConsole, MostraOPedidoDeNovo) {
  roteiro.editaLinhas = GetParam().consoleEdita;
  roteiro.linhas = GetParam().linhas;
  roteiro.rajadas.assign(GetParam().rajadas.begin(), GetParam().rajadas.end());
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + GetParam().tela + fim + pausa + "\n");
}

const std::string& kOpcao = texto::opcao;

INSTANTIATE_TEST_SUITE_P(
    Teclado, LinhaVaziaNoConsole,
    testing::Values(
        LinhaVazia{"no_menu",
                   false,
                   {},
                   {{"\n"}, {"1 X V\n"}, {"n"}, {"x"}},
                   menu + "\n" + kOpcao + "1 X V\n" + primeiro + segundo +
                       resultado("XV") + pergunta},
        LinhaVazia{"de_brancos_duas_vezes",
                   false,
                   {},
                   {{"  \n"}, {"\n"}, {"1 X V\n"}, {"n"}, {"x"}},
                   menu + "  \n" + kOpcao + "\n" + kOpcao + "1 X V\n" +
                       primeiro + segundo + resultado("XV") + pergunta},
        LinhaVazia{"no_primeiro_numeral",
                   false,
                   {},
                   {{"1\n"}, {"\n"}, {"X V\n"}, {"n"}, {"x"}},
                   menu + "1\n" + primeiro + "\n" + primeiro + "X V\n" +
                       segundo + resultado("XV") + pergunta},
        LinhaVazia{"depois_de_ctrl_d",
                   false,
                   {},
                   {{"1 X V"}, {"\x04"}, {"\n"}, {"n"}, {"x"}},
                   menu + "1 X V" + primeiro + segundo + "\n" +
                       resultado("XV") + pergunta},
        // In a paste or a burst CR LF is one line end; typed one by
        // one, they are two Enters; LF CR is two line ends anywhere.
        LinhaVazia{"colada_em_crlf",
                   false,
                   {},
                   {{"\x1b[200~\r\n1 X V\r\n\x1b[201~"}, {"n"}, {"x"}},
                   menu + "\n" + kOpcao + "1 X V\n" + primeiro + segundo +
                       resultado("XV") + pergunta},
        LinhaVazia{"numa_rajada_em_crlf",
                   false,
                   {},
                   {{"\r\n1 X V\r\n"}, {"n"}, {"x"}},
                   menu + "\n" + kOpcao + "1 X V\n" + primeiro + segundo +
                       resultado("XV") + pergunta},
        LinhaVazia{"cr_e_lf_digitados",
                   false,
                   {},
                   {{"\r"}, {"\n"}, {"1 X V\n"}, {"n"}, {"x"}},
                   menu + "\n" + kOpcao + "\n" + kOpcao + "1 X V\n" + primeiro +
                       segundo + resultado("XV") + pergunta},
        LinhaVazia{"lf_cr_colados",
                   false,
                   {},
                   {{"\x1b[200~\n\r1 X V\n\x1b[201~"}, {"n"}, {"x"}},
                   menu + "\n" + kOpcao + "\n" + kOpcao + "1 X V\n" + primeiro +
                       segundo + resultado("XV") + pergunta},
        LinhaVazia{"no_console_que_edita",
                   true,
                   {"\n", "1\n", " \n", "X V\n"},
                   {{"n"}, {"x"}},
                   menu + kOpcao + primeiro + primeiro + segundo +
                       resultado("XV") + pergunta}),
    casos::PeloNome());

// From a file nothing is shown again.
TEST_F(TecladoDoConsoleTest, LinhaVaziaDeUmArquivoNaoMostraNada) {
  roteiro.entradaEhTeclado = false;
  roteiro.linhas = {"\n\n1 X V\n"};
  roteiro.rajadas = {{"n"}, {"x"}};
  EXPECT_EQ(executa(), 0);
  EXPECT_EQ(roteiro.tela, banner + ciclo(resultado("XV")) + fim + pausa + "\n");
}

}  // namespace
