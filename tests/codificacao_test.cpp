// The bytes of the program's accented letters on each kind of output, by
// the locale: at a terminal, into a pipe or a file there, and into a pipe
// or a file with no terminal at all.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "casos.h"
#include "processo.h"
#include "terminal.h"
#include "textos.h"

namespace {

using casos::operator<<;

const std::string kPrograma = ROMANOS_EXE;
const std::string& kPergunta = texto::pergunta;
const std::string& kPausa = texto::pausa;
// A subtraction to zero, whose message has the dialogue's one accent.
const std::string kAteOZero = "2 X X\n";

enum class Cod { latin1, utf8 };

// Only C and C.UTF-8 are sure to be installed: the Latin-1 locale is made
// here, once, into the build tree, and named through LOCPATH.
const char kLatin1[] = "pt_BR.ISO-8859-1";

struct LocaleDoCaso {
  const char* nome;
  // LC_ALL, LC_CTYPE and LANG, each set or, named alone, taken away, so
  // that the locale the tests were started in never counts.
  std::vector<std::string> ambiente;
  bool latin1;  // the locale made here
  Cod terminalComIutf8;
  Cod terminalSemIutf8;
  Cod pipeOuArquivo;
};

constexpr Cod U = Cod::utf8;
constexpr Cod L = Cod::latin1;

const LocaleDoCaso kLocales[] = {
    {"lc_all_utf8", {"LC_ALL=C.UTF-8", "LC_CTYPE", "LANG"}, false, U, U, U},
    {"lang_utf8", {"LC_ALL", "LC_CTYPE", "LANG=C.UTF-8"}, false, U, U, U},
    {"lc_ctype_utf8_sobre_lang_c",
     {"LC_ALL", "LC_CTYPE=C.UTF-8", "LANG=C"},
     false,
     U,
     U,
     U},
    // Empty is unset.
    {"lc_all_vazio_lang_utf8",
     {"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8"},
     false,
     U,
     U,
     U},
    {"lc_all_c_sobre_utf8",
     {"LC_ALL=C", "LC_CTYPE=C.UTF-8", "LANG=C.UTF-8"},
     false,
     U,
     L,
     L},
    {"lc_ctype_c_sobre_lang_utf8",
     {"LC_ALL", "LC_CTYPE=C", "LANG=C.UTF-8"},
     false,
     U,
     L,
     L},
    {"lang_c", {"LC_ALL", "LC_CTYPE", "LANG=C"}, false, U, L, L},
    {"posix", {"LC_ALL=POSIX", "LC_CTYPE", "LANG"}, false, U, L, L},
    {"nenhum", {"LC_ALL", "LC_CTYPE", "LANG"}, false, U, L, L},
    // Named but not installed: the program runs in the C locale.
    {"utf8_ausente",
     {"LC_ALL=xx_XX.UTF-8", "LC_CTYPE", "LANG"},
     false,
     U,
     L,
     L},
    {"latin1",
     {"LC_ALL", "LC_CTYPE", std::string("LANG=") + kLatin1},
     true,
     L,
     L,
     L},
    {"lc_all_latin1_sobre_lang_utf8",
     {std::string("LC_ALL=") + kLatin1, "LC_CTYPE", "LANG=C.UTF-8"},
     true,
     L,
     L,
     L},
};

// Where the test reads what the program wrote.
enum class Onde { tela, saida, arquivo };

struct Forma {
  const char* nome;
  // A shell line: $0 the program, $a the file, "$@" its arguments.
  const char* linha;
  bool noTerminal;  // on a pseudo-terminal, else with no terminal at all
  Onde onde;
  Cod LocaleDoCaso::*codificacao;
};

const Forma kFormas[] = {
    {"terminal", "stty iutf8 && exec \"$0\" \"$@\"", true, Onde::tela,
     &LocaleDoCaso::terminalComIutf8},
    {"terminal_sem_iutf8", "stty -iutf8 && exec \"$0\" \"$@\"", true,
     Onde::tela, &LocaleDoCaso::terminalSemIutf8},
    // romanos | tee sessao.txt, at a UTF-8 terminal.
    {"pipe_no_terminal", "stty iutf8 && \"$0\" \"$@\" | cat", true, Onde::tela,
     &LocaleDoCaso::pipeOuArquivo},
    {"arquivo_no_terminal",
     "stty iutf8 && printf '2 X X n\\n' | \"$0\" \"$@\" >\"$a\"", true,
     Onde::arquivo, &LocaleDoCaso::pipeOuArquivo},
    {"pipe", "exec \"$0\" \"$@\"", false, Onde::saida,
     &LocaleDoCaso::pipeOuArquivo},
    {"arquivo", "exec \"$0\" \"$@\" >\"$a\"", false, Onde::arquivo,
     &LocaleDoCaso::pipeOuArquivo},
};

// The folder for LOCPATH, empty if the locale cannot be made here (porque
// says why).
std::string pastaDoLatin1(std::string& porque) {
  namespace fs = std::filesystem;
  const fs::path pasta = ROMANOS_LOCALES;
  const fs::path pronto = pasta / kLatin1;
  std::error_code erro;
  if (fs::exists(pronto / "LC_CTYPE", erro)) return pasta.string();
  fs::create_directories(pasta, erro);
  // Made aside and moved into place whole: the cases run at once.
  std::string aParte = (pasta / "fazendo.XXXXXX").string();
  if (mkdtemp(aParte.data()) == nullptr) {
    porque = "mkdtemp " + aParte + ": " + std::strerror(errno);
    return "";
  }
  const Execucao e = executa(
      {"localedef", "-i", "pt_BR", "-f", "ISO-8859-1", aParte + "/" + kLatin1},
      "");
  fs::rename(fs::path(aParte) / kLatin1, pronto, erro);
  fs::remove_all(aParte, erro);
  if (fs::exists(pronto / "LC_CTYPE", erro)) return pasta.string();
  porque = "localedef -i pt_BR -f ISO-8859-1 (status " +
           std::to_string(e.status) + "): " + e.erros;
  return "";
}

// The text between antes and the next depois after it.
std::string entre(const std::string& texto, const std::string& antes,
                  const std::string& depois) {
  const std::size_t inicio = texto.find(antes);
  if (inicio == std::string::npos) return "<no \"" + antes + "\">";
  const std::size_t de = inicio + antes.size();
  const std::size_t ate = texto.find(depois, de);
  if (ate == std::string::npos) return "<no \"" + depois + "\">";
  return texto.substr(de, ate - de);
}

struct Acento {
  const char* antes;
  const char* latin1;
  const char* depois;
};

// Every accented letter of the help, each in its word.
const Acento kAcentosDaAjuda[] = {
    {"Calculadora de n", "\xFA", "meros"},
    {"opera", "\xE7\xF5", "es b"},
    {"es b", "\xE1", "sicas"},
    {"mostra a vers", "\xE3", "o e sai"},
    {"argumento ", "\xE9", " recusado"},
    {"em portugu", "\xEA", "s;"},
};

class Codificacao
    : public testing::TestWithParam<std::tuple<LocaleDoCaso, Forma>> {
 protected:
  void SetUp() override {
    const LocaleDoCaso& locale = std::get<0>(GetParam());
    ambiente_ = locale.ambiente;
    if (locale.latin1) {
      std::string porque;
      static const std::string pasta = pastaDoLatin1(porque);
      if (pasta.empty()) {
        GTEST_SKIP() << "no " << kLatin1
                     << " locale can be made here: " << porque;
      }
      ambiente_.push_back("LOCPATH=" + pasta);
      const Execucao e =
          executa({"locale", "charmap"}, "", kPrazoMs,
                  {"LOCPATH=" + pasta, std::string("LC_ALL=") + kLatin1});
      ASSERT_EQ(e.saida, "ISO-8859-1\n") << e.erros;
    }
    std::string modelo =
        (std::filesystem::temp_directory_path() / "romanos-saida.XXXXXX")
            .string();
    const int fd = mkstemp(modelo.data());
    const int erro = errno;
    if (fd >= 0) close(fd);
    ASSERT_GE(fd, 0) << std::strerror(erro);
    arquivo_ = modelo;
  }

  void TearDown() override {
    if (!arquivo_.empty()) unlink(arquivo_.c_str());
  }

  // The program as the form runs it: the help, or the dialogue up to the
  // zero and then n, answered at the keyboard where it is the input.
  void executaComo(bool ajuda, std::string& escrito) {
    const Forma& forma = std::get<1>(GetParam());
    std::vector<std::string> comando = {
        "/bin/sh", "-c", std::string("a=$1; shift; ") + forma.linha, kPrograma,
        arquivo_};
    if (ajuda) comando.push_back("--help");
    if (!forma.noTerminal) {
      const Execucao e =
          executa(comando, ajuda ? "" : kAteOZero + "n\n", kPrazoMs, ambiente_);
      ASSERT_TRUE(e.terminou);
      ASSERT_EQ(e.status, 0) << e.erros;
      escrito = forma.onde == Onde::saida ? e.saida : conteudo();
      return;
    }
    Terminal t(comando, ambiente_);
    if (!ajuda && forma.onde == Onde::tela) {
      ASSERT_TRUE(t.espera("Opcao: "));
      t.digita(kAteOZero);
      ASSERT_TRUE(t.espera(kPergunta));
      ASSERT_TRUE(t.esperaModoTecla(true));
      t.digita("n");
      ASSERT_TRUE(t.espera(kPausa));
      t.digita("x");
    }
    ASSERT_EQ(t.esperaFim(), 0) << t.tela();
    escrito = forma.onde == Onde::tela ? t.tela() : conteudo();
  }

  const std::vector<std::string>& ambiente() const { return ambiente_; }

  std::string esperado(const std::string& latin1) const {
    const LocaleDoCaso& locale = std::get<0>(GetParam());
    const Forma& forma = std::get<1>(GetParam());
    return locale.*forma.codificacao == Cod::utf8 ? emUtf8(latin1) : latin1;
  }

 private:
  std::string conteudo() const {
    std::ifstream arquivo(arquivo_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(arquivo),
                       std::istreambuf_iterator<char>());
  }

  std::vector<std::string> ambiente_;
  std::string arquivo_;
};

TEST_P(Codificacao, NaoDoZero) {
  std::string escrito;
  ASSERT_NO_FATAL_FAILURE(executaComo(false, escrito));
  EXPECT_EQ(entre(escrito, "Resultado ZERO. N", "o existe nos romanos!"),
            esperado("\xE3"));
}

TEST_P(Codificacao, AcentosDaAjuda) {
  std::string escrito;
  ASSERT_NO_FATAL_FAILURE(executaComo(true, escrito));
  for (const Acento& acento : kAcentosDaAjuda) {
    EXPECT_EQ(entre(escrito, acento.antes, acento.depois),
              esperado(acento.latin1))
        << acento.antes << "..." << acento.depois;
  }
}

// The keys, at the terminals of the table: a terminal takes one encoding
// and its keyboard sends that one, so the keys are read in what the
// terminal gets written. A Latin-1 locale at a terminal whose iutf8 was
// inherited (luit in a UTF-8 terminal) reads Latin-1 keys.
class TecladoDaCodificacao : public Codificacao {};

TEST_P(TecladoDaCodificacao, TeclasComoOTerminalAsManda) {
  const LocaleDoCaso& locale = std::get<0>(GetParam());
  const Forma& forma = std::get<1>(GetParam());
  const bool utf8 = locale.*forma.codificacao == Cod::utf8;
  auto noTeclado = [utf8](const std::string& latin1) {
    return utf8 ? emUtf8(latin1) : latin1;
  };
  Terminal t({"/bin/sh", "-c", forma.linha, kPrograma}, ambiente());
  ASSERT_TRUE(t.espera("Opcao: "));
  t.digita("1\n");
  ASSERT_TRUE(t.espera(texto::primeiro));
  // Each letter is one character, echoed as typed.
  t.digita(
      noTeclado("a\xE9"
                "b"));
  ASSERT_TRUE(t.espera(texto::primeiro + noTeclado("a\xE9"
                                                   "b")));
  // Left lands between the é and the b, one column each.
  t.digita("\x1b[DX");
  const std::string redesenho = "\r\x1b[J" + texto::primeiro;
  ASSERT_TRUE(t.espera(redesenho + noTeclado("a\xE9Xb") + "\r\x1b[51C"));
  // A ç at Home goes in whole, at once.
  t.digita("\x1b[H" + noTeclado("\xE7"));
  ASSERT_TRUE(t.espera(redesenho +
                       noTeclado("\xE7"
                                 "a\xE9Xb") +
                       "\r\x1b[49C"));
  EXPECT_EQ(t.tela().find("\xEF\xBF\xBD"), std::string::npos)
      << "a replacement character was drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Programa, TecladoDaCodificacao,
    testing::Combine(testing::ValuesIn(kLocales),
                     testing::Values(kFormas[0], kFormas[1])),
    [](const testing::TestParamInfo<std::tuple<LocaleDoCaso, Forma>>& caso) {
      return std::string(std::get<0>(caso.param).nome) + "_por_" +
             std::get<1>(caso.param).nome;
    });

INSTANTIATE_TEST_SUITE_P(
    Programa, Codificacao,
    testing::Combine(testing::ValuesIn(kLocales), testing::ValuesIn(kFormas)),
    [](const testing::TestParamInfo<std::tuple<LocaleDoCaso, Forma>>& caso) {
      return std::string(std::get<0>(caso.param).nome) + "_por_" +
             std::get<1>(caso.param).nome;
    });

}  // namespace
