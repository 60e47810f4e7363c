// The built program's command line: what each argument answers, on which
// stream, with which status, and that the calculator never starts then.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "casos.h"
#include "processo.h"

namespace {

using casos::operator<<;

const std::string kPrograma = ROMANOS_EXE;
const std::string kUso = "Uso: romanos [-h | --help | --version]\n";
// Latin-1 on a pipe in the C locale, as every text of the program.
const std::string kAjuda =
    kUso +
    "\n"
    "Calculadora de n\xFAmeros romanos no console. Escolha uma das quatro\n"
    "opera\xE7\xF5"
    "es b\xE1sicas no menu (adi\xE7\xE3o, subtra\xE7\xE3o, "
    "multiplica\xE7\xE3o, "
    "divis\xE3o),\n"
    "digite dois n\xFAmeros romanos em mai\xFAsculas e leia o resultado em "
    "n\xFAmeros\n"
    "romanos; depois responda s ou n para continuar ou sair.\n"
    "\n"
    "Sem argumentos, inicia a calculadora. As respostas podem vir do teclado,\n"
    "de um arquivo ou de um pipe: romanos < respostas.txt\n"
    "(no PowerShell: Get-Content respostas.txt | .\\romanos.exe)\n"
    "\n"
    "Op\xE7\xF5"
    "es:\n"
    "  -h, --help  mostra esta ajuda e sai\n"
    "  --version   mostra a vers\xE3o e sai\n"
    "\n"
    "Qualquer outro argumento \xE9 recusado.\n"
    "\n"
    "O manual diz tudo: man romanos, ou man -L pt romanos em portugu\xEAs;\n"
    "no Windows, o LEIAME.txt do zip.\n";

std::string recusa(const std::string& argumento) {
  return "romanos: argumento desconhecido: '" + argumento + "'\n" + kUso;
}

struct Caso {
  const char* nome;
  std::vector<std::string> argumentos;
  std::string saida;
  std::string erros;
  int status;
};

class LinhaDeComando : public testing::TestWithParam<Caso> {};

// A whole session waits on standard input: had the calculator started, its
// banner would be in the output and the status would not be the option's.
TEST_P(LinhaDeComando, RespondeSemIniciarACalculadora) {
  std::vector<std::string> argumentos = {kPrograma};
  for (const std::string& a : GetParam().argumentos) argumentos.push_back(a);
  const Execucao e =
      executa(argumentos, "1 XIV VI n\n", kPrazoMs, {"LC_ALL=C"});
  ASSERT_TRUE(e.terminou);
  EXPECT_EQ(e.saida, GetParam().saida);
  EXPECT_EQ(e.erros, GetParam().erros);
  EXPECT_EQ(e.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Programa, LinhaDeComando,
    testing::Values(
        Caso{"versao", {"--version"}, "romanos " ROMANOS_VERSAO "\n", "", 0},
        Caso{"ajuda", {"--help"}, kAjuda, "", 0},
        Caso{"ajuda_curta", {"-h"}, kAjuda, "", 0},
        Caso{"a_primeira_opcao_responde",
             {"--version", "--help"},
             "romanos " ROMANOS_VERSAO "\n",
             "",
             0},
        // -h alone has a short form; no other, and no abbreviations.
        Caso{"outra_opcao_curta", {"-v"}, "", recusa("-v"), 2},
        Caso{"nome_do_windows", {"/?"}, "", recusa("/?"), 2},
        Caso{"opcao_abreviada", {"--vers"}, "", recusa("--vers"), 2},
        Caso{"maiusculas", {"--HELP"}, "", recusa("--HELP"), 2},
        Caso{"operando", {"XIV"}, "", recusa("XIV"), 2},
        Caso{"argumento_vazio", {""}, "", recusa(""), 2},
        Caso{"fim_de_opcoes", {"--"}, "", recusa("--"), 2},
        // A wrong argument is never ignored because a good one is there.
        Caso{"sobra_depois_da_ajuda", {"--help", "x"}, "", recusa("x"), 2},
        Caso{"sobra_antes_da_versao", {"1", "--version"}, "", recusa("1"), 2},
        Caso{"so_a_primeira_errada_e_nomeada",
             {"-a", "-b"},
             "",
             recusa("-a"),
             2}),
    casos::PeloNome());

// Reporting success for a text that never arrived would hide a full disk.
TEST(LinhaDeComando, FalhaAoEscreverNaoSaiComZero) {
  for (const char* opcao : {"--help", "--version"}) {
    const std::string comando =
        "'" + kPrograma + "' " + opcao + " >/dev/full 2>/dev/null";
    const int estado = std::system(comando.c_str());
    ASSERT_TRUE(WIFEXITED(estado)) << opcao;
    EXPECT_EQ(WEXITSTATUS(estado), 1) << opcao;
  }
}

}  // namespace
