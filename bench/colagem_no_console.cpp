// The cost per line of a paste waiting in a Windows console when the
// question is asked: N lines written into the console's input buffer as the
// key events a paste makes, then taken as typed-ahead lines by the console
// layer, as the keyboard does before it waits for a key. A figure, not a
// test; run under wine on a terminal by bench/colagem_no_wine.sh.
//   colagem_no_console [linhas...]   (default: 1000 10000 100000)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "linha/console.h"
#include "linha/linha_propria.h"

namespace {

INPUT_RECORD tecla(bool baixo, wchar_t c) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = baixo;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
  r.Event.KeyEvent.uChar.UnicodeChar = c;
  return r;
}

// The events of linhas lines of "1 X V": each character pressed and
// released, then Enter.
bool cola(HANDLE console, long linhas) {
  std::vector<INPUT_RECORD> linha;
  for (wchar_t c : std::wstring(L"1 X V\r")) {
    linha.push_back(tecla(true, c));
    linha.push_back(tecla(false, c));
  }
  std::vector<INPUT_RECORD> bloco;
  for (int i = 0; i < 100; ++i) {
    bloco.insert(bloco.end(), linha.begin(), linha.end());
  }
  for (long feitas = 0; feitas < linhas;) {
    const long agora = std::min(100L, linhas - feitas);
    const DWORD quantos =
        static_cast<DWORD>(static_cast<std::size_t>(agora) * linha.size());
    for (DWORD escritos = 0, total = 0; total < quantos; total += escritos) {
      if (!WriteConsoleInputW(console, bloco.data() + total, quantos - total,
                              &escritos) ||
          escritos == 0) {
        return false;
      }
    }
    feitas += agora;
  }
  return true;
}

double segundos() {
  static LARGE_INTEGER frequencia = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER agora;
  QueryPerformanceCounter(&agora);
  return static_cast<double>(agora.QuadPart) /
         static_cast<double>(frequencia.QuadPart);
}

// Microseconds per line to take linhas pasted lines, or -1 if they did not
// all come back as they went in.
// The Windows console edits its lines itself.
console::LinhaPropria& linhaPropria() {
  return *console::linhas().conforme(
      [](console::LinhaPropria& propria) { return &propria; },
      [](console::TelaEditavel&) -> console::LinhaPropria* { std::abort(); });
}

double mede(HANDLE console, long linhas) {
  FlushConsoleInputBuffer(console);
  if (!cola(console, linhas)) return -1;
  char linha[4096];
  long tomadas = 0;
  const double inicio = segundos();
  while (linhaPropria().haLinhaDigitada()) {
    bool jaMostrada = false;
    const std::size_t n =
        linhaPropria().tomaLinhaDigitada(linha, sizeof linha, jaMostrada);
    if (std::string(linha, n) != "1 X V\n") return -1;
    ++tomadas;
  }
  const double fim = segundos();
  return tomadas == linhas ? (fim - inicio) * 1e6 / static_cast<double>(linhas)
                           : -1;
}

}  // namespace

int main(int argc, char** argv) {
  console::inicia();
  HANDLE console = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE || !console::temTeclado()) {
    std::printf("no console\n");
    return 1;
  }
  std::vector<long> tamanhos = {1000, 10000, 100000};
  if (argc > 1) tamanhos.assign(static_cast<std::size_t>(argc - 1), 0);
  for (int i = 1; i < argc; ++i) {
    tamanhos[static_cast<std::size_t>(i - 1)] = std::atol(argv[i]);
  }

  // Each size several times, in turn, so that a busy spell of the machine
  // falls on all of them; the median of each.
  constexpr int kVezes = 5;
  std::vector<std::vector<double>> medidas(tamanhos.size());
  for (int vez = 0; vez < kVezes; ++vez) {
    for (std::size_t i = 0; i < tamanhos.size(); ++i) {
      const double porLinha = mede(console, tamanhos[i]);
      if (porLinha < 0) {
        std::printf("%ld lines: FAILED, not taken back as pasted\n",
                    tamanhos[i]);
        return 1;
      }
      medidas[i].push_back(porLinha);
    }
  }
  std::vector<double> medianas;
  for (std::size_t i = 0; i < tamanhos.size(); ++i) {
    std::sort(medidas[i].begin(), medidas[i].end());
    medianas.push_back(medidas[i][kVezes / 2]);
    std::printf("%ld lines: %.1f us per line (median of %d; %.1f to %.1f)\n",
                tamanhos[i], medianas[i], kVezes, medidas[i].front(),
                medidas[i].back());
  }
  for (std::size_t i = 1; i < tamanhos.size(); ++i) {
    std::printf("%ld against %ld lines: %.2f times the cost per line\n",
                tamanhos[i], tamanhos[i - 1], medianas[i] / medianas[i - 1]);
  }
  return 0;
}
