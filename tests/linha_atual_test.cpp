// The screen's current row as the program and the keyboard leave it.
#include "linha/linha_atual.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What went on the row, in order: written by the program, or typed and
// left there.
struct Passo {
  bool digitado;
  std::string texto;
};

struct Caso {
  const char* nome;
  std::vector<Passo> passos;
  std::string emUtf8;
  std::string emLatin1;
  std::string doPrograma;
};

TEST(LinhaAtual, GuardaOQueORecebeComoATelaOMostra) {
  const Caso casos[] = {
      {"so_o_programa", {{false, "Opcao: "}}, "Opcao: ", "Opcao: ", "Opcao: "},
      // The program's texts are Latin-1, recoded for a UTF-8 display; what
      // was typed is already in the display's encoding.
      {"latin1_recodificado",
       {{false, "N\xE3o: "}},
       "N\xC3\xA3o: ",
       "N\xE3o: ",
       "N\xE3o: "},
      {"digitado_fica_como_veio",
       {{false, "Opcao: "},
        {true, "1 \xE2\x9C\x85 \xC3\xA3"},
        {false, "Digite: "}},
       "Opcao: 1 \xE2\x9C\x85 \xC3\xA3"
       "Digite: ",
       "Opcao: 1 \xE2\x9C\x85 \xC3\xA3"
       "Digite: ",
       "Opcao: Digite: "},
      {"varios_trechos_digitados",
       {{false, "A: "},
        {true, "X"},
        {true, "I"},
        {false, "\xE9 "},
        {true, "V"}},
       "A: XI\xC3\xA9 V",
       "A: XI\xE9 V",
       "A: \xE9 "},
      // A line end or a carriage return from the program starts the row
      // again, with what was typed before it.
      {"fim_de_linha",
       {{false, "Opcao: "}, {true, "1"}, {false, "\nResultado: X\nDigite: "}},
       "Digite: ",
       "Digite: ",
       "Digite: "},
      {"retorno_do_carro",
       {{false, "abc"}, {true, "d"}, {false, "x\ry"}},
       "y",
       "y",
       "y"},
      {"termina_no_fim_de_linha", {{false, "Menu\n"}}, "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    LinhaAtual linha;
    for (const Passo& p : c.passos) {
      if (p.digitado) {
        linha.digitada(p.texto);
      } else {
        linha.escrita(p.texto.data(), p.texto.size());
      }
    }
    EXPECT_EQ(linha.exibida(true), c.emUtf8);
    EXPECT_EQ(linha.exibida(false), c.emLatin1);
    EXPECT_EQ(linha.doPrograma(), c.doPrograma);
  }
}

TEST(LinhaAtual, TerminadaNaTelaComecaUmaLinhaVazia) {
  LinhaAtual linha;
  const std::string prompt = "Digite: ";
  linha.escrita(prompt.data(), prompt.size());
  linha.digitada("X");
  linha.terminada();
  EXPECT_EQ(linha.exibida(true), "");
  EXPECT_EQ(linha.doPrograma(), "");
  linha.escrita(prompt.data(), prompt.size());
  EXPECT_EQ(linha.exibida(true), prompt);
}

}  // namespace
