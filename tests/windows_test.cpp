// The Windows builds, 32 and 64 bits, under wine. With no console, the same
// input must give the same dialogue as the Linux build, but for CR LF line
// ends; on a console (wine's, on a pseudo-terminal) the key is taken at
// once and typed text reaches the prompt it was typed for, as on Linux.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "casos.h"
#include "processo.h"
#include "sessoes.h"
#include "terminal.h"

namespace {

using casos::operator<<;

const std::string kLinux = ROMANOS_EXE;

// The Linux program in the C locale, whose pipe gets the texts as they
// are, Latin-1, as the Windows programs write them to a pipe or a file.
Execucao executaNoLocaleC(const std::vector<std::string>& argumentos,
                          const std::string& entrada) {
  return executa(argumentos, entrada, kPrazoMs, {"LC_ALL=C"});
}

// It starts 32-bit programs as well; /usr/bin/wine would go through the
// emulated 32-bit loader even for the 64-bit one.
const std::string kWine = "/usr/lib/wine/wine64";
const std::string kServidor = "/usr/lib/wine/wineserver";
// What wine64 hands a 32-bit program to (Debian's wine32), an i386 binary
// that this kernel runs only through qemu's binfmt entry.
const std::string kWine32 = "/usr/lib/wine/wine";
const std::string kBinfmt32 = "/proc/sys/fs/binfmt_misc/qemu-i386";

struct Executavel {
  const char* nome;
  std::string caminho;
  bool de32Bits;
};

// The one executable this process tests, named by ROMANOS_WINDOWS_EXE
// (win32 or win64), so that ctest runs the two side by side, each in a
// process and a prefix of its own.
const std::vector<Executavel>& executaveis() {
  static const std::vector<Executavel> lista = [] {
    const char* pedido = std::getenv("ROMANOS_WINDOWS_EXE");
    for (const Executavel& exe :
         {Executavel{"win32", ROMANOS_WINDOWS_32, true},
          Executavel{"win64", ROMANOS_WINDOWS_64, false}}) {
      if (pedido != nullptr && std::strcmp(pedido, exe.nome) == 0) {
        return std::vector<Executavel>{exe};
      }
    }
    std::fprintf(stderr, "ROMANOS_WINDOWS_EXE=%s: say win32 or win64\n",
                 pedido == nullptr ? "" : pedido);
    std::exit(2);
  }();
  return lista;
}

// Two prefixes being set up at once would race over one folder.
const std::string& prefixo() {
  static const std::string pasta =
      std::string(ROMANOS_WINEPREFIX) + "-" + executaveis().front().nome;
  return pasta;
}

// Errors only: wine's fixme lines would bury them. One locale for every
// run, so that wine never sees it change and reconfigures the prefix.
const std::vector<std::string>& ambienteDoWine() {
  static const std::vector<std::string> ambiente = {
      "WINEPREFIX=" + prefixo(), "WINEDEBUG=fixme-all", "LC_ALL=C.UTF-8",
      "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY="};
  return ambiente;
}

// Wine through qemu's emulation starts slowly, the more so on a busy
// machine: every wait on it has this deadline, before prazo() scales it.
constexpr int kPrazoDoWineMs = 3 * kPrazoMs;

bool binfmt32Ligado() {
  std::ifstream entrada(kBinfmt32);
  std::string estado;
  return std::getline(entrada, estado) && estado == "enabled";
}

// Under qemu's i386 emulation wine now and then cannot map the page it
// shares with its server, and gives up before the program starts. Such a
// start tells nothing of the program, so it is tried again, and what wine
// said is printed whole.
constexpr char kWineNaoCarregou[] = "failed to map the shared user data";

void ditoAoTentarDeNovo(const std::string& oQue) {
  std::cerr << "wine did not start the program; trying again. What it said:\n"
            << oQue << "\n";
}

Execucao noWine(const std::vector<std::string>& argumentos,
                const std::string& entrada) {
  Execucao e;
  for (int vez = 1;; ++vez) {
    e = executa(argumentos, entrada, kPrazoDoWineMs);
    if (vez == 3 || e.erros.find(kWineNaoCarregou) == std::string::npos) break;
    ditoAoTentarDeNovo(e.erros);
  }
  return e;
}

// primeiro: what the program shows first.
std::unique_ptr<Terminal> abreNoWine(const std::vector<std::string>& argumentos,
                                     const std::vector<std::string>& ambiente,
                                     const std::string& primeiro = "Opcao:") {
  for (int vez = 1;; ++vez) {
    auto t = std::make_unique<Terminal>(argumentos, ambiente);
    t->definePrazo(kPrazoDoWineMs);
    if (vez == 3 || t->espera(primeiro, 0) ||
        t->tela().find(kWineNaoCarregou) == std::string::npos) {
      return t;
    }
    ditoAoTentarDeNovo(t->tela());
  }
}

// Nothing outside tells when a key request has started reading wine's
// console, and a line already waiting then would be typed-ahead text: a
// burst meant for the question comes this long after it is shown (longer
// for a slow machine, by ROMANOS_PRAZO_FATOR).
void antesDaRajada(int fracao = 1) {
  usleep(static_cast<useconds_t>(prazo(700 / fracao)) * 1000);
}

// What this machine lacks to run exe, or "".
std::string falta(const Executavel& exe) {
  if (access(exe.caminho.c_str(), R_OK) != 0) {
    return exe.caminho + " (not built: MinGW-w64 cross compilers missing?)";
  }
  if (access(kWine.c_str(), X_OK) != 0) return kWine + " (Debian: wine64)";
  if (exe.de32Bits) {
    if (access(kWine32.c_str(), X_OK) != 0) {
      return kWine32 + " (Debian: wine32:i386)";
    }
    if (!binfmt32Ligado()) {
      return "qemu's i386 binfmt entry " + kBinfmt32 +
             " (Debian: qemu-user; register it as root with bash .ci/wine)";
    }
  }
  return "";
}

// One prefix per executable, made and booted before the first session,
// with one wineserver for all the runs: a session that races a prefix still
// being set up, or a server of its own, fails or holds the output pipe open
// for seconds after the program ends.
class PrefixoDoWine : public testing::Environment {
 public:
  void SetUp() override {
    if (access(kWine.c_str(), X_OK) != 0) return;
    for (const std::string& var : ambienteDoWine()) {
      putenv(const_cast<char*>(var.c_str()));
    }
    mkdir(prefixo().c_str(), 0755);
    // A new prefix goes on setting itself up after wineboot returns (the
    // 32-bit half under emulation, slowly): wineserver -w waits until every
    // process of that has ended. The background services keep the streams
    // of whoever started them, so they get none.
    const std::string boot = kWine +
                             " wineboot -i </dev/null >/dev/null 2>&1 && " +
                             kServidor + " -w";
    // A prefix already made is booted by its first program.
    const bool novo = access((prefixo() + "/system.reg").c_str(), F_OK) != 0;
    if (novo && std::system(boot.c_str()) != 0) erro_ = "wineboot -i failed";
    const std::string servidor = kServidor + " -p >/dev/null 2>&1";
    if (erro_.empty() && std::system(servidor.c_str()) != 0) {
      erro_ = "wineserver -p failed";
    }
    for (const Executavel& exe : executaveis()) {
      if (!erro_.empty() || !falta(exe).empty()) continue;
      // The first program starts wine's services, which keep the streams
      // they were given: a test's pipes would then stay open until its
      // deadline. Given none here, they hold nothing of anyone's.
      const std::string aquece =
          kWine + " " + exe.caminho + " </dev/null >/dev/null 2>&1";
      if (std::system(aquece.c_str()) != 0) {
        erro_ = std::string("wine cannot start ") + exe.nome;
        continue;
      }
      const Execucao e = noWine({kWine, exe.caminho}, "");
      if (!e.terminou ||
          semCR(e.saida) != texto::banner + texto::menu + texto::fim) {
        erro_ = std::string("the prefix does not run ") + exe.nome +
                ", status " + std::to_string(e.status) + ", stderr:\n" +
                e.erros;
      }
      if (erro_.empty()) aqueceConsole(exe);
    }
  }

  // A console on a terminal needs wine's desktop process, which the first
  // such session starts; on a busy machine it may not be up in time, and
  // that session then takes no keys. A whole session here, repeated until
  // one goes through, takes that on before the tests.
  static void aqueceConsole(const Executavel& exe) {
    std::string tela;
    for (int vez = 0; vez < 3; ++vez) {
      const std::unique_ptr<Terminal> aberto =
          abreNoWine({kWine, exe.caminho}, {});
      Terminal& t = *aberto;
      const bool foi =
          t.espera("Opcao:", 0) && t.esperaModoTecla(true) &&
          (t.digita("1 I I\r"), t.espera("(S ou N)?:")) &&
          (antesDaRajada(), t.digita("n"), t.espera("continuar. . .")) &&
          (t.digita("z"), t.esperaFim() == 0);
      tela = t.tela();
      if (foi) return;
    }
    erro_ = std::string("wine's console took no keys from ") + exe.nome +
            ", screen:\n" + tela;
  }

  void TearDown() override {
    if (access(kServidor.c_str(), X_OK) != 0) return;
    const std::string para = kServidor + " -k >/dev/null 2>&1";
    if (std::system(para.c_str()) != 0) return;
  }

  static std::string erro_;
};

std::string PrefixoDoWine::erro_;

const testing::Environment* const kPrefixoDoWine =
    testing::AddGlobalTestEnvironment(new PrefixoDoWine);

// Skips a test of exe where this machine cannot run it, or fails it where
// that is required (CI); either way the test body does not run.
void exigeOuPula(const Executavel& exe) {
  const std::string faz = falta(exe);
  if (!faz.empty()) {
    if (std::getenv("ROMANOS_EXIGE_WINDOWS") != nullptr) {
      FAIL() << "missing: " << faz;
    }
    GTEST_SKIP() << "missing " << faz << ": " << exe.nome
                 << " build not checked";
  }
  ASSERT_EQ(PrefixoDoWine::erro_, "");
}

class NoWindows : public testing::TestWithParam<Executavel> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(exigeOuPula(GetParam())); }

  const std::string& exe() const { return GetParam().caminho; }
};

// A path as a Windows program under wine names it.
std::string comoNoWindows(std::string caminho) {
  for (char& c : caminho) {
    if (c == '/') c = '\\';
  }
  return "Z:" + caminho;
}

using SemConsole = NoWindows;

TEST_P(SemConsole, MesmoDialogoQueNoLinux) {
  for (const Sessao& sessao : sessoes()) {
    SCOPED_TRACE(sessao.nome);
    const Execucao linux = executaNoLocaleC({kLinux}, sessao.entrada);
    const Execucao windows = noWine({kWine, exe()}, sessao.entrada);
    ASSERT_TRUE(windows.terminou) << "stderr:\n" << windows.erros;
    EXPECT_EQ(windows.status, 0) << "stderr:\n" << windows.erros;
    EXPECT_EQ(semCR(windows.saida), linux.saida) << "stderr:\n"
                                                 << windows.erros;
    EXPECT_EQ(linux.saida, sessao.saida);
  }
}

TEST_P(SemConsole, LinhasTerminamEmCRLF) {
  const Execucao windows = noWine({kWine, exe()}, "1 XIV VI n");
  ASSERT_TRUE(windows.terminou) << "stderr:\n" << windows.erros;
  EXPECT_NE(windows.saida.find("\r\n O resultado e:  XX\r\n"),
            std::string::npos);
  EXPECT_EQ(windows.saida.find("\n\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Exes, SemConsole, testing::ValuesIn(executaveis()),
                         casos::PeloNome());

// On wine's console; a failing test shows what the screen got.
class NoConsole : public NoWindows {
 protected:
  Terminal& abre(const std::vector<std::string>& ambiente) {
    terminal_ = abreNoWine({kWine, exe()}, ambiente);
    return *terminal_;
  }

  void TearDown() override {
    if (HasFailure() && terminal_) {
      std::cout << "screen:\n" << terminal_->tela() << "\n";
    }
  }

  std::unique_ptr<Terminal> terminal_;
};

// Wine's console reads the terminal raw only once it is up; typed sooner,
// Enter would reach it as a line feed.
testing::AssertionResult esperaConsoleDoWine(Terminal& t) {
  testing::AssertionResult pronto = t.espera("Opcao:", 0);
  if (!pronto) return pronto << ": wine gave no console";
  return t.esperaModoTecla(true);
}

TEST_P(NoConsole, TeclaImediataSemEcoSetaUmaTeclaTilLegivelPausaEspera) {
  Terminal& t = abre({"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(esperaConsoleDoWine(t));
  t.digita("2 X X\r");
  // The console shows the a with tilde, here in the terminal's UTF-8.
  ASSERT_TRUE(t.espera("Resultado ZERO. N\xc3\xa3o existe nos romanos!"));
  ASSERT_TRUE(t.espera("(S ou N)?:"));
  t.digita("q");
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", 1));
  t.digita("\x1b[A");
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", 2));
  t.digita("\x1b[15~");  // F5
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", 3));
  t.digita("s");
  ASSERT_TRUE(t.esperaVezes("Digite a operacao", 2));
  t.digita("1 I I\r");
  ASSERT_TRUE(t.espera("O resultado e:  II"));
  ASSERT_TRUE(t.esperaVezes("(S ou N)?:", 5));
  t.digita("n");
  ASSERT_TRUE(t.espera("Pressione qualquer tecla para continuar. . ."));
  EXPECT_TRUE(t.aindaRodaApos(300)) << "the pause did not wait for a key";
  t.digita("z");
  EXPECT_EQ(t.esperaFim(), 0);

  const std::string texto = semControles(t.tela());
  EXPECT_EQ(conta(texto, "Opcao Invalida"), 3u) << texto;
  // None of the keys was echoed behind the question.
  EXPECT_EQ(conta(texto, "(S ou N)?:Opcao Invalida"), 3u) << texto;
}

// An empty line at the console's own line input changes nothing the
// dialogue reads: the prompt is shown again on the row its Enter went to.
TEST_P(NoConsole, LinhaVaziaMostraOPedidoDeNovo) {
  Terminal& t = abre({"LC_ALL=C"});
  ASSERT_TRUE(esperaConsoleDoWine(t));
  t.digita("\r");
  ASSERT_TRUE(t.esperaVezes("Opcao:", 2));
  t.digita("1 X V\r");
  ASSERT_TRUE(t.espera("O resultado e:  XV"));
  ASSERT_TRUE(t.espera("(S ou N)?:"));
  t.digita("n");
  ASSERT_TRUE(t.espera("Pressione qualquer tecla para continuar. . ."));
  t.digita("x");
  EXPECT_EQ(t.esperaFim(), 0);
}

// The screen as text: wine's console moves the cursor over a blank rather
// than writing it, and ends lines with CR CR LF.
std::string textoDoWine(const std::string& tela) {
  std::string espacado;
  for (std::size_t i = 0; i < tela.size(); ++i) {
    std::size_t fim = i + 2;
    while (fim < tela.size() && tela[fim] >= '0' && tela[fim] <= '9') ++fim;
    if (tela.compare(i, 2, "\x1b[") == 0 && fim > i + 2 && fim < tela.size() &&
        tela[fim] == 'C') {
      espacado.append(std::stoul(tela.substr(i + 2, fim - i - 2)), ' ');
      i = fim;
      continue;
    }
    espacado += tela[i];
  }
  std::string texto;
  for (char c : semControles(espacado)) {
    if (c != '\r') texto += c;
  }
  return texto;
}

// What the dialogue did, in order: menus, refusals, results, farewell.
std::vector<std::string> desfechos(const std::string& texto) {
  static const std::regex marcos(
      "Digite a operacao|Opcao Invalida|O resultado e:  [IVXLCDM]+|"
      "Resultado ZERO| Fim");
  std::vector<std::string> lista;
  for (auto m = std::sregex_iterator(texto.begin(), texto.end(), marcos);
       m != std::sregex_iterator(); ++m) {
    lista.push_back(m->str());
  }
  return lista;
}

struct Passo {
  std::string espera;  // typed once the screen holds this vezes times
  std::size_t vezes;
  std::string teclas;
};

struct Colagem {
  const char* nome;
  std::vector<Passo> passos;
  std::vector<std::string> desfechos;
  const char* naTela;  // what the prompt shows of text not typed at it
};

const char kPergunta[] = "(S ou N)?:";
const char kPausa[] = "continuar. . .";

// Types each step on t; wine is false for the Linux build.
testing::AssertionResult conduz(Terminal& t, const std::vector<Passo>& passos,
                                bool wine) {
  for (const Passo& passo : passos) {
    testing::AssertionResult pronto = t.esperaVezes(passo.espera, passo.vezes);
    if (!pronto) return pronto;
    if (wine && passo.espera == kPergunta) {
      antesDaRajada();
    } else if (!wine && (passo.espera == kPergunta || passo.espera == kPausa)) {
      pronto = t.esperaModoTecla(true);
      if (!pronto) return pronto;
      // A key typed after a paste there is a burst of its own.
      antesDaRajada(4);
    }
    t.digita(passo.teclas);
  }
  return testing::AssertionSuccess();
}

class ColagemNoConsole
    : public testing::TestWithParam<std::tuple<Executavel, Colagem>> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(exigeOuPula(std::get<0>(GetParam())));
  }
};

const std::vector<Colagem>& colagens() {
  const std::string menu = "Digite a operacao", fim = " Fim";
  static const std::vector<Colagem> lista = {
      // The second line waits in the console while the question is asked:
      // it is typed-ahead text, for the next option prompt, not keys.
      {"duas_linhas_na_opcao",
       {{"Opcao:", 1, "1 I I\r2 X I\r"},
        {kPergunta, 1, "s"},
        {kPergunta, 2, "n"},
        {kPausa, 1, "z"}},
       {menu, "O resultado e:  II", menu, "O resultado e:  IX", fim},
       "Opcao: 2 X I\n"},
      // A line pasted at the question, in one burst: it never answers
      // that question nor the next; the key typed after it does.
      {"rajada_na_pergunta",
       {{"Opcao:", 1, "1 I I\r"},
        {kPergunta, 1, "1 X V\r"},
        {kPergunta, 1, "s"},
        {kPergunta, 2, "s"},
        {menu, 3, "2 X I\r"},
        {kPergunta, 3, "n"},
        {kPausa, 1, "z"}},
       {menu, "O resultado e:  II", menu, "O resultado e:  XV", menu,
        "O resultado e:  IX", fim},
       "Opcao: 1 X V\n"},
      // Erased as the console's line editing would, and shown so.
      {"apagar_na_rajada",
       {{"Opcao:", 1, "1 I I\r"},
        {kPergunta, 1, "1 X I\x7fV\r"},
        {kPergunta, 1, "s"},
        {kPergunta, 2, "n"},
        {kPausa, 1, "z"}},
       {menu, "O resultado e:  II", menu, "O resultado e:  XV", fim},
       "Opcao: 1 X V\n"},
      // Three cycles pasted at the question: none of their characters is
      // an answer, and each runs after an s typed at a question.
      {"tres_ciclos_colados_na_pergunta",
       {{"Opcao:", 1, "1 I I\r"},
        {kPergunta, 1, "1 X V\r2 X I\r3 X X\r"},
        {kPergunta, 1, "s"},
        {kPergunta, 2, "s"},
        {kPergunta, 3, "s"},
        {kPergunta, 4, "n"},
        {kPausa, 1, "z"}},
       {menu, "O resultado e:  II", menu, "O resultado e:  XV", menu,
        "O resultado e:  IX", menu, "O resultado e:  C", fim},
       "Opcao: 2 X I\n"},
      // An answer and the Enter pressed after it, in one burst, answer.
      {"n_e_enter_na_pergunta",
       {{"Opcao:", 1, "1 I I\r"}, {kPergunta, 1, "n\r"}, {kPausa, 1, "z"}},
       {menu, "O resultado e:  II", fim},
       "Opcao: 1 I I\n"},
      // A paste that starts with n does not end the program.
      {"colagem_que_comeca_por_n",
       {{"Opcao:", 1, "1 I I\r"},
        {kPergunta, 1, "n\r1 X V\r"},
        {kPergunta, 1, "s"},
        {kPergunta, 2, "n"},
        {kPausa, 1, "z"}},
       {menu, "O resultado e:  II", menu, "Opcao Invalida", menu,
        "O resultado e:  XV", fim},
       "Opcao: n\n"},
  };
  return lista;
}

TEST_P(ColagemNoConsole, MesmosCiclosQueNoLinux) {
  const Executavel& exe = std::get<0>(GetParam());
  const Colagem& colagem = std::get<1>(GetParam());

  Terminal linux({kLinux}, {"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(conduz(linux, colagem.passos, false));
  EXPECT_EQ(linux.esperaFim(), 0);
  const std::string noLinux = semControles(linux.tela());

  const std::unique_ptr<Terminal> windows =
      abreNoWine({kWine, exe.caminho}, {"LC_ALL=C.UTF-8"});
  ASSERT_TRUE(esperaConsoleDoWine(*windows));
  ASSERT_TRUE(conduz(*windows, colagem.passos, true));
  EXPECT_EQ(windows->esperaFim(), 0);
  const std::string noWindows = textoDoWine(windows->tela());

  EXPECT_EQ(desfechos(noWindows), colagem.desfechos) << noWindows;
  EXPECT_EQ(desfechos(noWindows), desfechos(noLinux)) << noLinux;
  EXPECT_NE(noWindows.find(colagem.naTela), std::string::npos) << noWindows;
}

std::string nomeDaColagem(
    const testing::TestParamInfo<std::tuple<Executavel, Colagem>>& caso) {
  return std::get<1>(caso.param).nome + std::string("_") +
         std::get<0>(caso.param).nome;
}

INSTANTIATE_TEST_SUITE_P(Exes, ColagemNoConsole,
                         testing::Combine(testing::ValuesIn(executaveis()),
                                          testing::ValuesIn(colagens())),
                         nomeDaColagem);

// In code page 850 the O with acute is 0xE0, the byte that came before an
// arrow's code from the old key reader: it is one key, and the next key
// still answers.
TEST_P(NoConsole, TeclaDeByteE0EhUmaTecla) {
  // chcp sets the console's code page, as a person at a Western European
  // console would find it; the terminal stays UTF-8.
  terminal_ = abreNoWine(
      {kWine, "cmd", "/c", "chcp 850 >nul & " + comoNoWindows(exe())},
      {"LC_ALL=C.UTF-8"});
  Terminal& t = *terminal_;
  ASSERT_TRUE(esperaConsoleDoWine(t));
  t.digita("1 I I\r");
  ASSERT_TRUE(t.espera(kPergunta));
  antesDaRajada();
  t.digita("\xc3\x93");  // Ó, from the terminal in UTF-8
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", 1));
  t.digita("s");
  ASSERT_TRUE(t.esperaVezes("Digite a operacao", 2));
  t.digita("2 X I\r");
  ASSERT_TRUE(t.esperaVezes(kPergunta, 3));
  t.digita("n");
  ASSERT_TRUE(t.espera("continuar. . ."));
  t.digita("z");
  EXPECT_EQ(t.esperaFim(), 0);
  const std::string texto = textoDoWine(t.tela());
  EXPECT_EQ(conta(texto, "Opcao Invalida"), 1u) << texto;
  EXPECT_EQ(conta(texto, "O resultado e:  IX"), 1u) << texto;
}

// In the double-byte code pages a character's second byte may be an ASCII
// letter: the katakana HA is 83 6E in code page 932, and 6E is n. It is
// one key, which does not answer the question, and the program goes on.
TEST_P(NoConsole, CaractereDeDoisBytesEhUmaTecla) {
  terminal_ = abreNoWine(
      {kWine, "cmd", "/c", "chcp 932 >nul & " + comoNoWindows(exe())},
      {"LC_ALL=C.UTF-8"});
  Terminal& t = *terminal_;
  ASSERT_TRUE(esperaConsoleDoWine(t));
  t.digita("1 I I\r");
  ASSERT_TRUE(t.espera(kPergunta));
  antesDaRajada();
  t.digita("\xe3\x83\x8f");  // U+30CF, from the terminal in UTF-8
  ASSERT_TRUE(t.esperaVezes("Opcao Invalida", 1));
  ASSERT_TRUE(t.esperaVezes(kPergunta, 2));
  antesDaRajada();
  t.digita("s");
  ASSERT_TRUE(t.esperaVezes("Digite a operacao", 2));
  t.digita("2 X I\r");
  ASSERT_TRUE(t.esperaVezes(kPergunta, 3));
  antesDaRajada();
  t.digita("n");
  ASSERT_TRUE(t.espera(kPausa));
  t.digita("z");
  EXPECT_EQ(t.esperaFim(), 0);
  const std::string texto = textoDoWine(t.tela());
  EXPECT_EQ(desfechos(texto),
            (std::vector<std::string>{"Digite a operacao", "O resultado e:  II",
                                      "Opcao Invalida", "Digite a operacao",
                                      "O resultado e:  IX", " Fim"}))
      << texto;
}

// Standard input from a file while wine's console is there: that console
// has no window, and standard input is not it, so nobody is known to be
// able to type at its keyboard. The keys then come from the file, as on
// Linux with no terminal, and there is no pause. (Where the console's
// window is visible the keys are typed; wine on a terminal has none.)
TEST_P(NoConsole, EntradaDeUmArquivoComConsoleSemJanela) {
  const std::string arquivo =
      prefixo() + "-entrada-" + GetParam().nome + ".txt";
  std::ofstream(arquivo, std::ios::binary) << "1 I I\ns\n2 X I\nn\n";
  terminal_ =
      abreNoWine({kWine, "cmd", "/c",
                  comoNoWindows(exe()) + " < " + comoNoWindows(arquivo)},
                 {"LC_ALL=C.UTF-8"});
  Terminal& t = *terminal_;
  EXPECT_EQ(t.esperaFim(), 0);
  const std::string texto = textoDoWine(t.tela());
  EXPECT_EQ(desfechos(texto),
            (std::vector<std::string>{"Digite a operacao", "O resultado e:  II",
                                      "Digite a operacao", "O resultado e:  IX",
                                      " Fim"}))
      << texto;
  EXPECT_EQ(texto.find("continuar. . ."), std::string::npos) << texto;
}

// In a console window that someone sees (wine's own, on a virtual X
// display): with both streams redirected nobody sees the question, so the
// keys come from the file and the program ends on its own. With the output
// in that window, the question is seen there and waits for a key, which
// shows that the window was there to be seen.
using NaJanela = NoWindows;

TEST_P(NaJanela, AsDuasCorrentesRedirecionadasTerminamSozinhas) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) {
    if (std::getenv("ROMANOS_EXIGE_WINDOWS") != nullptr) {
      FAIL() << "missing /usr/bin/xvfb-run (Debian: xvfb, xauth)";
    }
    GTEST_SKIP() << "missing /usr/bin/xvfb-run (Debian: xvfb, xauth)";
  }
  const std::string base = prefixo() + "-janela-" + GetParam().nome;
  const std::string respostas = base + "-respostas.txt";
  const std::string saida = base + "-saida.txt";
  std::ofstream(respostas, std::ios::binary) << "1 X V\ns\n2 X I\nn\n";
  // Ended by timeout, not at executa's deadline, so that xvfb-run still
  // takes its X server down: status 137 when it had to.
  auto naJanela = [&](const std::string& comando, int segundos) {
    std::remove(saida.c_str());
    return executa(
        {"xvfb-run", "-a", "timeout", "-s", "KILL", std::to_string(segundos),
         kWine, "wineconsole", "cmd", "/c", comando},
        "", 2 * segundos * 1000);
  };
  const std::string programa =
      comoNoWindows(exe()) + " < " + comoNoWindows(respostas);
  const Execucao redirecionado = naJanela(
      programa + " > " + comoNoWindows(saida), prazo(kPrazoDoWineMs) / 1000);
  ASSERT_TRUE(redirecionado.terminou);
  EXPECT_EQ(redirecionado.status, 0) << "waited unseen for a key?\n"
                                     << redirecionado.erros;
  std::ifstream arquivo(saida, std::ios::binary);
  const std::string escrito(std::istreambuf_iterator<char>(arquivo), {});
  EXPECT_EQ(semCR(escrito),
            executaNoLocaleC({kLinux}, "1 X V\ns\n2 X I\nn\n").saida);

  // A question waited for: the session does not end by itself.
  const Execucao naTela = naJanela(programa, 15);
  ASSERT_TRUE(naTela.terminou);
  EXPECT_EQ(naTela.status, 137)
      << "no window was seen: the question did not wait\n"
      << naTela.erros;
}

INSTANTIATE_TEST_SUITE_P(Exes, NaJanela, testing::ValuesIn(executaveis()),
                         casos::PeloNome());

// Key events that a terminal cannot send (a repeat count, Alt with keypad
// digits, a character in two halves where a read fills up), written into
// wine's console by a program of their own, built beside the calculator.
TEST_P(NoConsole, EventosDeTeclaViramOsBytesDoTeclado) {
  std::string programa = exe();
  programa.replace(programa.rfind('/') + 1, std::string::npos,
                   "eventos_do_console.exe");
  terminal_ = abreNoWine({kWine, programa}, {}, "cases, ");
  Terminal& t = *terminal_;
  EXPECT_EQ(t.esperaFim(), 0);
  const std::string texto = textoDoWine(t.tela());
  EXPECT_NE(texto.find("cases, 0 failed"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("FAILED"), std::string::npos) << texto;
}

INSTANTIATE_TEST_SUITE_P(Exes, NoConsole, testing::ValuesIn(executaveis()),
                         casos::PeloNome());

// When the streams fail or are missing: the first failed write ends the
// program with status 1 and the system's reason; with no SIGPIPE on
// Windows, a pipe closed early must come to that too, never to status 0 or
// to writing on into the void (bounded by timeout, status 137).
using FalhaNoWindows = NoWindows;

TEST_P(FalhaNoWindows, EscritaQueFalhaTerminaComStatus1) {
  const struct {
    const char* nome;
    const char* linha;
    const char* entrada;
  } casos[] = {
      {"pipe closed early",
       "yes '1 X V s' 2>/dev/null | timeout -s KILL 60 \"$0\" \"$1\" | "
       "head -c 60 >/dev/null; exit ${PIPESTATUS[1]}",
       ""},
      {"/dev/full", "exec \"$0\" \"$1\" >/dev/full", "1 X V n\n"},
      {"--version on /dev/full", "exec \"$0\" \"$1\" --version >/dev/full", ""},
      {"standard output closed", "exec \"$0\" \"$1\" >&-", "1 X V n\n"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const Execucao e =
        noWine({"bash", "-c", caso.linha, kWine, exe()}, caso.entrada);
    ASSERT_TRUE(e.terminou);
    EXPECT_EQ(e.status, 1) << e.erros;
    EXPECT_NE(e.erros.find("romanos: erro de escrita: "), std::string::npos)
        << e.erros;
  }
}

// A read of standard input that fails is no end of input: a directory as
// standard input, whose reads fail, as on Linux. A standard input closed
// before wine starts is one too: wine's loader opens the current folder in
// its place, so the program is given the same handle as with `< .`. A
// standard input that Windows itself leaves missing is SemHandlePadrao's.
TEST_P(FalhaNoWindows, LeituraQueFalhaTerminaComStatus1) {
  for (const char* redirecao : {"< /", "<&-"}) {
    SCOPED_TRACE(redirecao);
    const Execucao e =
        noWine({"bash", "-c", std::string("exec \"$0\" \"$1\" ") + redirecao,
                kWine, exe()},
               "");
    ASSERT_TRUE(e.terminou);
    EXPECT_EQ(e.status, 1) << e.erros;
    EXPECT_NE(e.erros.find("romanos: erro de leitura: "), std::string::npos)
        << e.erros;
    // The system's reason, on the same line.
    const std::size_t razao = e.erros.find("leitura: ") + 9;
    EXPECT_GT(e.erros.find('\r', razao), razao) << e.erros;
    EXPECT_EQ(semCR(e.saida), texto::banner + texto::menu)
        << "a failed read ended as the input";
  }
}

// What a Windows user types first for help, and the help it gives.
TEST_P(FalhaNoWindows, AjudaComOsNomesDoWindows) {
  const std::string ajuda = executaNoLocaleC({kLinux, "--help"}, "").saida;
  ASSERT_NE(ajuda.find("Uso: romanos"), std::string::npos);
  for (const char* nome : {"/?", "/h", "/H", "-h", "--help"}) {
    SCOPED_TRACE(nome);
    const Execucao e = noWine({kWine, exe(), nome}, "1 X V n\n");
    ASSERT_TRUE(e.terminou);
    EXPECT_EQ(e.status, 0) << e.erros;
    EXPECT_EQ(semCR(e.saida), ajuda) << e.erros;
  }
  const Execucao outro = noWine({kWine, exe(), "/x"}, "");
  ASSERT_TRUE(outro.terminou);
  EXPECT_EQ(outro.status, 2) << outro.erros;
}

// A console that nobody can type at, started by a program of its own:
// hidden (no window), or none at all. With standard input from a file the
// keys come from that file, as on Linux with no terminal, and there is no
// pause; a keyboard nobody can reach would be waited for until killed.
TEST_P(FalhaNoWindows, ConsoleSemNinguemTiraAsTeclasDaEntrada) {
  std::string lancador = exe();
  lancador.replace(lancador.rfind('/') + 1, std::string::npos,
                   "lanca_no_windows.exe");
  const std::string arquivo =
      prefixo() + "-sem-ninguem-" + GetParam().nome + ".txt";
  const std::string entrada = "1 I I\ns\n2 X I\nn\n";
  std::ofstream(arquivo, std::ios::binary) << entrada;
  const std::string linux = executaNoLocaleC({kLinux}, entrada).saida;
  for (const char* modo : {"escondido", "destacado"}) {
    SCOPED_TRACE(modo);
    const Execucao e = noWine(
        {kWine, lancador, modo, comoNoWindows(exe()), comoNoWindows(arquivo)},
        "");
    ASSERT_TRUE(e.terminou);
    EXPECT_EQ(e.status, 0) << e.erros;
    EXPECT_EQ(semCR(e.saida), linux + "\nstatus 0x00000000\n") << e.erros;
  }
}

// Started with no standard input or output handle at all, as a program can
// start another: the one is the end of input, the other a failed write.
TEST_P(FalhaNoWindows, SemHandlePadrao) {
  std::string lancador = exe();
  lancador.replace(lancador.rfind('/') + 1, std::string::npos,
                   "lanca_no_windows.exe");
  const std::string arquivo =
      prefixo() + "-sem-handle-" + GetParam().nome + ".txt";
  std::ofstream(arquivo, std::ios::binary) << "1 X V n\n";
  const Execucao semEntrada =
      noWine({kWine, lancador, "sem-entrada", comoNoWindows(exe()),
              comoNoWindows(arquivo)},
             "");
  ASSERT_TRUE(semEntrada.terminou);
  EXPECT_EQ(semCR(semEntrada.saida),
            texto::banner + texto::menu + texto::fim + "\nstatus 0x00000000\n")
      << semEntrada.erros;
  const Execucao semSaida =
      noWine({kWine, lancador, "sem-saida", comoNoWindows(exe()),
              comoNoWindows(arquivo)},
             "");
  ASSERT_TRUE(semSaida.terminou);
  EXPECT_EQ(semCR(semSaida.saida), "\nstatus 0x00000001\n") << semSaida.erros;
  EXPECT_NE(semSaida.erros.find("romanos: erro de escrita: "),
            std::string::npos)
      << semSaida.erros;
}

INSTANTIATE_TEST_SUITE_P(Exes, FalhaNoWindows, testing::ValuesIn(executaveis()),
                         casos::PeloNome());

}  // namespace
