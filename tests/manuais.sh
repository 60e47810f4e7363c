#!/usr/bin/env bash
# The English and the Portuguese manual pages are one manual in two
# languages. Two checks, on the pages as configured:
#   manuais.sh secoes ENGLISH PORTUGUESE
#     the same headings (.Sh and .Ss) in the same order, the Portuguese ones
#     read through the table below, the same date, and every .Sx naming a
#     heading of its own page;
#   manuais.sh lint MANDOC PORTUGUESE
#     mandoc -T lint, with no message at all, on the Portuguese page with
#     its headings and its date read as the English ones: mandoc knows the
#     standard sections (NAME first, the rest in their usual order) by their
#     English names only, and warns on every other name, and on a date
#     with a month it does not know.
set -u

# English|Portuguese, one heading a line, in the pages' order.
tabela='NAME|NOME
SYNOPSIS|SINOPSE
DESCRIPTION|DESCRIÇÃO
The dialogue|O diálogo
Numerals|Números
Refusals and open cases|Recusas e casos em aberto
The question and the pause|A pergunta e a pausa
OPTIONS|OPÇÕES
TERMINALS|TERMINAIS
Line editing|Edição da linha
Pastes and typing ahead|Colagens e texto adiantado
Signals|Sinais
Waits, widths and empty lines|Esperas, larguras e linhas vazias
INPUT AND OUTPUT|ENTRADA E SAÍDA
ENCODINGS|CODIFICAÇÕES
THE WINDOWS CONSOLE|O CONSOLE DO WINDOWS
THE WEB PAGE|A PÁGINA WEB
ENVIRONMENT|AMBIENTE
FILES|ARQUIVOS
EXIT STATUS|STATUS DE SAÍDA
EXAMPLES|EXEMPLOS
DIAGNOSTICS|DIAGNÓSTICOS
SEE ALSO|VEJA TAMBÉM'
# The months, English|Portuguese.
meses='January|janeiro
February|fevereiro
March|março
April|abril
May|maio
June|junho
July|julho
August|agosto
September|setembro
October|outubro
November|novembro
December|dezembro'
export LC_ALL=C

# A Portuguese page on standard input, written out with each heading that
# the table knows in English, and its date, .Dd "18 de" "dezembro de" 2026
# as groff shows it, as .Dd December 18, 2026; any other line as it is.
em_ingles() {
  TABELA=$tabela MESES=$meses awk '
    BEGIN {
      n = split(ENVIRON["TABELA"], linhas, "\n")
      for (i = 1; i <= n; i++) {
        split(linhas[i], par, "|")
        ingles[par[2]] = par[1]
      }
      n = split(ENVIRON["MESES"], linhas, "\n")
      for (i = 1; i <= n; i++) {
        split(linhas[i], par, "|")
        mes[par[2]] = par[1]
      }
    }
    /^\.S[hs] / && (substr($0, 5) in ingles) {
      print substr($0, 1, 4) ingles[substr($0, 5)]
      next
    }
    $1 == ".Dd" && NF == 6 && $2 ~ /^"[0-9]+$/ && $3 == "de\"" && $5 == "de\"" &&
        (substr($4, 2) in mes) && $6 ~ /^[0-9]+$/ {
      print ".Dd " mes[substr($4, 2)] " " substr($2, 2) ", " $6
      next
    }
    { print }'
}

data() { grep -E '^\.Dd ' "$1"; }

titulos() { grep -E '^\.S[hs] ' "$1"; }

# What each .Sx of a page names, without the punctuation that follows it.
referencias() {
  sed -nE 's/^(\.|.* )Sx (.*[^ .,;:()])[ .,;:()]*$/\2/p' "$1"
}

confere_referencias() {  # page
  local alvo falhou=0
  while IFS= read -r alvo; do
    if ! titulos "$1" | cut -c5- | grep -qxF -- "$alvo"; then
      echo "FAIL: $1: .Sx $alvo names no heading of its own page"
      falhou=1
    fi
  done < <(referencias "$1")
  return $falhou
}

case ${1-} in
  secoes)
    [[ $# -eq 3 ]] || { echo "usage: $0 secoes ENGLISH PORTUGUESE" >&2; exit 2; }
    ingles=$(titulos "$2")
    portugues=$(titulos "$3" | em_ingles)
    [[ -n $ingles ]] || { echo "FAIL: $2 has no headings"; exit 1; }
    falhou=0
    if [[ $ingles != "$portugues" ]]; then
      echo "FAIL: the headings differ (English page, then the Portuguese one read through the table):"
      diff <(printf '%s\n' "$ingles") <(printf '%s\n' "$portugues")
      falhou=1
    fi
    if [[ $(data "$2") != "$(data "$3" | em_ingles)" ]]; then
      echo "FAIL: the dates differ: $(data "$2") and $(data "$3")"
      falhou=1
    fi
    confere_referencias "$2" || falhou=1
    confere_referencias "$3" || falhou=1
    [[ $falhou -eq 0 ]] && echo "$(printf '%s\n' "$ingles" | wc -l) headings, the same in both pages"
    exit $falhou
    ;;
  lint)
    [[ $# -eq 3 ]] || { echo "usage: $0 lint MANDOC PORTUGUESE" >&2; exit 2; }
    saida=$(em_ingles < "$3" | "$2" -T lint 2>&1)
    estado=$?
    printf '%s' "$saida"
    [[ $estado -eq 0 && -z $saida ]]
    ;;
  *)
    echo "usage: $0 secoes ENGLISH PORTUGUESE | lint MANDOC PORTUGUESE" >&2
    exit 2
    ;;
esac
