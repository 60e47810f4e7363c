// The 64-bit Windows build under wine. With no console, the same input must
// give the same dialogue as the Linux build, but for CR LF line ends; on a
// console (wine's, on a pseudo-terminal) the key is taken at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "processo.h"
#include "sessoes.h"
#include "terminal.h"

namespace {

const std::string kLinux = ROMANOS_EXE;
const std::string kWindows = ROMANOS_WINDOWS_64;

std::string achaWine() {
  const std::string candidatos[] = {"/usr/lib/wine/wine64", "/usr/bin/wine64",
                                    "/usr/bin/wine"};
  for (const std::string& c : candidatos) {
    if (access(c.c_str(), X_OK) == 0) return c;
  }
  return "";
}

const std::vector<std::string> kAmbiente = {
    "WINEPREFIX=" ROMANOS_WINEPREFIX, "WINEDEBUG=-all",
    "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY="};

class SessaoNoWindows : public testing::Test {
 protected:
  // One wineserver for all the runs: otherwise each run starts its own,
  // which holds the output pipe open for seconds after the program ends.
  static void SetUpTestSuite() {
    const std::string wine = achaWine();
    if (wine.empty()) return;
    for (const std::string& var : kAmbiente)
      putenv(const_cast<char*>(var.c_str()));
    servidor_ = wine.substr(0, wine.rfind('/') + 1) + "wineserver";
    if (access(servidor_.c_str(), X_OK) != 0) servidor_ = "wineserver";
    const std::string inicia = servidor_ + " -p >/dev/null 2>&1";
    if (std::system(inicia.c_str()) != 0) servidor_.clear();
    // The first run also starts wine's own services, which would otherwise
    // inherit a test's pipes and keep them open.
    const std::string aquece =
        wine + " " + kWindows + " </dev/null >/dev/null 2>&1";
    if (std::system(aquece.c_str()) != 0) std::cerr << "wine warm-up failed\n";
  }

  static void TearDownTestSuite() {
    if (servidor_.empty()) return;
    const std::string para = servidor_ + " -k >/dev/null 2>&1";
    if (std::system(para.c_str()) != 0) servidor_.clear();
  }

  static std::string servidor_;

  void SetUp() override {
    const std::string falta = access(kWindows.c_str(), R_OK) != 0 ? kWindows
                              : wine_.empty()                     ? "wine"
                                                                  : "";
    if (falta.empty()) return;
    if (std::getenv("ROMANOS_EXIGE_WINDOWS") != nullptr) {
      FAIL() << "missing: " << falta;
    }
    GTEST_SKIP() << "missing " << falta << ": Windows build not checked";
  }

  Execucao noWindows(const std::string& entrada) {
    return executa({wine_, kWindows}, entrada, 120000, kAmbiente);
  }

  const std::string wine_ = achaWine();
};

std::string SessaoNoWindows::servidor_;

TEST_F(SessaoNoWindows, MesmoDialogoQueNoLinux) {
  for (const Sessao& sessao : sessoes()) {
    SCOPED_TRACE(sessao.nome);
    const Execucao linux = executa({kLinux}, sessao.entrada);
    const Execucao windows = noWindows(sessao.entrada);
    ASSERT_TRUE(windows.terminou);
    EXPECT_EQ(windows.status, 0);
    EXPECT_EQ(semCR(windows.saida), linux.saida);
    EXPECT_EQ(linux.saida, sessao.saida);
  }
}

TEST_F(SessaoNoWindows, LinhasTerminamEmCRLF) {
  const Execucao windows = noWindows("1 XIV VI n");
  ASSERT_TRUE(windows.terminou);
  EXPECT_NE(windows.saida.find("\r\n O resultado e:  XX\r\n"),
            std::string::npos);
  EXPECT_EQ(windows.saida.find("\n\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SessaoNoWindows, NoConsoleTeclaImediataEOTilLegivel) {
  Terminal t({wine_, kWindows}, {"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(t.espera("Opcao:", 0)) << "wine gave no console";
  // Wine's console reads the terminal raw; typed sooner, Enter would reach
  // it as a line feed.
  ASSERT_TRUE(t.esperaModoTecla(true));
  t.digita("2 X X\r");
  // The console shows the a with tilde, here in the terminal's UTF-8.
  ASSERT_TRUE(t.espera("Resultado ZERO. N\xc3\xa3o existe nos romanos!"));
  ASSERT_TRUE(t.espera("(S ou N)?:"));
  t.digita("q");
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", 1));
  t.digita("\x1b[A");  // an arrow: 0xE0 and a code from _getch, one key
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", 2));
  t.digita("s");
  ASSERT_TRUE(t.esperaVezes("Digite a operacao", 2));
  t.digita("1 I I\r");
  ASSERT_TRUE(t.espera("O resultado e:  II"));
  ASSERT_TRUE(t.esperaVezes("(S ou N)?:", 4));
  t.digita("n");
  ASSERT_TRUE(t.espera("Pressione qualquer tecla para continuar. . ."));
  EXPECT_EQ(t.esperaFim(300), -1) << "the pause did not wait for a key";
  t.digita("z");
  EXPECT_EQ(t.esperaFim(30000), 0);

  const std::string texto = semControles(t.tela());
  EXPECT_EQ(conta(texto, "Opcao Invalida"), 2u) << texto;
  // Neither key was echoed behind the question.
  EXPECT_EQ(conta(texto, "(S ou N)?:Opcao Invalida"), 2u) << texto;
}

}  // namespace
