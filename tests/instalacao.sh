#!/usr/bin/env bash
# cmake --install into a temporary prefix, and again under DESTDIR: every
# file lands where it should, the README links to nothing that is not
# installed, and the installed program runs a session, its help names the
# manual pages that are there, and they render, English and Portuguese,
# naming its version and dated as they are written.
set -u
build=$1
fonte=$2
raiz=$(mktemp -d "${TMPDIR:-/tmp}/romanos-instalacao.XXXXXX")
trap 'rm -rf "$raiz"' EXIT
falhas=0
falha() { echo "FAIL: $*"; falhas=1; }

confere_arvore() {  # folder the prefix landed in
  local p=$1 f
  for f in bin/romanos share/man/man1/romanos.1 share/man/pt/man1/romanos.1 \
    share/doc/romanos/README.md share/doc/romanos/LICENSE; do
    [[ -f $p/$f ]] || falha "$f missing under $p"
  done
  [[ -x $p/bin/romanos ]] || falha "$p/bin/romanos is not executable"
  cmp -s "$fonte/LICENSE" "$p/share/doc/romanos/LICENSE" || falha "LICENSE differs"
  cmp -s "$build/man/romanos.1" "$p/share/man/man1/romanos.1" || falha "manual page differs"
  cmp -s "$build/man/pt/romanos.1" "$p/share/man/pt/man1/romanos.1" ||
    falha "Portuguese manual page differs"
  # The README beside the licence: links to addresses only (no picture, no
  # file of the source tree), and still the whole README.
  local leia_me=$p/share/doc/romanos/README.md relativos
  relativos=$(grep -o -E '\]\([^#):]+\)' "$leia_me")
  [[ -z $relativos ]] || falha "the installed README links to files not installed: $relativos"
  [[ $(grep '^#' "$leia_me") == "$(grep '^#' "$fonte/README.md")" ]] ||
    falha "the installed README lacks headings of README.md"
}

cmake --install "$build" --prefix "$raiz/prefixo" >/dev/null || falha "cmake --install --prefix"
confere_arvore "$raiz/prefixo"

ja_havia=$([[ -e /opt/romanos ]] && echo sim)
DESTDIR=$raiz/destdir cmake --install "$build" --prefix /opt/romanos >/dev/null ||
  falha "cmake --install with DESTDIR"
confere_arvore "$raiz/destdir/opt/romanos"
[[ -n $ja_havia || ! -e /opt/romanos ]] || falha "DESTDIR ignored: /opt/romanos was written"
# Nothing outside the two folders: each holds exactly the five files.
for p in "$raiz/prefixo" "$raiz/destdir/opt/romanos"; do
  n=$(find "$p" -type f | wc -l)
  [[ $n -eq 5 ]] || falha "$p holds $n files, not 5: $(find "$p" -type f)"
done

# One session through the installed program, from a pipe.
banner='------ Operacoes Basicas com Numeros Romanos ------\n'
menu='\nDigite a operacao que deseja executar\n1 - Adicao\n2 - Subtracao\n3 - Multiplicacao\n4 - Divisao\nOpcao: '
pedidos='Digite o primeiro numero romano (em maiusculo): Digite o segundo numero romano (em maiusculo): '
fim='Deseja continuar: s ou n (S ou N)?: \n Fim \n'
esperado=$(printf -- "$banner$menu$pedidos\\n O resultado e:  XX\\n$fim"; echo .0)
obtido=$(printf '1\nXIV\nVI\nn\n' | "$raiz/prefixo/bin/romanos"; echo ".$?")
[[ $obtido == "$esperado" ]] || falha "installed program's session: $(printf %q "$obtido")"
versao=$("$raiz/prefixo/bin/romanos" --version)
[[ $versao == "romanos $3" ]] || falha "installed program's --version: $versao"
# The help names the manual in both languages, and those commands find the
# pages installed.
ajuda=$("$raiz/prefixo/bin/romanos" --help)
for par in "man romanos|man1/romanos.1" "man -L pt romanos|pt/man1/romanos.1"; do
  comando=${par%|*}
  [[ $ajuda == *"$comando"* ]] || falha "the help does not name $comando"
  if command -v man >/dev/null; then
    # shellcheck disable=SC2086 # the command's words
    achado=$(LC_ALL=C MANPATH=$raiz/prefixo/share/man ${comando/man /man -w } 2>&1)
    [[ $achado == "$raiz/prefixo/share/man/${par#*|}" ]] ||
      falha "${comando/man /man -w }, as the help says, finds $achado"
  fi
done

# The manual pages render, with nothing on standard error, and name the
# version the program gives (the page's own text is written without it).
if command -v man >/dev/null; then
  for par in "man1 EXIT STATUS" "pt/man1 STATUS DE SAÍDA"; do
    pagina=$raiz/prefixo/share/man/${par%% *}/romanos.1
    erros=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$pagina" 2>&1 >"$raiz/man.txt")
    [[ -z $erros ]] || falha "man -l $pagina: $erros"
    grep -qx "${par#* }" "$raiz/man.txt" || falha "man -l $pagina rendered no ${par#* } section"
    grep -q "romanos $3" "$raiz/man.txt" || falha "$pagina does not name romanos $3"
    ! grep -n -E '@[A-Z_]+@' "$raiz/man.txt" || falha "$pagina has a placeholder left"
    # Dated as written (groff shows the day of reading for a date it does
    # not take), in the page's language.
    data=$(sed -n 's/^\.Dd //p' "$pagina" | tr -d '"')
    [[ $(tail -n 1 "$raiz/man.txt") == *" $data "* ]] ||
      falha "man -l $pagina is dated $(tail -n 1 "$raiz/man.txt"), not $data"
  done
fi

[[ $falhas -eq 0 ]] && echo "installed tree: prefix and DESTDIR, session and manual page pass"
exit $falhas
