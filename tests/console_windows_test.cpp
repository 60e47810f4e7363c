// The Windows console's decisions, driven here case by case: whether its
// keyboard is used for keys, for every input, output and window, and
// whether a read that gave no bytes was cut short by Ctrl-C, in either
// order of the read and the handler.
#include "platform/console_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

struct Achado {
  bool haTeclado, entradaEhConsole, saidaEhConsole, janelaVisivel;
  bool usaTeclado;
};

TEST(TecladoDoWindows, SoOndeAlguemVeAPerguntaOuDigita) {
  const Achado casos[] = {
      // No console at all: the keys are the input's.
      {false, false, false, false, false},
      {false, false, false, true, false},
      {false, false, true, false, false},
      {false, false, true, true, false},
      {false, true, false, false, false},
      {false, true, false, true, false},
      {false, true, true, false, false},
      {false, true, true, true, false},
      // Both streams redirected: nobody sees the question, window or not,
      // and the answers are in the file.
      {true, false, false, false, false},
      {true, false, false, true, false},
      // A hidden or detached console, mintty without ConPTY, a service:
      // what is written there is seen by nobody.
      {true, false, true, false, false},
      // A visible console with standard input from a file.
      {true, false, true, true, true},
      // Standard input is the console: someone types there, even with the
      // window hidden or gone and the output in a file.
      {true, true, false, false, true},
      {true, true, false, true, true},
      {true, true, true, false, true},
      {true, true, true, true, true},
  };
  for (const Achado& c : casos) {
    EXPECT_EQ(console::tecladoAlcancavel(c.haTeclado, c.entradaEhConsole,
                                         c.saidaEhConsole, c.janelaVisivel),
              c.usaTeclado)
        << "keyboard " << c.haTeclado << ", input is console "
        << c.entradaEhConsole << ", output is console " << c.saidaEhConsole
        << ", window visible " << c.janelaVisivel;
  }
}

// A scripted clock: the handler's thread, if any, comes when the read has
// waited chegaApos milliseconds.
struct Roteiro {
  console::Interrupcao& interrupcao;
  int chegaApos;  // -1: never
  int esperado = 0;
  void operator()(int ms) {
    esperado += ms;
    if (chegaApos >= 0 && esperado >= chegaApos) interrupcao.chega();
  }
};

TEST(InterrupcaoDoWindows, HandlerAntesDaLeitura) {
  console::Interrupcao interrupcao;
  interrupcao.chega();
  Roteiro roteiro{interrupcao, -1};
  EXPECT_TRUE(interrupcao.leituraVaziaFoiInterrompida(
      false, [&](int ms) { roteiro(ms); }));
  EXPECT_EQ(roteiro.esperado, 0) << "nothing to wait for";
}

TEST(InterrupcaoDoWindows, LeituraAntesDoHandler) {
  for (int chegaApos : {1, 30, 150}) {
    console::Interrupcao interrupcao;
    Roteiro roteiro{interrupcao, chegaApos};
    EXPECT_TRUE(interrupcao.leituraVaziaFoiInterrompida(
        false, [&](int ms) { roteiro(ms); }))
        << "handler after " << chegaApos << " ms";
    EXPECT_LT(roteiro.esperado, chegaApos + 2 * console::Interrupcao::kPassoMs);
  }
}

// The read says it was cut short: no need to wait for the handler.
TEST(InterrupcaoDoWindows, LeituraCortadaSemHandler) {
  console::Interrupcao interrupcao;
  Roteiro roteiro{interrupcao, -1};
  EXPECT_TRUE(interrupcao.leituraVaziaFoiInterrompida(
      true, [&](int ms) { roteiro(ms); }));
  EXPECT_EQ(roteiro.esperado, 0);
}

// Ctrl-Z then Enter: no handler ever comes, and after a short, bounded wait
// it is the end of input.
TEST(InterrupcaoDoWindows, CtrlZEhFimDaEntrada) {
  console::Interrupcao interrupcao;
  Roteiro roteiro{interrupcao, -1};
  EXPECT_FALSE(interrupcao.leituraVaziaFoiInterrompida(
      false, [&](int ms) { roteiro(ms); }));
  EXPECT_GT(roteiro.esperado, 0);
  EXPECT_LE(roteiro.esperado, 500);
}

// The same with the handler on a thread of its own, as on Windows, coming
// while the read waits, over real time. A thread that a loaded machine held
// back past the whole wait shows nothing, and is tried again.
TEST(InterrupcaoDoWindows, HandlerNumaThreadDepoisDaLeitura) {
  using Relogio = std::chrono::steady_clock;
  for (int vez = 0; vez < 5; ++vez) {
    console::Interrupcao interrupcao;
    Relogio::time_point chegou{};
    std::thread handler([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      chegou = Relogio::now();
      interrupcao.chega();
    });
    const bool interrompida =
        interrupcao.leituraVaziaFoiInterrompida(false, [](int ms) {
          std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
    const Relogio::time_point desistiu = Relogio::now();
    handler.join();
    if (!interrompida && chegou > desistiu) continue;
    EXPECT_TRUE(interrompida);
    return;
  }
  GTEST_SKIP() << "the machine never ran the handler within the wait";
}

// A line typed ahead, edited as the console's own line input edits it:
// Backspace takes back one character, by the rule the rest of the program
// reads characters by, Esc the whole line.
struct Editada {
  std::string digitado, fica;
  bool utf8 = true;
};

TEST(LinhaDoConsoleDoWindows, ApagaUmCaracterePorBackspace) {
  const Editada casos[] = {
      {"a\xe2\x82\xac\b", "a"},
      {"a\xf0\x9f\x9a\x80\bb", "ab"},
      // A surrogate's bytes are three characters, one byte each.
      {"a\xed\xa0\x80\b", "a\xed\xa0"},
      {"a\xe0\x80\x80\b\b", "a\xe0"},
      {"a\xf4\x90\x80\x80\b", "a\xf4\x90\x80"},
      // Stray continuation bytes do not take the character before them.
      {"a\x80\x80\x80\x80\x80\b", "a\x80\x80\x80\x80"},
      {"\xe2\x82\b", "\xe2"},
      {"\b\ba\b", ""},
      {"ab\x1b"
       "c\n",
       "c\n"},
      // A double-byte code page, 0x81 starting a character of two.
      {"a\x81\x40\b", "a", false},
      {"\x81\x40\x41\b", "\x81\x40", false},
  };
  for (const Editada& c : casos) {
    std::string linha = c.digitado;
    const std::size_t n = console::editaComoALinhaDoConsole(
        &linha[0], linha.size(), c.utf8,
        [](unsigned char byte) { return byte == 0x81; });
    EXPECT_EQ(linha.substr(0, n), c.fica) << testing::PrintToString(c.digitado);
  }
}

}  // namespace
