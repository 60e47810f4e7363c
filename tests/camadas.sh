#!/usr/bin/env bash
# doc/camadas.md against the code it describes: every name it gives in
# backticks is found in the sources, every path in it exists, and the
# libraries' links it lists are the ones the CMakeLists.txt files make,
# for every library there is.
#
#   bash tests/camadas.sh SOURCE_DIR
set -euo pipefail
cd "$1"
doc=doc/camadas.md
falhou=0
falha() {
  echo "$doc: $*" >&2
  falhou=1
}

# The sources, not what a build or npm left in the tree.
mapfile -d '' -t fontes < <(find . \( -name '.git' -o -name 'node_modules' -o -name 'build*' \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.js' -o -name '*.mjs' -o -name '*.sh' \
  -o -name '*.cmake' -o -name 'CMakeLists.txt' \) -print0)
((${#fontes[@]} > 0)) || {
  falha "no sources found under $1"
  exit 1
}

# Found as a word: in one file all the parts of a qualified name
# (Class::member, namespace::name, Object.member), or the name whole.
existe_nome() {
  local nome=${1%()} partes parte arquivo
  if [[ $nome == *::* || $nome == *.* ]]; then
    grep -qF -- "$nome" "${fontes[@]}" && return 0
    IFS=' ' read -r -a partes <<<"${nome//[:.]/ }"
    while IFS= read -r arquivo; do
      local todas=1
      for parte in "${partes[@]}"; do
        grep -qw -- "$parte" "$arquivo" || todas=0
      done
      ((todas)) && return 0
    done < <(grep -lw -- "${partes[0]}" "${fontes[@]}")
    return 1
  fi
  grep -qw -- "$nome" "${fontes[@]}"
}

# Every span in backticks outside the fenced blocks.
while IFS= read -r nome; do
  if [[ $nome == */ ]]; then
    [[ -d $nome ]] || falha "no folder $nome"
  elif [[ $nome == */* || $nome =~ \.(cpp|h|md|txt|sh|js|mjs|cmake|\*)$ ]]; then
    compgen -G "$nome" >/dev/null || falha "no file $nome"
  elif [[ $nome == --* ]]; then
    grep -qF -- "\"$nome\"" "${fontes[@]}" || falha "no option $nome"
  elif [[ $nome =~ ^[A-Za-z_][A-Za-z0-9_]*((::|\.)[A-Za-z_][A-Za-z0-9_]*)*(\(\))?$ ]]; then
    existe_nome "$nome" || falha "$nome is in no source"
  else
    falha "\`$nome\` names nothing the test can look for"
  fi
done < <(awk '/^```/ { cerca = !cerca; next } !cerca' "$doc" | grep -o '`[^`]*`' | tr -d '`' | sort -u)

# The links: "romanos_x -> romanos_y, romanos_z" in the doc, against each
# target_link_libraries of the library, whatever its keywords and lines.
declare -A nodoc
while IFS= read -r linha; do
  alvo=${linha%% ->*}
  nodoc[$alvo]=$(tr -c 'a-z_\n' ' ' <<<"${linha#*->}" | tr ' ' '\n' | grep '^romanos' | sort | tr '\n' ' ' || true)
done < <(grep -E '^romanos[a-z_]* ->' "$doc")
mapfile -t cmakes < <(printf '%s\n' "${fontes[@]}" | grep -E '(^|/)CMakeLists\.txt$')
chamadas=$(cat "${cmakes[@]}" | sed 's/#.*//' | tr '\n' ' ' |
  grep -oE '(target_link_libraries|add_library|add_executable)\([^)]*\)' || true)
bibliotecas=$(grep -oE '^(add_library|add_executable)\((romanos|romanos_[a-z_]+) ' <<<"$chamadas" |
  sed -E 's/.*\(//; s/ $//' | sort -u)
for alvo in $bibliotecas; do
  if [[ ! -v nodoc[$alvo] ]]; then
    falha "the library $alvo is not in the list of links"
    continue
  fi
  nocmake=$(grep -E "^target_link_libraries\($alvo " <<<"$chamadas" |
    sed -E 's/^[^ ]+ //; s/\)$//' | tr ' ' '\n' | grep '^romanos' | sort -u | tr '\n' ' ' || true)
  [[ ${nodoc[$alvo]} == "$nocmake" ]] ||
    falha "$alvo links '${nocmake% }' in CMake, '${nodoc[$alvo]% }' here"
done
for alvo in "${!nodoc[@]}"; do
  grep -qx -- "$alvo" <<<"$bibliotecas" || falha "$alvo is no library of the build"
done
exit "$falhou"
