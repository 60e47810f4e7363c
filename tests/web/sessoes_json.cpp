// Writes the program's texts and the transcript table as JSON, each text a
// string whose characters are its bytes (0 to 255), so that the page's
// tests expect the same texts and run the same cases as the native ones.
#include <cstdio>
#include <string>
#include <utility>

#include "linha/colagem_vt.h"
#include "sessoes.h"

namespace {

void escreveTexto(const std::string& texto) {
  std::putchar('"');
  for (const char c : texto) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      std::printf("\\%c", byte);
    } else if (byte < 0x20 || byte >= 0x7F) {
      std::printf("\\u%04x", byte);
    } else {
      std::putchar(byte);
    }
  }
  std::putchar('"');
}

}  // namespace

int main() {
  const std::pair<const char*, std::string> textos[] = {
      {"banner", texto::banner},
      {"menu", texto::menu},
      {"opcao", texto::opcao},
      {"opcaoInvalida", texto::opcaoInvalida},
      {"primeiro", texto::primeiro},
      {"segundo", texto::segundo},
      {"longo", texto::longo},
      {"pergunta", texto::pergunta},
      {"fim", texto::fim},
      {"pausa", texto::pausa},
      {"colagemLigada", colagemVt::kLigada},
      {"colagemDesligada", colagemVt::kDesligada},
      {"inicioDaColagem", colagemVt::kInicio},
      {"fimDaColagem", colagemVt::kFim},
  };
  const char* separador = "";
  std::printf("{\"textos\": {");
  for (const auto& [nome, valor] : textos) {
    std::printf("%s\n\"%s\": ", separador, nome);
    escreveTexto(valor);
    separador = ",";
  }
  separador = "";
  std::printf("},\n\"sessoes\": [");
  for (const Sessao& sessao : sessoes()) {
    std::printf("%s\n{\"nome\": ", separador);
    escreveTexto(sessao.nome);
    std::printf(", \"entrada\": ");
    escreveTexto(sessao.entrada);
    std::printf(", \"saida\": ");
    escreveTexto(sessao.saida);
    std::printf("}");
    separador = ",";
  }
  std::printf("\n]}\n");
  return 0;
}
