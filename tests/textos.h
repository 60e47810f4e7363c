// The program's texts as the tests expect them, byte for byte, in one
// place for every test, the fuzzers' and the page's (through
// tests/web/sessoes_json.cpp) among them.
#ifndef ROMANOS_TESTS_TEXTOS_H
#define ROMANOS_TESTS_TEXTOS_H

#include <string>

namespace texto {

inline const std::string banner =
    "------ Operacoes Basicas com Numeros Romanos ------\n";
inline const std::string pedeOperacao =
    "\nDigite a operacao que deseja executar\n";
inline const std::string opcao = "Opcao: ";
inline const std::string menu = pedeOperacao +
                                "1 - Adicao\n2 - Subtracao\n"
                                "3 - Multiplicacao\n4 - Divisao\n" +
                                opcao;
inline const std::string opcaoInvalida = "Opcao Invalida\n";
inline const std::string primeiro =
    "Digite o primeiro numero romano (em maiusculo): ";
inline const std::string segundo =
    "Digite o segundo numero romano (em maiusculo): ";
inline const std::string minuscula = "\nInvalido! Digite apenas em maiusculo\n";
inline const std::string longo = "\nInvalido! Digite no maximo 14 caracteres\n";
inline const std::string zero = "Resultado ZERO. N\xE3o existe nos romanos!\n";
inline const std::string negativo =
    "Resultado negativo. Nao existe nos romanos!\n";
inline const std::string grande =
    "Resultado maior que 3999. Nao existe nos romanos!\n";
inline const std::string divisaoPorZero =
    "Divisao por ZERO. Impossivel dividir!\n";
inline const std::string pergunta = "Deseja continuar: s ou n (S ou N)?: ";
inline const std::string novoCiclo = "\n\n\n";
inline const std::string fim = "\n Fim \n";
inline const std::string pausa =
    "Pressione qualquer tecla para continuar. . . ";

inline std::string resultado(const std::string& letras) {
  return "\n O resultado e:  " + letras + "\n";
}

// A cycle from the menu to the continue question, with what stands between
// the second prompt and the question.
inline std::string ciclo(const std::string& desfecho) {
  return menu + primeiro + segundo + desfecho + pergunta;
}

// As a terminal shows it: its output processing puts a carriage return
// before each line end.
inline std::string naTela(const std::string& texto) {
  std::string r;
  for (const char c : texto) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

}  // namespace texto

#endif
