#!/usr/bin/env bash
# cmake --install into a temporary prefix, and again under DESTDIR: every
# file lands where it should, and the installed program runs a session and
# its manual pages, English and Portuguese, render naming its version.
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

# The manual pages render, with nothing on standard error, and name the
# version the program gives (the page's own text is written without it).
if command -v man >/dev/null; then
  for par in "man1 EXIT STATUS" "pt/man1 STATUS DE SAÍDA"; do
    pagina=$raiz/prefixo/share/man/${par%% *}/romanos.1
    erros=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$pagina" 2>&1 >"$raiz/man.txt")
    [[ -z $erros ]] || falha "man -l $pagina: $erros"
    grep -qx "${par#* }" "$raiz/man.txt" || falha "man -l $pagina rendered no ${par#* } section"
    grep -q "romanos $3" "$raiz/man.txt" || falha "$pagina does not name romanos $3"
  done
fi

[[ $falhas -eq 0 ]] && echo "installed tree: prefix and DESTDIR, session and manual page pass"
exit $falhas
