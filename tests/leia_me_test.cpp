// The README's examples of answers from a pipe, read from the README and
// given to a shell at a terminal, as a reader would type them there.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "terminal.h"
#include "textos.h"

namespace {

const std::string kPrograma = ROMANOS_EXE;
const std::string& kPergunta = texto::pergunta;
const std::string& kPausa = texto::pausa;

std::string leiaMe() {
  std::ifstream arquivo(ROMANOS_LEIA_ME, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(arquivo), {});
}

// The first command of the README that pipes printf's answers to romanos,
// as padrao finds it (its first group).
std::string exemplo(const std::regex& padrao) {
  const std::string texto = leiaMe();
  std::smatch achado;
  return std::regex_search(texto, achado, padrao) ? achado[1].str() : "";
}

// romanos by name, as installed, from the build.
Terminal numShell(const std::string& comando) {
  return Terminal(
      {"/bin/sh", "-c", comando},
      {"LC_ALL=C",
       "PATH=" + kPrograma.substr(0, kPrograma.rfind('/')) + ":/usr/bin:/bin"});
}

// The example in a code block, its output piped too: nobody sees the
// question, so it runs to the end by itself and prints what the README
// says it prints.
TEST(LeiaMe, ExemploDoPipeTerminaSozinhoNoTerminal) {
  const std::string comando =
      exemplo(std::regex("\n    (printf '[^\n]*\\| romanos[^\n]*)\n"));
  ASSERT_FALSE(comando.empty()) << "no indented printf ... | romanos line";
  Terminal t = numShell(comando);
  ASSERT_EQ(t.esperaFim(), 0) << comando << " waited:\n" << t.tela();
  const std::string saida = semControles(t.tela());
  ASSERT_EQ(saida, " O resultado e:  CXLIV\r\n") << comando;
  EXPECT_NE(leiaMe().find("prints `" + saida.substr(0, saida.size() - 2) + "`"),
            std::string::npos)
      << "the README does not say what " << comando << " prints";
}

// The same answers with the output at the terminal, as the README says:
// the question is asked there and the keyboard answers it, and the pause
// waits for one more key, as it does only with a keyboard.
TEST(LeiaMe, ExemploNoTerminalEsperaOTeclado) {
  const std::string comando =
      exemplo(std::regex("`(printf '[^`]*' \\| romanos)`"));
  ASSERT_FALSE(comando.empty()) << "no `printf ... | romanos` in the text";
  Terminal t = numShell(comando);
  ASSERT_TRUE(t.espera(kPergunta)) << t.tela();
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.digita("n");
  ASSERT_TRUE(t.espera(" Fim \r\n" + kPausa)) << t.tela();
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0) << t.tela();
  EXPECT_EQ(conta(t.tela(), " O resultado e:  CXLIV\r\n"), 1u) << t.tela();
}

}  // namespace
