// What the conversions cost next to the fastest code that could do their
// job, and what a scripted session costs per cycle.
//
// Each conversion benchmark times ours and its floor in alternating blocks
// within the same iterations, so both see the same load and caches; the
// ratio of the two is a counter, and the figure reported is its median over
// repetitions. No absolute time is judged anywhere.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dialogo/dialogo.h"
#include "linha/editor.h"
#include "pisos.h"
#include "roman/roman.h"

namespace {

using Relogio = std::chrono::steady_clock;

// Every numeral from 1 to 3999 as typed: no leading blank.
std::vector<std::string> todosOsNumerais() {
  std::vector<std::string> textos;
  char numeral[tamanhoNumeralEscrito];
  for (int valor = 1; valor <= 3999; ++valor) {
    convertDecimalRoman(valor, numeral);
    textos.emplace_back(numeral + 1);
  }
  return textos;
}

// Fourteen letters and no pair: the most steps a numeral entry can take.
std::vector<std::string> piorCaso() {
  return std::vector<std::string>(4000, "MMMDCCCLXXXVII");
}

template <typename Bloco>
double cronometra(Bloco bloco) {
  const auto inicio = Relogio::now();
  bloco();
  return std::chrono::duration<double, std::nano>(Relogio::now() - inicio)
      .count();
}

// Runs nosso and piso on the same work each iteration, in turns, and
// reports both times per item and their ratio.
template <typename Nosso, typename Piso>
void compara(benchmark::State& state, long itens, Nosso nosso, Piso piso) {
  double tempoNosso = 0;
  double tempoPiso = 0;
  bool nossoPrimeiro = true;
  for (auto _ : state) {
    if (nossoPrimeiro) {
      tempoNosso += cronometra(nosso);
      tempoPiso += cronometra(piso);
    } else {
      tempoPiso += cronometra(piso);
      tempoNosso += cronometra(nosso);
    }
    nossoPrimeiro = !nossoPrimeiro;
  }
  const double n =
      static_cast<double>(state.iterations()) * static_cast<double>(itens);
  state.counters["nosso_ns"] = tempoNosso / n;
  state.counters["piso_ns"] = tempoPiso / n;
  state.counters["razao"] = tempoNosso / tempoPiso;
}

template <typename Leitor>
void leTodos(std::vector<std::string>& textos, Leitor ler) {
  int soma = 0;
  for (std::string& texto : textos) soma += ler(texto.data());
  benchmark::DoNotOptimize(soma);
}

void comparaLeitura(benchmark::State& state, std::vector<std::string> textos) {
  compara(
      state, static_cast<long>(textos.size()),
      [&] { leTodos(textos, converteRomanDecimal); },
      [&] { leTodos(textos, pisoDeLeitura); });
}

void Leitura_Todos(benchmark::State& state) {
  comparaLeitura(state, todosOsNumerais());
}
void Leitura_PiorCaso(benchmark::State& state) {
  comparaLeitura(state, piorCaso());
}

template <typename Escritor>
void escreveTodos(Escritor escrever) {
  char numeral[tamanhoNumeralEscrito];
  for (int valor = 1; valor <= 3999; ++valor) {
    escrever(valor, numeral);
    benchmark::DoNotOptimize(numeral);
  }
  benchmark::ClobberMemory();
}

void Escrita_Todos(benchmark::State& state) {
  compara(
      state, 3999, [] { escreveTodos(convertDecimalRoman); },
      [] { escreveTodos(pisoDeEscrita); });
}

// A thousand cycles through the in-memory dialogue, every kind of entry.
void Sessao_MilCiclos(benchmark::State& state) {
  const char* const ciclos[] = {"1 XIV VI s\n", "3 XII XII q s\n",
                                "7 2 X X s\n", "1 Xi 4 MMMCMXCIX III s\n"};
  constexpr int kCiclos = 1000;
  std::string roteiro;
  for (int i = 0; i < kCiclos; ++i) roteiro += ciclos[i % 4];
  roteiro += "n\n";
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::size_t lidos = 0;
    Saida saida([&](const char*, std::size_t n) { bytes += n; });
    Entrada entrada(
        [&](char* destino, std::size_t capacidade) {
          const std::size_t n = std::min(capacidade, roteiro.size() - lidos);
          std::memcpy(destino, roteiro.data() + lidos, n);
          lidos += n;
          return n;
        },
        &saida);
    TecladoDaEntrada teclado(entrada);
    benchmark::DoNotOptimize(executaDialogo(entrada, saida, teclado));
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["por_ciclo"] = benchmark::Counter(
      kCiclos, benchmark::Counter::kIsIterationInvariantRate |
                   benchmark::Counter::kInvert);
}

// A paste into the middle of a line at a terminal 80 columns wide, against
// the same paste at the line's end, the editor's cheapest way: it takes
// either as one run and draws the line once, so the two cost about the
// same. Drawn a character at a time, the line would be drawn again for
// each, and the ratio would grow with the paste.
void Colagem_NoMeio(benchmark::State& state) {
  const std::string linha(80, 'X');
  const std::string colagem(4000, 'I');
  // Both take the cursor to the middle first: only where the paste goes
  // differs.
  auto cola = [&](bool noMeio) {
    console::Tecla tecla;
    tecla.tipo = console::Tecla::esquerda;
    editor::Aparencia aparencia;
    aparencia.utf8 = true;
    editor::Editor e(console::Edicao(), aparencia);
    e.comeca("Digite o primeiro numero romano (em maiusculo): ", 80);
    e.insereTrecho(linha);
    for (std::size_t i = 0; i < linha.size() / 2; ++i) e.aplica(tecla);
    tecla.tipo = console::Tecla::fim;
    if (!noMeio) e.aplica(tecla);
    e.tiraEco();
    e.insereTrecho(colagem);
    benchmark::DoNotOptimize(e.tiraEco());
  };
  compara(
      state, static_cast<long>(colagem.size()), [&] { cola(true); },
      [&] { cola(false); });
}

BENCHMARK(Leitura_Todos);
BENCHMARK(Leitura_PiorCaso);
BENCHMARK(Escrita_Todos);
BENCHMARK(Colagem_NoMeio);
BENCHMARK(Sessao_MilCiclos);

// Keeps each repetition's ratio; of repeated runs it prints only the
// aggregates (mean, median, spread).
class Coletor : public benchmark::ConsoleReporter {
 public:
  Coletor()
      : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> mostrados;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        const auto razao = run.counters.find("razao");
        if (razao != run.counters.end()) {
          razoes[run.run_name.function_name].push_back(razao->second.value);
        }
        if (run.repetitions > 1) continue;
      }
      mostrados.push_back(run);
    }
    if (!mostrados.empty()) ConsoleReporter::ReportRuns(mostrados);
  }

  std::map<std::string, std::vector<double>> razoes;
};

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void relata(const Coletor& coletor, const std::string& nome, const char* piso,
            double meta) {
  const auto razoes = coletor.razoes.find(nome);
  if (razoes == coletor.razoes.end() || razoes->second.empty()) return;
  const double r = mediana(razoes->second);
  std::printf("%-18s %5.2f x %-36s goal %.1f: %s (%zu repetitions)\n",
              nome.c_str(), r, piso, meta, r <= meta ? "met" : "MISSED",
              razoes->second.size());
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults that come before the command line, which may override them.
  std::string repeticoes = "--benchmark_repetitions=15";
  std::string minimo = "--benchmark_min_time=0.1";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, {repeticoes.data(), minimo.data()});
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  Coletor coletor;
  benchmark::RunSpecifiedBenchmarks(&coletor);
  benchmark::Shutdown();

  std::printf(
      "\nOurs against the floor, median over repetitions of the ratio:\n");
  relata(coletor, "Leitura_Todos", "one-pass 256-entry table, 1 to 3999", 1.3);
  relata(coletor, "Leitura_PiorCaso", "one-pass 256-entry table, 14 letters",
         1.3);
  relata(coletor, "Escrita_Todos", "copy of the finished text, 1 to 3999", 4.0);
  relata(coletor, "Colagem_NoMeio", "the same paste at the line's end", 1.5);
  return 0;
}
