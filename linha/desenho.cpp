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

// The cell of the character at the cursor, in the middle of the line,
// wrapped as its first character is drawn, or as the whole grapheme, where
// the terminal said how wide it is; noCursor is where the text before it
// leaves the cursor.
Posicao celulaDoCursor(const Linha& linha, const Aparencia& aparencia,
                       bool ecoDeControle, std::size_t largura,
                       Posicao noCursor) {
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
  if (depois.linha > noCursor.linha ||
      (largura > 0 && noCursor.coluna >= largura)) {
    return Posicao{noCursor.linha + 1, 0};
  }
  return noCursor;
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

// To the line's end first, with what moves the cursor and writes nothing,
// then off its row unless the end already starts a row of its own: a
// display that writes something of its own there (the page's ^C) drops
// the last line end and writes it at the end. The carriage return comes
// first, so that a line end taken as a line feed alone still starts the
// row, and a cursor waiting at the last column stays on its row.
std::string abaixoDoFim(Posicao cursor, Posicao fim,
                        const Aparencia& aparencia) {
  if (!aparencia.escapes) return fim.coluna > 0 ? "\n" : "";
  std::string bytes = "\r";
  if (fim.linha > cursor.linha) bytes += csi(fim.linha - cursor.linha, 'B');
  if (fim.coluna > 0) bytes += csi(fim.coluna, 'C') + '\n';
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
  const Posicao alvo =
      celulaDoCursor(linha, aparencia, ecoDeControle, largura, noCursor);
  // From the end, out of any wait at the last column, to that cell.
  q.bytes += '\r';
  if (q.fim.linha > alvo.linha) q.bytes += csi(q.fim.linha - alvo.linha, 'A');
  if (alvo.coluna > 0) q.bytes += csi(alvo.coluna, 'C');
  q.cursor = alvo;
  return q;
}

// --- A line taller than the screen ---

namespace {

// The line laid out on its rows: where the prompt ends, the cell the
// cursor is drawn in, where the line ends (past the margin when the
// cursor is there), and how many rows it takes, the prompt's first to the
// end's.
struct Disposicao {
  Posicao depoisDoPrompt;
  Posicao alvo;
  Posicao fim;
  std::size_t linhas = 0;
};

Disposicao dispoe(const Linha& linha, const Aparencia& aparencia,
                  bool ecoDeControle, std::size_t largura) {
  Disposicao d;
  d.depoisDoPrompt = percorre(linha.prompt, 0, linha.prompt.size(), Posicao{},
                              aparencia, true, largura, nullptr);
  const Posicao noCursor =
      percorre(linha.texto, 0, linha.cursor, d.depoisDoPrompt, aparencia,
               ecoDeControle, largura, nullptr);
  d.fim = percorre(linha.texto, linha.cursor, linha.texto.size(), noCursor,
                   aparencia, ecoDeControle, largura, nullptr);
  if (linha.cursor == linha.texto.size()) {
    std::string nada;
    d.fim = saiDaMargem(d.fim, largura, nada);
    d.alvo = d.fim;
  } else {
    d.alvo = celulaDoCursor(linha, aparencia, ecoDeControle, largura, noCursor);
  }
  d.linhas = d.fim.linha + 1;
  return d;
}

// Draws rows of the line where the terminal's cursor is known, in cells
// of the line's rows; a coluna equal to the width is its wait at the
// last column.
class Pincel {
 public:
  // linhas: how many rows the line takes.
  Pincel(const Linha& linha, const Aparencia& aparencia, bool ecoDeControle,
         std::size_t largura, std::size_t linhas, Posicao cursor,
         std::string& bytes)
      : linha_(linha),
        linhas_(linhas),
        aparencia_(aparencia),
        ecoDeControle_(ecoDeControle),
        largura_(largura),
        cursor_(cursor),
        bytes_(bytes) {}

  // Where the cursor is after what was sent by the caller.
  void em(Posicao p) { cursor_ = p; }
  Posicao cursor() const { return cursor_; }

  // To a cell on the screen, by moves that never scroll it.
  void vai(Posicao destino) {
    if (destino.linha == cursor_.linha && destino.coluna == cursor_.coluna) {
      return;
    }
    if (destino.linha == cursor_.linha && destino.coluna > cursor_.coluna &&
        cursor_.coluna < largura_) {
      bytes_ += csi(destino.coluna - cursor_.coluna, 'C');
    } else {
      bytes_ += '\r';
      if (destino.linha < cursor_.linha) {
        bytes_ += csi(cursor_.linha - destino.linha, 'A');
      } else if (destino.linha > cursor_.linha) {
        bytes_ += csi(destino.linha - cursor_.linha, 'B');
      }
      if (destino.coluna > 0) bytes_ += csi(destino.coluna, 'C');
    }
    cursor_ = destino;
  }

  // The graphemes of rows de to ate, on rows already blank. A grapheme
  // that starts on a row above de is left out, and so is one that ends
  // below ate: what is drawn never scrolls the screen.
  void desenhaLinhas(std::size_t de, std::size_t ate) {
    Posicao p;
    if (de == 0 && ate + 1 >= linhas_ && mesma(cursor_, Posicao{})) {
      // All of it, as desenha draws it.
      p = percorre(linha_.prompt, 0, linha_.prompt.size(), p, aparencia_, true,
                   largura_, &bytes_);
      p = percorre(linha_.texto, 0, linha_.texto.size(), p, aparencia_,
                   ecoDeControle_, largura_, &bytes_);
      cursor_ = p;
    } else {
      if (trecho(linha_.prompt, true, p, de, ate)) return;
      if (trecho(linha_.texto, ecoDeControle_, p, de, ate)) return;
    }
    // The cursor at the end waits at the start of the next row, as the
    // line typed there would leave it.
    if (linha_.cursor == linha_.texto.size() && mesma(p, cursor_) &&
        p.linha + 1 <= ate) {
      cursor_ = saiDaMargem(cursor_, largura_, bytes_);
    }
  }

 private:
  static bool mesma(Posicao a, Posicao b) {
    return a.linha == b.linha && a.coluna == b.coluna;
  }

  // Where the next character goes from p: out of the wait at the margin.
  Posicao seguinte(Posicao p) const {
    if (largura_ > 0 && p.coluna >= largura_) return Posicao{p.linha + 1, 0};
    return p;
  }

  // Of texto laid out from p, the graphemes of rows de to ate: true once
  // one is past ate. Those drawn one after another go as one run.
  bool trecho(const std::string& texto, bool eco, Posicao& p, std::size_t de,
              std::size_t ate) {
    std::size_t corrida = std::string::npos;
    Posicao deCorrida;
    auto fecha = [&](std::size_t fim) {
      if (corrida == std::string::npos) return;
      cursor_ = percorre(texto, corrida, fim, deCorrida, aparencia_, eco,
                         largura_, &bytes_);
      corrida = std::string::npos;
    };
    std::size_t i = 0;
    while (i < texto.size()) {
      const std::size_t proximo =
          utf8::fimDoGrafema(texto.data(), texto.size(), i, aparencia_.utf8);
      const Posicao q =
          percorre(texto, i, proximo, p, aparencia_, eco, largura_, nullptr);
      if (q.linha > ate) {
        fecha(i);
        return true;
      }
      Posicao inicio = seguinte(p);
      if (q.linha >= de && inicio.linha < de) {
        // Too wide for what was left of its row, it went whole to the next.
        const Posicao so = percorre(texto, i, proximo, Posicao{q.linha, 0},
                                    aparencia_, eco, largura_, nullptr);
        if (mesma(so, q)) inicio = Posicao{q.linha, 0};
      }
      if (q.linha >= de && inicio.linha >= de) {
        if (corrida == std::string::npos) {
          if (!mesma(seguinte(cursor_), inicio)) vai(inicio);
          corrida = i;
          deCorrida = inicio;
        }
      } else {
        fecha(i);
      }
      p = q;
      i = proximo;
    }
    fecha(texto.size());
    return false;
  }

  const Linha& linha_;
  const std::size_t linhas_;
  const Aparencia& aparencia_;
  const bool ecoDeControle_;
  const std::size_t largura_;
  Posicao cursor_;
  std::string& bytes_;
};

// The first row whose cells may differ from what was drawn, the text being
// the same up to mudouDesde: from the grapheme that holds the byte before,
// which what follows may have joined.
std::size_t primeiraMudada(const Linha& linha, const Aparencia& aparencia,
                           bool ecoDeControle, std::size_t largura,
                           const Disposicao& d, std::size_t mudouDesde) {
  std::size_t k =
      mudouDesde < linha.texto.size() ? mudouDesde : linha.texto.size();
  if (k > 0) k = utf8::inicioDoGrafema(linha.texto.data(), k, aparencia.utf8);
  return percorre(linha.texto, 0, k, d.depoisDoPrompt, aparencia, ecoDeControle,
                  largura, nullptr)
      .linha;
}

// The window moved to keep the cursor in it, no further than it must but
// for the prompt, shown whole: up, by reverse index at the
// screen's top, the rows pushed out at the bottom dropped; down, by line
// feeds at its bottom, as a line typed there scrolls. The rows that come
// in are blank; a move of a whole screen or more clears it. Then the rows
// from the first that changed down are cleared and drawn, and the rows
// that came in, if they are not among them. Returns the new top.
std::size_t moveEDesenha(Pincel& pincel, std::string& bytes,
                         const Disposicao& d, std::size_t altura,
                         std::size_t topo, std::size_t mudada) {
  std::size_t novo = topo;
  if (d.alvo.linha < topo) novo = d.alvo.linha;
  // Among the prompt's rows, the prompt is shown whole.
  if (novo < topo && d.alvo.linha <= d.depoisDoPrompt.linha &&
      d.alvo.linha < altura) {
    novo = 0;
  }
  if (d.alvo.linha >= topo + altura) novo = d.alvo.linha + 1 - altura;
  const std::size_t ultima = novo + altura - 1;
  std::size_t limpaDe = mudada == std::string::npos
                            ? std::string::npos
                            : (mudada > novo ? mudada : novo);
  if (novo < topo) {
    const std::size_t entram = topo - novo < altura ? topo - novo : altura;
    pincel.vai(Posicao{topo, 0});
    if (entram < altura) {
      for (std::size_t i = 0; i < entram; ++i) bytes += "\x1bM";
    } else {
      bytes += "\x1b[J";
    }
    pincel.em(Posicao{novo, 0});
    pincel.desenhaLinhas(novo, novo + entram - 1);
    if (limpaDe != std::string::npos && limpaDe < novo + entram) {
      limpaDe = novo + entram;
    }
  } else if (novo > topo) {
    const std::size_t passo = novo - topo;
    std::size_t entramDe = novo;
    if (passo < altura) {
      pincel.vai(Posicao{topo + altura - 1, 0});
      bytes.append(passo, '\n');
      entramDe = ultima + 1 - passo;
    } else {
      pincel.vai(Posicao{topo, 0});
      bytes += "\x1b[J";
    }
    pincel.em(Posicao{entramDe > novo ? ultima : novo, 0});
    if (limpaDe == std::string::npos || limpaDe >= entramDe) {
      pincel.vai(Posicao{entramDe, 0});
      pincel.desenhaLinhas(entramDe, ultima);
      limpaDe = std::string::npos;
    }
  }
  if (limpaDe != std::string::npos && limpaDe <= ultima) {
    pincel.vai(Posicao{limpaDe, 0});
    bytes += "\x1b[J";
    pincel.desenhaLinhas(limpaDe, ultima);
  }
  return novo;
}

}  // namespace

bool maisAltaQueATela(const Linha& linha, const Aparencia& aparencia,
                      bool ecoDeControle, std::size_t largura,
                      std::size_t altura) {
  return altura > 0 && largura > 0 &&
         dispoe(linha, aparencia, ecoDeControle, largura).linhas > altura;
}

Quadro desenhaNaJanela(const Linha& linha, const Aparencia& aparencia,
                       bool ecoDeControle, std::size_t largura, Posicao cursor,
                       std::size_t mudouDesde, Partida partida,
                       Janela& janela) {
  const Disposicao d = dispoe(linha, aparencia, ecoDeControle, largura);
  const std::size_t altura = janela.altura;
  if (altura == 0 || d.linhas <= altura) {
    // It fits: drawn whole, from the screen's top when its prompt is not
    // on the screen.
    std::size_t acima = cursor.linha;
    std::string antes;
    if (partida == Partida::janela) acima = cursor.linha - janela.topo;
    if (partida == Partida::topo) {
      antes = "\x1b[H";
      acima = 0;
    }
    Quadro q = desenha(linha, aparencia, ecoDeControle, largura, acima,
                       partida == Partida::linhaNova);
    q.bytes.insert(0, antes);
    janela.aberta = false;
    return q;
  }
  Quadro q;
  q.cursor = d.alvo;
  q.fim = d.fim;
  Pincel pincel(linha, aparencia, ecoDeControle, largura, d.linhas, cursor,
                q.bytes);
  std::size_t topo = 0;
  switch (partida) {
    case Partida::prompt:
    case Partida::linhaNova: {
      // From the prompt's first row down to the cursor's and as far below
      // it as the screen holds: the rows above the cursor's scroll out as
      // a line typed there would.
      if (partida == Partida::linhaNova) {
        q.bytes += '\r';
      } else {
        if (cursor.linha > 0) q.bytes += csi(cursor.linha, 'A');
        q.bytes += "\r\x1b[J";
      }
      pincel.em(Posicao{});
      const std::size_t abaixo = d.alvo.linha + altura - 1;
      const std::size_t ultima = abaixo < d.linhas - 1 ? abaixo : d.linhas - 1;
      pincel.desenhaLinhas(0, ultima);
      topo = ultima + 1 - altura;
      break;
    }
    case Partida::topo: {
      // From the prompt's first row, or as near it as keeps the cursor on
      // the screen.
      q.bytes += "\x1b[H\x1b[J";
      topo = d.alvo.linha < altura ? 0 : d.alvo.linha + 1 - altura;
      pincel.em(Posicao{topo, 0});
      pincel.desenhaLinhas(topo, topo + altura - 1);
      break;
    }
    case Partida::janela: {
      const std::size_t mudada =
          mudouDesde == std::string::npos
              ? std::string::npos
              : primeiraMudada(linha, aparencia, ecoDeControle, largura, d,
                               mudouDesde);
      topo = moveEDesenha(pincel, q.bytes, d, altura, janela.topo, mudada);
      break;
    }
  }
  pincel.vai(d.alvo);
  janela.aberta = true;
  janela.topo = topo;
  return q;
}

}  // namespace editor
