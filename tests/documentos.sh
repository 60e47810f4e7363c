#!/usr/bin/env bash
# What README.md and CONTRIBUTING.md tell a reader to run names what is
# there:
#   documentos.sh SOURCE BUILD CTEST
#     every package of the README's apt-get line is one that CI installs
#     (.ci/run's list), so that the line stays a working one; and every
#     `ctest --test-dir build` with -R or -L that they give finds tests in
#     this build.
set -u
fonte=$1
build=$2
ctest=$3
falhas=0
falha() { echo "FAIL: $*"; falhas=1; }

# .ci/run's packages, one a line, comments left out.
da_ci=$(sed -n '/^pacotes=(/,/)/p' "$fonte/.ci/run" | sed 's/#.*//; s/pacotes=(//; s/)//' | tr -s ' \t' '\n\n' | grep -v '^$')
linha=$(sed -n 's/^    sudo apt-get install //p' "$fonte/README.md")
[[ -n $linha ]] || falha "README.md has no 'sudo apt-get install' line"
for p in $linha; do
  grep -qxF -- "$p" <<<"$da_ci" || falha "README.md installs $p, which .ci/run does not"
done

# The ctest commands of both documents that pick tests of this build.
comandos=$(cat "$fonte/README.md" "$fonte/CONTRIBUTING.md" |
  grep -o -E "ctest --test-dir build( +-[A-Za-z0-9]+( +'[^' ]*'| +[^- '\`<][^ '\`]*)?)*" |
  grep -E -- ' -[RL] ' | sort -u)
[[ -n $comandos ]] || falha "no ctest -R or -L command in the documents"
while IFS= read -r comando; do
  [[ -n $comando ]] || continue
  # Its words (a quoted one holds no blank), run with -N: listed, not run.
  read -ra palavras <<<"${comando#ctest --test-dir build}"
  palavras=("${palavras[@]//\'/}")
  n=$("$ctest" --test-dir "$build" -N "${palavras[@]}" | sed -n 's/^Total Tests: //p')
  [[ ${n:-0} -gt 0 ]] || falha "'$comando' finds no test in $build"
done <<<"$comandos"

[[ $falhas -eq 0 ]] && echo "the documents' packages and ctest commands name what is there"
exit $falhas
