// The command line: -h or --help, --version, and the refusal of anything
// else.
#include "linha_de_comando.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "linha/console.h"

#ifndef ROMANOS_VERSAO
#error "the build defines ROMANOS_VERSAO from the project's version"
#endif

namespace {

// The name is fixed rather than taken from argv[0], so that the texts are the
// same however the program was started (a path, romanos.exe, a link).
const char kUso[] = "Uso: romanos [-h | --help | --version]\n";

// Latin-1, as every text of the program, recoded for the display on the way
// out.
const char kAjuda[] =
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

// The help has the names that users of each system try first: -h
// everywhere, and on Windows /? and its kin as well.
const char* const kNomesDaAjuda[] = {
    "--help", "-h",
#ifdef _WIN32
    "/?",     "/h", "/H",
#endif
};

bool pedeAjuda(const char* argumento) {
  for (const char* nome : kNomesDaAjuda) {
    if (std::strcmp(argumento, nome) == 0) return true;
  }
  return false;
}

// Straight to the console's standard output, before the dialogue has one:
// a write that fails (a full disk, say) ends the program there with status
// 1, never with 0 as if the text had arrived.
void escreve(const char* texto) {
  console::escreveSaida(texto, std::strlen(texto));
}

}  // namespace

int respondeArgumentos(int argc, char* argv[]) {
  if (argc < 2) return -1;
  // Every argument must be one of the two options, so that a mistyped one is
  // never ignored; the first of them then answers.
  for (int i = 1; i < argc; ++i) {
    if (!pedeAjuda(argv[i]) && std::strcmp(argv[i], "--version") != 0) {
      // Nothing better than 2 can be said if standard error fails too.
      std::fprintf(stderr, "romanos: argumento desconhecido: '%s'\n%s", argv[i],
                   kUso);
      return 2;
    }
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    escreve("romanos " ROMANOS_VERSAO "\n");
    return 0;
  }
  escreve(kUso);
  escreve(kAjuda);
  return 0;
}
