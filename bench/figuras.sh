#!/usr/bin/env bash
# The figures of bench/README.md, as the rows of its Markdown tables, each
# with the commit it was measured on, the date (UTC) and the machine's load
# average then, since a figure means little without them. Figures are
# measured afresh; none is carried over from an earlier run.
#
#   bash bench/figuras.sh conversoes [build folder]  ours / floor, Google Benchmark
#   bash bench/figuras.sh terminal [build folder]    a paste at a pseudo-terminal
#   bash bench/figuras.sh wine [build folder]        a paste at wine's console
#   bash bench/figuras.sh ci LOG...                  step times from logs of
#                                                    .ci/run or .ci/limpo
#   bash bench/figuras.sh carga LOG...               the rounds in logs of
#                                                    tools/carga
#
# conversoes and terminal want a build with -DROMANOS_BENCHMARKS=ON (made
# in build-bench as bench/README.md says when the folder is not given and
# does not exist); wine wants the Linux build with the Windows executables.
set -euo pipefail
cd "$(dirname "$0")/.."

commit=$(git rev-parse --short HEAD)
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then commit+="+changes"; fi
carga() { cut -d' ' -f1-3 /proc/loadavg; }
quando() { date -u +%Y-%m-%dT%H:%MZ; }
# The last three columns of every row.
contexto() { printf '%s | %s | %s' "$commit" "$(quando)" "$(carga)"; }

bench_build() {  # folder
  if [[ ! -d $1 ]]; then
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DROMANOS_BENCHMARKS=ON -DBUILD_TESTING=OFF \
      -DROMANOS_WINDOWS=OFF >/dev/null
  fi
  cmake --build "$1" -j2 >/dev/null
}

conversoes() {
  local build=${1:-build-bench} saida nome razao meta
  bench_build "$build"
  saida=$(mktemp)
  trap 'rm -f "$saida"' RETURN
  local antes
  antes=$(carga)
  "$build/bench/roman_bench" 2>/dev/null >"$saida"
  echo "| benchmark | ours / floor | goal | commit | date | load average before, after |"
  echo "|---|---|---|---|---|---|"
  while read -r nome razao _ resto; do
    meta=${resto##* goal }
    meta=${meta%%:*}
    case $nome in
      Leitura_Todos) nome="reading all numerals 1 to 3999" ;;
      Leitura_PiorCaso) nome="reading the 14-letter worst case (\`MMMDCCCLXXXVII\`)" ;;
      Escrita_Todos) nome="writing every value 1 to 3999" ;;
      Colagem_NoMeio) nome="the editor: 4,000 characters pasted into the middle of a line, against the same at its end" ;;
    esac
    printf '| %s | %s | %s | %s | %s | %s; %s |\n' "$nome" "$razao" "$meta" "$commit" "$(quando)" \
      "$antes" "$(carga)"
  done < <(grep -E '^(Leitura|Escrita|Colagem)_[A-Za-z]+ +[0-9.]+ x ' "$saida")
  # Not a ratio: CPU time per cycle, the median of the repetitions.
  local ciclo
  ciclo=$(awk '$1 == "Sessao_MilCiclos_median" { print $NF }' "$saida")
  printf '| a thousand-cycle scripted session, CPU time per cycle | %s | | %s | %s | %s; %s |\n' \
    "${ciclo:-not measured}" "$commit" "$(quando)" "$antes" "$(carga)"
}

terminal() {
  local build=${1:-build-bench} linhas porlinha
  bench_build "$build"
  echo "| lines pasted | terminal, µs/line | commit | date | load average |"
  echo "|---|---|---|---|---|"
  while IFS=$'\t' read -r linhas porlinha; do
    if [[ $linhas =~ ^([0-9]+/[0-9]+):\ (.+)$ ]]; then
      # The growth of the cost per line from one size to the next.
      printf '| %s | %s | %s |\n' "${BASH_REMATCH[1]/\// \/ }" "${BASH_REMATCH[2]}" "$(contexto)"
    elif [[ $linhas =~ ^[0-9]+$ ]]; then
      printf '| %s | %s | %s |\n' "$linhas" "$porlinha" "$(contexto)"
    fi
  done < <("$build/bench/colagem_terminal" "$build/romanos")
}

wine() {
  local build=${1:-build}
  local linha
  echo "| lines pasted | wine's console, µs/line (median of the runs; range) | commit | date | load average |"
  echo "|---|---|---|---|---|"
  while IFS= read -r linha; do
    if [[ $linha =~ ^([0-9]+)\ lines:\ ([0-9.]+)\ us\ per\ line\ \((.*)\)$ ]]; then
      printf '| %s | %s (%s) | %s |\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" "$(contexto)"
    elif [[ $linha =~ ^([0-9]+)\ against\ ([0-9]+)\ lines:\ ([0-9.]+)\ times ]]; then
      printf '| %s / %s | %s times the cost per line | %s |\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" \
        "${BASH_REMATCH[3]}" "$(contexto)"
    else
      # A failed size, or no console: shown, and the figures are not whole.
      echo "figuras: wine: $linha" >&2
      estado_wine=1
    fi
  done < <(bash bench/colagem_no_wine.sh "$build")
  return "${estado_wine:-0}"
}

# .ci/run ends each step with a line "ci: == STEP passed in N s, C s of CPU
# (commit C, DATE, load L)", and .ci/limpo its own steps with "limpo: ==
# STEP took N s (...)"; the figures are those lines' own, of the run that
# made them. Steps side by side share the cores, so that their CPU time,
# not their wall time, is what each costs.
ci() {
  (($#)) || { echo "figuras: ci needs the logs of .ci/run or .ci/limpo" >&2; exit 2; }
  echo "| step | seconds | CPU seconds | commit | date | load average |"
  echo "|---|---|---|---|---|---|"
  sed -n -E 's/^(ci|limpo): == (.+) (passed in|took) ([0-9]+) s(, ([0-9]+) s of CPU)? \(commit ([^,]+), ([^,]+), load ([^)]+)\)$/| \1: \2 | \4 | \6 | \7 | \8 | \9 |/p' "$@"
}

# tools/carga ends each test of a round with a line "carga: round R: TEST
# RESULT in N s (commit C, DATE, load L)", and the round with "carga: ==
# round R passed in N s (...)": a row for each round, a column of seconds
# for each test, a result beside those that did not pass. The round's time
# is wall time, its tests side by side with each other and with a busy
# loop on every core.
rodadas() {
  (($#)) || { echo "figuras: carga needs the logs of tools/carga" >&2; exit 2; }
  awk '
    function cabeca(   i, linha, risco) {
      linha = "| round | result | seconds |"; risco = "|---|---|---|"
      for (i = 1; i <= n; ++i) { linha = linha " " nomes[i] " |"; risco = risco "---|" }
      print linha " commit | date | load average |"
      print risco "---|---|---|"
    }
    /^carga: round [0-9]+: / {
      r = $3; sub(/:$/, "", r); t = $4
      if (!(t in visto)) { visto[t] = 1; nomes[++n] = t }
      celula[r, t] = ($5 == "passed" ? "" : "**" $5 "** ") $(NF - 8)
      next
    }
    /^carga: == round [0-9]+ / {
      if (!feito) { cabeca(); feito = 1 }
      r = $4
      linha = "| " r " | " $5 " | " $7 " |"
      for (i = 1; i <= n; ++i) linha = linha " " celula[r, nomes[i]] " |"
      contexto = $0; sub(/^[^(]*\(commit /, "", contexto); sub(/\)$/, "", contexto)
      split(contexto, partes, ", ")
      sub(/^load /, "", partes[3])
      print linha " " partes[1] " | " partes[2] " | " partes[3] " |"
    }' "$@"
}

parte=${1:-}
shift || true
case $parte in
  conversoes | terminal | wine | ci) "$parte" "$@" ;;
  carga) rodadas "$@" ;;
  *)
    echo "uso: bash bench/figuras.sh conversoes|terminal|wine [build folder] | ci|carga LOG..." >&2
    exit 2
    ;;
esac
