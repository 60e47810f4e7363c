// The key decoder of VT terminals: each key whole, and cut short, waits for
// its rest or, once nothing more comes, is given up whole with none of its
// bytes typed.
#include "linha/teclas_vt.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "casos.h"
#include "linha/leitor_vt.h"
#include "linha/utf8.h"

namespace {

using casos::operator<<;

using T = console::Tecla;

struct Caso {
  const char* nome;
  std::string bytes;
  T::Tipo tipo;
  std::size_t tamanho;  // how many of the bytes make the key
  bool utf8 = true;
};

std::size_t decodifica(const std::string& b, std::size_t n, bool completo,
                       bool utf8, T& tecla) {
  return decodificaVt(reinterpret_cast<const unsigned char*>(b.data()), n,
                      completo, utf8, tecla);
}

class Decodificador : public testing::TestWithParam<Caso> {};

TEST_P(Decodificador, InteiraDaATecla) {
  const Caso& c = GetParam();
  T tecla;
  // With more behind it, as a burst brings it.
  const std::string comResto = c.bytes + "q";
  EXPECT_EQ(decodifica(comResto, comResto.size(), false, c.utf8, tecla),
            c.tamanho);
  EXPECT_EQ(tecla.tipo, c.tipo);
  EXPECT_EQ(decodifica(c.bytes, c.bytes.size(), true, c.utf8, tecla),
            c.tamanho);
  EXPECT_EQ(tecla.tipo, c.tipo);
  if (c.tipo == T::caractere) {
    EXPECT_EQ(std::string(tecla.texto, tecla.tamanho),
              c.bytes.substr(0, c.tamanho));
  }
}

TEST_P(Decodificador, CortadaEsperaOResto) {
  const Caso& c = GetParam();
  for (std::size_t n = 1; n < c.tamanho; ++n) {
    T tecla;
    EXPECT_EQ(decodifica(c.bytes, n, false, c.utf8, tecla), 0u) << n;
  }
}

// Nothing more came: a sequence's start is one key that types nothing.
TEST_P(Decodificador, CortadaSemRestoNaoEscreveNada) {
  const Caso& c = GetParam();
  if (c.bytes[0] != '\x1b') return;
  for (std::size_t n = 1; n < c.tamanho; ++n) {
    T tecla;
    EXPECT_EQ(decodifica(c.bytes, n, true, c.utf8, tecla), n) << n;
    EXPECT_NE(tecla.tipo, T::caractere) << n;
  }
}

// 41 bytes: ESC, [, 38 bytes of parameters and the final m.
const std::string kCsi41 = "\x1b[" + std::string(38, '1') + "m";

INSTANTIATE_TEST_SUITE_P(
    Teclas, Decodificador,
    testing::Values(
        Caso{"cima", "\x1b[A", T::cima, 3},
        Caso{"ctrl_esquerda", "\x1b[1;5D", T::palavraAnterior, 6},
        Caso{"ctrl_direita", "\x1b[1;5C", T::palavraSeguinte, 6},
        Caso{"shift_direita", "\x1b[1;2C", T::direita, 6},
        // Alt (3) and Alt with Ctrl (7) move by words as Ctrl (5) does.
        Caso{"alt_esquerda", "\x1b[1;3D", T::palavraAnterior, 6},
        Caso{"alt_direita", "\x1b[1;3C", T::palavraSeguinte, 6},
        Caso{"ctrl_alt_esquerda", "\x1b[1;7D", T::palavraAnterior, 6},
        Caso{"alt_esquerda_ss3", "\x1bO3D", T::palavraAnterior, 4},
        Caso{"inicio_da_colagem", "\x1b[200~", T::inicioDeColagem, 6},
        Caso{"fim_da_colagem", "\x1b[201~", T::fimDeColagem, 6},
        Caso{"inicio_ss3", "\x1bOH", T::inicio, 3},
        Caso{"fim_ss3", "\x1bOF", T::fim, 3},
        Caso{"ctrl_esquerda_ss3", "\x1bO5D", T::palavraAnterior, 4},
        Caso{"ctrl_direita_rxvt", "\x1bOc", T::palavraSeguinte, 3},
        Caso{"ctrl_esquerda_rxvt", "\x1bOd", T::palavraAnterior, 3},
        // rxvt's Shift-Right and Shift-Left: keys of no binding, not words.
        Caso{"shift_direita_rxvt", "\x1b[c", T::outra, 3},
        Caso{"shift_esquerda_rxvt", "\x1b[d", T::outra, 3},
        Caso{"f1_ss3", "\x1bOP", T::outra, 3},
        Caso{"esc_esc", "\x1b\x1b", T::escape, 1},
        Caso{"alt_s", "\x1bs", T::outra, 2},
        Caso{"alt_i", "\x1bI", T::outra, 2},
        Caso{"alt_b",
             "\x1b"
             "b",
             T::palavraAnterior, 2},
        Caso{"alt_f",
             "\x1b"
             "f",
             T::palavraSeguinte, 2},
        Caso{"alt_d",
             "\x1b"
             "d",
             T::apagaPalavraSeguinte, 2},
        Caso{"alt_backspace", "\x1b\x7f", T::apagaPalavraAnterior, 2},
        Caso{"f3_do_console_linux", "\x1b[[C", T::outra, 4},
        Caso{"f1_do_console_linux", "\x1b[[A", T::outra, 4},
        Caso{"inicio_1_til", "\x1b[1~", T::inicio, 4},
        Caso{"fim_4_til", "\x1b[4~", T::fim, 4},
        Caso{"inicio_7_til", "\x1b[7~", T::inicio, 4},
        Caso{"fim_8_til", "\x1b[8~", T::fim, 4},
        Caso{"delete", "\x1b[3~", T::apaga, 4},
        Caso{"f5", "\x1b[15~", T::outra, 5},
        Caso{"csi_de_41_bytes", kCsi41, T::outra, 41},
        Caso{"a_til", "\xc3\xa3", T::caractere, 2},
        Caso{"euro", "\xe2\x82\xac", T::caractere, 3},
        Caso{"tailandes_e0", "\xe0\xb8\x81", T::caractere, 3},
        Caso{"emoji", "\xf0\x9f\x9a\x80", T::caractere, 4},
        Caso{"c3_de_code_page", "\xc3", T::caractere, 1, false},
        Caso{"e0_de_code_page", "\xe0", T::caractere, 1, false}),
    casos::PeloNome());

// ESC [ given up leaves what came after it for the next key.
TEST(Decodificador, CsiLargadoDeixaASeguinte) {
  T tecla;
  const std::string b = "\x1b[";
  EXPECT_EQ(decodifica(b, 2, false, true, tecla), 0u);
  EXPECT_EQ(decodifica(b, 2, true, true, tecla), 2u);
  EXPECT_EQ(tecla.tipo, T::outra);
}

// A lead byte with nothing behind it is a character of its own byte, and
// the byte after it is the next key.
TEST(Decodificador, InicioUtf8SemContinuacao) {
  T tecla;
  EXPECT_EQ(decodifica("\xc3", 1, true, true, tecla), 1u);
  EXPECT_EQ(tecla.tipo, T::caractere);
  EXPECT_EQ(decodifica("\xe2\x82q", 3, false, true, tecla), 1u);
  EXPECT_EQ(decodifica("\xe0\xb8", 2, true, true, tecla), 1u);
}

// Bytes that a first byte promises as one character but that are none (a
// surrogate, overlong forms, past U+10FFFF) are a key each, as the screen
// draws each a character of its own; and none of them waits for more,
// since nothing that comes could make a character of them.
TEST(Decodificador, FormaQueNaoECaractereEUmByteDeCadaVez) {
  for (const std::string b :
       {"\xed\xa0\x80", "\xe0\x80\x80", "\xf4\x90\x80\x80", "\xf0\x80\x80\x80",
        "\xc0\x80"}) {
    for (const bool completo : {false, true}) {
      for (std::size_t i = 0; i < b.size(); ++i) {
        T tecla;
        const std::string resto = b.substr(i);
        EXPECT_EQ(decodifica(resto, resto.size(), completo, true, tecla), 1u)
            << testing::PrintToString(b) << " at " << i;
        EXPECT_EQ(tecla.tipo, T::caractere);
        EXPECT_EQ(utf8::fimDoGrafema(b.data(), b.size(), i, true), i + 1);
      }
      T tecla;
      EXPECT_EQ(decodifica(b, 2, completo, true, tecla), 1u)
          << testing::PrintToString(b) << " cut after two bytes";
    }
  }
}

// A sequence longer than any key is still one key: none of it is typed.
TEST(Decodificador, SequenciaSemFimNaoViraTexto) {
  const std::string longa = "\x1b[" + std::string(300, '1');
  T tecla;
  const std::size_t n = decodifica(longa, longa.size(), false, true, tecla);
  EXPECT_GT(n, 2u);
  EXPECT_EQ(tecla.tipo, T::outra);
}

struct Relatorio {
  const char* nome;
  std::string bytes;
  bool eh;
  long linha = 0;
  long coluna = 0;
};

class PosicaoDoCursor : public testing::TestWithParam<Relatorio> {};

// Only ESC [ row ; column R, both from 1, is a terminal's report.
TEST_P(PosicaoDoCursor, SoORelatorioInteiro) {
  const Relatorio& r = GetParam();
  long linha = -1;
  long coluna = -1;
  EXPECT_EQ(
      posicaoDoCursorVt(reinterpret_cast<const unsigned char*>(r.bytes.data()),
                        r.bytes.size(), linha, coluna),
      r.eh);
  if (r.eh) {
    EXPECT_EQ(linha, r.linha);
    EXPECT_EQ(coluna, r.coluna);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Relatorios, PosicaoDoCursor,
    testing::Values(Relatorio{"simples", "\x1b[12;5R", true, 12, 5},
                    Relatorio{"grande", "\x1b[200;1000R", true, 200, 1000},
                    Relatorio{"como_shift_f3", "\x1b[1;2R", true, 1, 2},
                    Relatorio{"sem_coluna", "\x1b[12R", false},
                    Relatorio{"linha_vazia", "\x1b[;5R", false},
                    Relatorio{"coluna_vazia", "\x1b[5;R", false},
                    Relatorio{"linha_zero", "\x1b[0;5R", false},
                    Relatorio{"privado", "\x1b[?12;5R", false},
                    Relatorio{"tres_numeros", "\x1b[1;2;3R", false},
                    Relatorio{"outro_final", "\x1b[12;5H", false},
                    Relatorio{"ss3", "\x1bO12;5R", false},
                    Relatorio{"numero_sem_fim", "\x1b[99999999999;5R", false},
                    Relatorio{"cortado", "\x1b[12;5", false}),
    casos::PeloNome());

// A reader whose terminal sends, at each wait, the next of chegadas
// (nothing, once they are all taken).
struct Leitor {
  std::deque<std::string> chegadas;
  LeitorVt leitor{
      64, [this](unsigned char* destino, std::size_t capacidade, int, bool) {
        LeitorVt::Recebidos r;
        if (chegadas.empty()) return r;
        const std::string b = chegadas.front();
        chegadas.pop_front();
        r.bytes = b.copy(reinterpret_cast<char*>(destino), capacidade);
        if (r.bytes > 0) r.semBytes = console::Leitura::tecla;
        return r;
      }};

  // The keys read until none comes, each as its text, or "<>" for a key
  // that types none.
  std::vector<std::string> teclas() {
    std::vector<std::string> r;
    for (;;) {
      T tecla;
      const console::Leitura n = leitor.leTecla(tecla, 0, true);
      if (n != console::Leitura::tecla) {
        if (chegadas.empty()) return r;
        continue;
      }
      r.push_back(tecla.tipo == T::caractere
                      ? std::string(tecla.texto, tecla.tamanho)
                      : "<>");
    }
  }
};

// Asked for, the report is left out of the keys around it, and only one
// for each time asked; never asked for, it is a key.
TEST(LeitorDoRelatorio, SoOPedidoSaiDasTeclas) {
  struct Chegada {
    int pedidos;
    std::deque<std::string> chegadas;
    std::vector<std::string> teclas;
    bool temPosicao;
  };
  const std::string relatorio = "\x1b[3;7R";
  const Chegada casos[] = {
      {0, {"X" + relatorio + "Y"}, {"X", "<>", "Y"}, false},
      {1, {"X" + relatorio + "Y"}, {"X", "Y"}, true},
      {1, {relatorio + relatorio}, {"<>"}, true},
      {1,
       {"X" + relatorio.substr(0, 4), relatorio.substr(4) + "Y"},
       {"X", "Y"},
       true},
      // No answer in time, then it comes, later, among other keys.
      {1, {"", "X", relatorio + "\x1b[D"}, {"X", "<>"}, true},
  };
  for (const Chegada& c : casos) {
    Leitor l;
    l.chegadas = c.chegadas;
    for (int i = 0; i < c.pedidos; ++i) l.leitor.pedePosicao();
    EXPECT_EQ(l.teclas(), c.teclas) << c.chegadas.front();
    long linha = 0;
    long coluna = 0;
    EXPECT_EQ(l.leitor.tiraPosicao(linha, coluna), c.temPosicao);
    if (c.temPosicao) {
      EXPECT_EQ(linha, 3);
      EXPECT_EQ(coluna, 7);
    }
  }
}

}  // namespace
