// The command line: --help, --version, and the refusal of anything else.
#include "linha_de_comando.h"

#include <cstdio>
#include <cstring>

#ifndef ROMANOS_VERSAO
#error "the build defines ROMANOS_VERSAO from the project's version"
#endif

namespace {

// The name is fixed rather than taken from argv[0], so that the texts are the
// same however the program was started (a path, romanos.exe, a link).
const char kUso[] = "Uso: romanos [--help | --version]\n";

const char kAjuda[] =
    "\n"
    "Calculadora de numeros romanos no console. Escolha uma das quatro\n"
    "operacoes basicas no menu (adicao, subtracao, multiplicacao, divisao),\n"
    "digite dois numeros romanos em maiusculo e leia o resultado em numeros\n"
    "romanos; depois responda s ou n para continuar ou sair.\n"
    "\n"
    "Sem argumentos, inicia a calculadora. As respostas podem vir do teclado,\n"
    "de um arquivo ou de um pipe: romanos < respostas.txt\n"
    "(no PowerShell: Get-Content respostas.txt | .\\romanos.exe)\n"
    "\n"
    "Opcoes:\n"
    "  --help     mostra esta ajuda e sai\n"
    "  --version  mostra a versao e sai\n"
    "\n"
    "Nenhum outro argumento e aceito.\n";

// A write that fails (a full disk, say) must not end with status 0
// as if the text had been delivered.
int escreve(std::FILE* destino, const char* texto, int status) {
  std::fputs(texto, destino);
  if (std::fflush(destino) != 0 || std::ferror(destino)) {
    std::fputs("romanos: erro ao escrever a resposta\n", stderr);
    return 1;
  }
  return status;
}

}  // namespace

int respondeArgumentos(int argc, char* argv[]) {
  if (argc < 2) return -1;
  // Every argument must be one of the two options, so that a mistyped one is
  // never ignored; the first of them then answers.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") != 0 &&
        std::strcmp(argv[i], "--version") != 0) {
      // Nothing better than 2 can be said if standard error fails too.
      std::fprintf(stderr, "romanos: argumento desconhecido: '%s'\n%s", argv[i],
                   kUso);
      return 2;
    }
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    return escreve(stdout, "romanos " ROMANOS_VERSAO "\n", 0);
  }
  std::fputs(kUso, stdout);
  return escreve(stdout, kAjuda, 0);
}
