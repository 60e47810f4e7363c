// How the line editor draws its line: the prompt and the text, grapheme
// by grapheme, as the terminal lays them out on its rows.
#include "linha/desenho.h"

#include "linha/utf8.h"

namespace editor {

namespace {

constexpr std::size_t kTabulacao = 8;

std::string csi(std::size_t n, char final) {
  return "\x1b[" + std::to_string(n) + final;
}

// A character of w columns drawn at p: one that does not fit what is left
// of the row goes to the start of the next, as terminals wrap it.
Posicao inicioDoDesenho(Posicao p, std::size_t w, std::size_t largura) {
  if (largura > 0 && w > 0 && p.coluna + w > largura) {
    ++p.linha;
    p.coluna = 0;
  }
  return p;
}

Posicao avanca(Posicao p, std::size_t w, std::size_t largura) {
  if (largura > 0 && w > largura) w = largura;
  p = inicioDoDesenho(p, w, largura);
  p.coluna += w;
  return p;
}

// A Tab: the spaces up to the next tab stop of its row. A terminal's own
// Tab never wraps, and text behind it at the margin would overwrite it.
Posicao tabulacao(Posicao p, std::size_t largura, std::string* bytes) {
  if (largura > 0 && p.coluna >= largura) p = Posicao{p.linha + 1, 0};
  std::size_t ate = (p.coluna / kTabulacao + 1) * kTabulacao;
  if (largura > 0 && ate > largura) ate = largura;
  if (bytes != nullptr) bytes->append(ate - p.coluna, ' ');
  p.coluna = ate;
  return p;
}

// A control character of ASCII: ^X, or nothing.
Posicao controle(unsigned char c, Posicao p, bool ecoDeControle,
                 std::size_t largura, std::string* bytes) {
  if (!ecoDeControle) return p;
  p = avanca(p, 2, largura);
  if (bytes != nullptr) {
    *bytes += '^';
    *bytes += static_cast<char>(c ^ 0x40);
  }
  return p;
}

// A character of ASCII, with whatever joins it, in one column.
Posicao ascii(const std::string& texto, std::size_t i, std::size_t proximo,
              Posicao p, std::size_t largura, std::string* bytes) {
  p = avanca(p, 1, largura);
  if (bytes != nullptr) bytes->append(texto, i, proximo - i);
  return p;
}

// A byte outside ASCII where the terminal takes a byte for a character.
Posicao byteSemUtf8(unsigned char c, Posicao p, std::size_t largura,
                    std::string* bytes) {
  p = avanca(p, 1, largura);
  // The C1 controls of Latin-1 would be taken as controls.
  if (bytes != nullptr) {
    *bytes += utf8::ehControleC1(c) ? '?' : static_cast<char>(c);
  }
  return p;
}

// The columns the terminal said it draws the grapheme from i to proximo
// in, or -1.
int medida(const Aparencia& aparencia, const std::string& texto, std::size_t i,
           std::size_t proximo) {
  if (aparencia.medidas.empty() || proximo - i < 2) return -1;
  const auto m = aparencia.medidas.find(texto.substr(i, proximo - i));
  return m == aparencia.medidas.end() ? -1 : static_cast<int>(m->second);
}

// A grapheme of UTF-8 from i to proximo. Unless the terminal said
// otherwise, terminals draw each character of it in its own columns (a
// family of three emoji in six), and wrap them one by one. A byte that is
// no character is drawn as the replacement character it would be shown as
// anyway, so that no stray byte joins what comes after it.
Posicao grafemaUtf8(const std::string& texto, std::size_t i,
                    std::size_t proximo, Posicao p, const Aparencia& aparencia,
                    std::size_t largura, std::string* bytes) {
  const int medidas = medida(aparencia, texto, i, proximo);
  if (medidas >= 0) {
    p = avanca(p, static_cast<std::size_t>(medidas), largura);
    if (bytes != nullptr) bytes->append(texto, i, proximo - i);
    return p;
  }
  std::size_t tamanho = 0;
  const char32_t primeiro =
      utf8::decodifica(texto.data() + i, proximo - i, tamanho);
  const bool perdido = primeiro == utf8::kInvalido && tamanho == 1;
  for (std::size_t j = i; j < proximo; j += tamanho) {
    const char32_t cp =
        utf8::decodifica(texto.data() + j, proximo - j, tamanho);
    const auto w =
        static_cast<std::size_t>(cp == utf8::kInvalido ? 1 : utf8::largura(cp));
    p = avanca(p, w, largura);
  }
  if (bytes != nullptr) {
    if (perdido) {
      *bytes += "\xEF\xBF\xBD";
      // What joins it is drawn with it.
      bytes->append(texto, i + 1, proximo - i - 1);
    } else {
      bytes->append(texto, i, proximo - i);
    }
  }
  return p;
}

}  // namespace

// A line that ends in the last column leaves the cursor waiting there for
// the next character, where terminals part ways: one draws it over the
// last character, another not at all. A space then a carriage return
// take it to the start of the next row, where the next character goes,
// and the rows stay one line for a terminal that rewraps them.
Posicao saiDaMargem(Posicao p, std::size_t largura, std::string& bytes) {
  if (largura == 0 || p.coluna < largura) return p;
  bytes += " \r";
  return Posicao{p.linha + 1, 0};
}

// Down to the end's row first, with what moves the cursor and writes
// nothing, then off it unless the end already starts a row of its own.
// The carriage return comes first, so that a line end taken as a line feed
// alone still starts the row, and a cursor waiting at the last column
// stays on its row.
std::string abaixoDoFim(Posicao cursor, Posicao fim,
                        const Aparencia& aparencia) {
  if (!aparencia.escapes) return fim.coluna > 0 ? "\n" : "";
  std::string bytes = "\r";
  if (fim.linha > cursor.linha) bytes += csi(fim.linha - cursor.linha, 'B');
  if (fim.coluna > 0) bytes += '\n';
  return bytes;
}

// One grapheme at a time, each by its kind.
Posicao percorre(const std::string& texto, std::size_t inicio, std::size_t fim,
                 Posicao p, const Aparencia& aparencia, bool ecoDeControle,
                 std::size_t largura, std::string* bytes) {
  std::size_t i = inicio;
  while (i < fim) {
    const auto c = static_cast<unsigned char>(texto[i]);
    const std::size_t proximo =
        utf8::fimDoGrafema(texto.data(), fim, i, aparencia.utf8);
    if (c == '\t') {
      p = tabulacao(p, largura, bytes);
    } else if (utf8::ehControle(c)) {
      p = controle(c, p, ecoDeControle, largura, bytes);
    } else if (c < 0x80) {
      p = ascii(texto, i, proximo, p, largura, bytes);
    } else if (!aparencia.utf8) {
      p = byteSemUtf8(c, p, largura, bytes);
    } else {
      p = grafemaUtf8(texto, i, proximo, p, aparencia, largura, bytes);
    }
    i = proximo;
  }
  return p;
}

// The one way the line is drawn whole: up to the prompt's first row, which
// is cleared with all below it, then the prompt and the text, and the
// cursor put back in its cell.
Quadro desenha(const Linha& linha, const Aparencia& aparencia,
               bool ecoDeControle, std::size_t largura,
               std::size_t linhaDoCursor, bool emLinhaNova) {
  Quadro q;
  if (!aparencia.escapes) {
    // Nothing can be moved or cleared: the line is shown again, on a row
    // of its own, with the cursor at its end.
    q.bytes = emLinhaNova ? "" : "\n";
    Posicao p = percorre(linha.prompt, 0, linha.prompt.size(), Posicao{},
                         aparencia, true, largura, &q.bytes);
    q.fim = percorre(linha.texto, 0, linha.texto.size(), p, aparencia,
                     ecoDeControle, largura, &q.bytes);
    q.cursor = q.fim;
    return q;
  }
  if (emLinhaNova) {
    q.bytes += '\r';
  } else {
    if (linhaDoCursor > 0) q.bytes += csi(linhaDoCursor, 'A');
    q.bytes += "\r\x1b[J";
  }
  const Posicao depoisDoPrompt =
      percorre(linha.prompt, 0, linha.prompt.size(), Posicao{}, aparencia, true,
               largura, &q.bytes);
  const Posicao noCursor =
      percorre(linha.texto, 0, linha.cursor, depoisDoPrompt, aparencia,
               ecoDeControle, largura, &q.bytes);
  q.fim = percorre(linha.texto, linha.cursor, linha.texto.size(), noCursor,
                   aparencia, ecoDeControle, largura, &q.bytes);
  if (linha.cursor == linha.texto.size()) {
    q.fim = saiDaMargem(q.fim, largura, q.bytes);
    q.cursor = q.fim;
    return q;
  }
  // The cell of the character at the cursor, wrapped as its first
  // character was drawn, or as the whole grapheme, where the terminal said
  // how wide it is.
  std::size_t tamanho = 1;
  if (aparencia.utf8) {
    utf8::decodifica(linha.texto.data() + linha.cursor,
                     linha.texto.size() - linha.cursor, tamanho);
    const std::size_t fimDele = utf8::fimDoGrafema(
        linha.texto.data(), linha.texto.size(), linha.cursor, true);
    if (medida(aparencia, linha.texto, linha.cursor, fimDele) >= 0) {
      tamanho = fimDele - linha.cursor;
    }
  }
  const std::size_t proximo = linha.cursor + tamanho;
  const Posicao depois = percorre(linha.texto, linha.cursor, proximo, noCursor,
                                  aparencia, ecoDeControle, largura, nullptr);
  Posicao alvo = noCursor;
  if (depois.linha > noCursor.linha ||
      (largura > 0 && noCursor.coluna >= largura)) {
    alvo = Posicao{noCursor.linha + 1, 0};
  }
  // From the end, out of any wait at the last column, to that cell.
  q.bytes += '\r';
  if (q.fim.linha > alvo.linha) q.bytes += csi(q.fim.linha - alvo.linha, 'A');
  if (alvo.coluna > 0) q.bytes += csi(alvo.coluna, 'C');
  q.cursor = alvo;
  return q;
}

}  // namespace editor
