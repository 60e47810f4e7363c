// Whole sessions of the calculator with no keyboard: the keys come from the
// input stream. Each is checked in memory, through the built program over
// pipes, and through the Windows build under wine.
#ifndef ROMANOS_TESTS_SESSOES_H
#define ROMANOS_TESTS_SESSOES_H

#include <ostream>
#include <string>
#include <vector>

#include "casos.h"
#include "textos.h"

// One scripted session: the name shown for the case in test listings, every byte sent to the
// calculator's standard input, and the whole text expected on its output. The output is kept as
// one string, so a single extra or missing prompt anywhere makes the comparison fail.
struct Sessao {
  const char* nome;
  std::string entrada;
  std::string saida;
};

// Names the case in test listings instead of dumping its bytes.
using casos::operator<<;

// Builds a new list of sessions on each call. Each expected output is put together from the shared
// pieces in texto rather than written out: the banner first, then one piece per prompt or cycle in
// the order the dialogue shows them, and fim last. fim closes every case, even one whose input is
// empty or ends before an option is read. Changing a message in texto therefore changes every
// session that uses it, with no edit here.
inline std::vector<Sessao> sessoes() {
  using namespace texto;
  const std::string II = resultado("II");
  return {
      {"soma", "1\nXIV\nVI\nn\n", banner + ciclo(resultado("XX")) + fim},
      {"subtracao_a_zero", "2\nX\nX\nn\n", banner + ciclo(zero) + fim},
      {"divisao", "4 X III\nn", banner + ciclo(resultado("III")) + fim},
      {"quociente_zero", "4 II X n", banner + ciclo(zero) + fim},
      {"multiplicacao", "3 XII XII n",
       banner + ciclo(resultado("CXLIV")) + fim},
      {"resultado_mais_longo_inteiro", "1 MDCCCLXXXVIII M n",
       banner + ciclo(resultado("MMDCCCLXXXVIII")) + fim},
      {"maior_resultado", "1 MMMCMXCVIII I n",
       banner + ciclo(resultado("MMMCMXCIX")) + fim},
      {"opcoes_fora_do_menu", "0\n5\n-1\n1 I I n",
       banner + menu + opcaoInvalida + menu + opcaoInvalida + menu +
           opcaoInvalida + ciclo(II) + fim},
      {"bases_da_opcao", "0x3 II III s 04 X V s 010 +1 I I n",
       banner + ciclo(resultado("VI")) + novoCiclo + ciclo(II) + novoCiclo +
           menu + opcaoInvalida + ciclo(II) + fim},
      // 8 is no octal digit: it ends the option and stays in the input.
      {"oito_depois_do_zero_e_outra_opcao", "08 1 I I n",
       banner + menu + opcaoInvalida + menu + opcaoInvalida + ciclo(II) + fim},
      {"oito_depois_de_octal_e_o_primeiro_numeral", "018 V n",
       banner + ciclo(resultado("V")) + fim},
      {"opcao_para_antes_de_letra", "1XIV VI n",
       banner + ciclo(resultado("XX")) + fim},
      {"linha_adiantada_responde_tres_pedidos", "1 X V\nn\n",
       banner + ciclo(resultado("XV")) + fim},
      {"minuscula_no_primeiro_volta_ao_menu", "1 Xi 1 I I n",
       banner + menu + primeiro + minuscula + ciclo(II) + fim},
      {"minuscula_no_segundo_volta_ao_menu", "1 X Mm 1 I I n",
       banner + menu + primeiro + segundo + minuscula + ciclo(II) + fim},
      {"outras_minusculas_valem_zero", "1 ABCz I n",
       banner + ciclo(resultado("CI")) + fim},
      {"tecla_invalida_pergunta_de_novo", "1 I I q S 1 I I s 1 I I N",
       banner + ciclo(II) + opcaoInvalida + pergunta + novoCiclo + ciclo(II) +
           novoCiclo + ciclo(II) + fim},
      {"divisao_por_zero", "4 X A n", banner + ciclo(divisaoPorZero) + fim},
      {"resultado_negativo", "2 I X n", banner + ciclo(negativo) + fim},
      {"resultado_de_4000", "1 MMM M n", banner + ciclo(grande) + fim},
      {"produto_grande", "3 MMMMMMMMMMMMMM MMMMMMMMMMMMMM n",
       banner + ciclo(grande) + fim},
      {"catorze_letras_aceitas", "1 MMMDCCCLXXXVII I n",
       banner + ciclo(resultado("MMMDCCCLXXXVIII")) + fim},
      // If any of the long word were left over, its I would be the option.
      {"quinze_letras_recusadas_por_inteiro", "1 MMMDCCCLXXXVIII 1 I I n",
       banner + menu + primeiro + longo + ciclo(II) + fim},
      {"palavra_longa_consumida_inteira", "1 MMMMMMMMMMMMMMMMMMMMI 1 I I n",
       banner + menu + primeiro + longo + ciclo(II) + fim},
      {"segunda_palavra_longa", "1 I XXXXXXXXXXXXXXXI 1 I I n",
       banner + menu + primeiro + segundo + longo + ciclo(II) + fim},
      {"opcao_que_nao_e_numero", "abc 1 I I n",
       banner + menu + opcaoInvalida + ciclo(II) + fim},
      // An earlier valid option must not stand in for an entry that is none.
      {"opcao_anterior_nao_e_reusada", "1 I I s I I I n",
       banner + ciclo(II) + novoCiclo + menu + opcaoInvalida + menu +
           opcaoInvalida + menu + opcaoInvalida + menu + opcaoInvalida + menu +
           fim},
      {"sinal_sem_digito", "+ - 1 I I n",
       banner + menu + opcaoInvalida + menu + opcaoInvalida + ciclo(II) + fim},
      {"prefixo_hexadecimal_sem_digito", "0xg 1 I I n",
       banner + menu + opcaoInvalida + menu + opcaoInvalida + ciclo(II) + fim},
      {"opcao_alem_de_32_bits_nao_da_a_volta",
       "4294967297 99999999999999999999 -4294967295 1 I I n",
       banner + menu + opcaoInvalida + menu + opcaoInvalida + menu +
           opcaoInvalida + ciclo(II) + fim},
      {"byte_nulo_termina_o_numeral", std::string("1 X\0V I n", 9),
       banner + ciclo(resultado("XI")) + fim},
      {"fim_antes_da_opcao", "", banner + menu + fim},
      {"fim_so_com_brancos", " \n\t\r\n", banner + menu + fim},
      {"fim_antes_do_primeiro", "1", banner + menu + primeiro + fim},
      {"fim_antes_do_segundo", "1 X", banner + menu + primeiro + segundo + fim},
      {"fim_antes_da_tecla", "1 X V", banner + ciclo(resultado("XV")) + fim},
      {"fim_depois_de_tecla_invalida", "1 X V q",
       banner + ciclo(resultado("XV")) + opcaoInvalida + pergunta + fim},
      {"fim_no_menu_seguinte", "1 X V s",
       banner + ciclo(resultado("XV")) + novoCiclo + menu + fim},
  };
}

#endif
