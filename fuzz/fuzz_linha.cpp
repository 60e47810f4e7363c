// The line editor on arbitrary keys, as a VT terminal would send them, at
// widths that change on the way. Whatever comes, the line stays whole: the
// cursor on a character's first byte within it, a line handed over exactly
// as it was edited and all of it, a redraw from any row possible. The
// sanitizers watch every step.
//
// The input: a byte for the width (0: not known), a byte of settings, then
// the terminal's bytes. 0xFE among them is no key: the byte after it is a
// new width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "linha/editor.h"
#include "linha/teclas_vt.h"
#include "linha/utf8.h"

namespace {

using editor::Editor;

void confere(bool condicao) {
  if (!condicao) std::abort();
}

// Whether a key is a byte that starts no character on a UTF-8 keyboard.
bool ehAvulso(const console::Tecla& tecla) {
  if (tecla.tipo != console::Tecla::caractere || tecla.tamanho == 0) {
    return false;
  }
  std::size_t n = 0;
  return utf8::decodifica(tecla.texto, tecla.tamanho, n) == utf8::kInvalido &&
         n == 1;
}

// The cursor is where the next key acts: inside the text, and never in the
// middle of a character. Stray bytes typed on a UTF-8 keyboard are kept as
// they came, and one may join the bytes beside it into a character: the
// line is held to that only while none has been typed.
void confereLinha(const Editor& e, bool houveAvulso) {
  const editor::Linha& l = e.linha();
  confere(l.cursor <= l.texto.size());
  if (!e.aparencia().utf8 || houveAvulso) return;
  bool noInicio = l.cursor == 0;
  for (std::size_t i = 0; i < l.texto.size();) {
    std::size_t n = 0;
    utf8::decodifica(l.texto.data() + i, l.texto.size() - i, n);
    i += n;
    if (i == l.cursor) noInicio = true;
  }
  confere(noInicio);
}

// A finished line is handed over whole, in pieces of any size, once.
void confereEntrega(Editor& e, Editor::Fim fim, const std::string& texto) {
  const std::string esperada = fim == Editor::Fim::linha ? texto + '\n' : texto;
  confere(e.pronta() == esperada);
  std::string entregue;
  char pedaco[7];
  for (std::size_t n; (n = e.entrega(pedaco, sizeof pedaco)) > 0;) {
    entregue.append(pedaco, n);
  }
  confere(entregue == esperada);
  confere(e.entrega(pedaco, sizeof pedaco) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados,
                                      std::size_t tamanho) {
  if (tamanho < 2) return 0;
  std::size_t largura = dados[0] % 100;
  const std::uint8_t ajustes = dados[1];
  editor::Aparencia aparencia;
  aparencia.utf8 = (ajustes & 1) != 0;
  aparencia.escapes = (ajustes & 2) == 0;
  aparencia.reflui = (ajustes & 4) != 0;
  console::Edicao edicao;
  edicao.eco = (ajustes & 8) == 0;
  edicao.ecoDeControle = (ajustes & 16) == 0;
  // The user's own erase key, as stty can set it.
  if ((ajustes & 32) != 0) edicao.apaga = '#';
  Editor e(edicao, aparencia);
  const std::string prompt = (ajustes & 64) != 0
                                 ? "Digite o primeiro numero romano: "
                                 : "N\xC3\xA3o \xE2\x9C\x85 ";
  e.comeca(prompt, largura);

  bool houveAvulso = false;
  const unsigned char* b = dados + 2;
  std::size_t n = tamanho - 2;
  while (n > 0) {
    if (b[0] == 0xFE) {
      if (n < 2) break;
      largura = b[1] % 100;
      e.redimensiona(largura);
      b += 2;
      n -= 2;
      confereLinha(e, houveAvulso);
      continue;
    }
    // Each kill and yank can double the line: past this, a run only
    // repeats itself ever more slowly.
    if (e.linha().texto.size() > 65536) break;
    console::Tecla tecla;
    const std::size_t usados = decodificaVt(b, n, true, aparencia.utf8, tecla);
    confere(usados > 0 && usados <= n);
    b += usados;
    n -= usados;
    if (aparencia.utf8 && ehAvulso(tecla)) houveAvulso = true;
    const std::string antes = e.linha().texto;
    const Editor::Fim fim = e.aplica(tecla);
    if (fim == Editor::Fim::linha || fim == Editor::Fim::semFimDeLinha) {
      confereEntrega(e, fim, e.linha().texto);
      e.comeca(prompt, largura);
    } else if (fim == Editor::Fim::entrada) {
      // Only an empty line ends the input.
      confere(antes.empty());
      e.comeca(prompt, largura);
    }
    confereLinha(e, houveAvulso);
    e.tiraEco();
  }
  const Editor::Fim fim = e.fimDoTeclado();
  if (fim == Editor::Fim::semFimDeLinha) {
    confereEntrega(e, fim, e.linha().texto);
  } else {
    confere(fim == Editor::Fim::entrada && e.linha().texto.empty());
  }
  e.tiraEco();
  return 0;
}
