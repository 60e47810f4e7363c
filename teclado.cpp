// Where each typed key goes, and the line editor. The rule:
//
// - Typed keys and text typed ahead (pasted, or come in the same burst as
//   a key) are kept apart, each in its order.
// - The question and the pause take the next typed key, never text typed
//   ahead. What comes in the same burst as that key is typed ahead; a
//   burst with a line end in it is a paste, typed ahead whole.
// - A line prompt takes the text typed ahead first, then typed keys,
//   through the editor, which shows it all at the prompt as it takes it.
//   What comes in the same burst as the key that ends a line is typed ahead
//   too, so that a line that follows it never answers a question.
//
// Where the console has a line input of its own (Windows), it edits the
// lines typed at it; the text typed ahead goes to the stream through it.
// When standard input is not what is typed at the keyboard (a file), what
// is typed can only ever be keys.
#include "teclado.h"

#include <cstring>

namespace {

bool ehContinuacaoUtf8(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool ehControle(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::size_t bytesDoUtf8(unsigned char primeiro) {
  if (primeiro >= 0xF0 && primeiro < 0xF8) return 4;
  if (primeiro >= 0xE0) return 3;
  if (primeiro >= 0xC0) return 2;
  return 1;
}

// Columns of a character outside ASCII: two for the wide ones of East Asia
// and the emoji, none for the marks that combine with the one before.
std::size_t larguraUtf8(const unsigned char* c, std::size_t n) {
  if (n < 2) return 1;
  unsigned long ponto = c[0] & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) ponto = (ponto << 6) | (c[i] & 0x3F);
  if ((ponto >= 0x300 && ponto <= 0x36F) || ponto == 0x200B ||
      (ponto >= 0xFE00 && ponto <= 0xFE0F)) {
    return 0;
  }
  const bool largo = (ponto >= 0x1100 && ponto <= 0x115F) ||
                     (ponto >= 0x2E80 && ponto <= 0xA4CF) ||
                     (ponto >= 0xAC00 && ponto <= 0xD7A3) ||
                     (ponto >= 0xF900 && ponto <= 0xFAFF) ||
                     (ponto >= 0xFE30 && ponto <= 0xFE4F) ||
                     (ponto >= 0xFF00 && ponto <= 0xFF60) ||
                     (ponto >= 0xFFE0 && ponto <= 0xFFE6) ||
                     (ponto >= 0x1F300 && ponto <= 0x1F64F) ||
                     (ponto >= 0x1F900 && ponto <= 0x1F9FF) ||
                     (ponto >= 0x20000 && ponto <= 0x3FFFD);
  return largo ? 2 : 1;
}

bool ehDePalavra(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// The escape sequences that move the cursor.
std::string csi(std::size_t n, char final) {
  return "\x1b[" + std::to_string(n) + final;
}

}  // namespace

// --- Text typed ahead ---

void TextoAdiantado::acrescenta(const char* texto, std::size_t tamanho,
                                bool mostrado) {
  if (tamanho == 0) return;
  if (vazio() || pedacos_.back().mostrado != mostrado) {
    pedacos_.push_back(Pedaco{std::string(), 0, mostrado});
  }
  pedacos_.back().texto.append(texto, tamanho);
}

bool TextoAdiantado::temLinha() const {
  for (std::size_t i = cabeca_; i < pedacos_.size(); ++i) {
    const Pedaco& p = pedacos_[i];
    if (p.texto.find('\n', p.lido) != std::string::npos) return true;
  }
  return false;
}

void TextoAdiantado::avanca(std::size_t quantos) {
  Pedaco& p = pedacos_[cabeca_];
  p.lido += quantos;
  if (p.lido < p.texto.size()) return;
  std::string().swap(p.texto);
  if (++cabeca_ == pedacos_.size()) {
    pedacos_.clear();
    cabeca_ = 0;
  }
}

std::size_t TextoAdiantado::tira(char* destino, std::size_t capacidade,
                                 bool& mostrado) {
  if (vazio()) return 0;
  const Pedaco& p = pedacos_[cabeca_];
  mostrado = p.mostrado;
  std::size_t n = 0;
  while (n < capacidade && p.lido + n < p.texto.size()) {
    if (p.texto[p.lido + n++] == '\n') break;
  }
  p.texto.copy(destino, n, p.lido);
  avanca(n);
  return n;
}

std::size_t TextoAdiantado::tiraCaractere(char* destino, bool utf8) {
  if (vazio()) return 0;
  const Pedaco& p = pedacos_[cabeca_];
  const auto primeiro = static_cast<unsigned char>(p.texto[p.lido]);
  std::size_t n = 1;
  destino[0] = static_cast<char>(primeiro);
  if (utf8) {
    const std::size_t esperados = bytesDoUtf8(primeiro);
    while (n < esperados && p.lido + n < p.texto.size() &&
           ehContinuacaoUtf8(static_cast<unsigned char>(p.texto[p.lido + n]))) {
      destino[n] = p.texto[p.lido + n];
      ++n;
    }
  }
  avanca(n);
  return n;
}

namespace {

bool finalDeLinha(const console::Tecla& tecla) {
  return tecla.tipo == console::Tecla::caractere && tecla.tamanho == 1 &&
         (tecla.texto[0] == '\n' || tecla.texto[0] == '\r');
}

}  // namespace

// --- Where keys go ---

// Key mode from before the first prompt is shown, so that nothing typed at
// it is ever taken by the terminal's own line editing.
TecladoDoConsole::TecladoDoConsole(Saida& saida) : saida_(saida) {
  ligaTeclado();
}

TecladoDoConsole::~TecladoDoConsole() {
  descarregaEco();
  if (!console::editaLinhas()) console::desligaModoTecla();
}

void TecladoDoConsole::ligaTeclado() {
  if (tecladoLigado_) return;
  tecladoLigado_ = true;
  utf8_ = console::tecladoUtf8();
  if (console::editaLinhas()) return;
  console::ligaModoTecla();
  edicao_ = console::edicao();
}

long TecladoDoConsole::recebe(console::Tecla& tecla, int esperaMs) {
  if (esperaMs != 0) {
    descarregaEco();
    saida_.descarrega();
  }
  return console::leTecla(tecla, esperaMs);
}

// Keeps a key that is not taken now: pasted text, text typed ahead, or a
// typed key.
void TecladoDoConsole::guarda(const console::Tecla& tecla,
                              bool digitadaEhTexto) {
  switch (tecla.tipo) {
    case console::Tecla::inicioDeColagem:
      emColagem_ = true;
      return;
    case console::Tecla::fimDeColagem:
      emColagem_ = false;
      return;
    case console::Tecla::caractere:
      if (emColagem_ || digitadaEhTexto) {
        adiantado_.acrescenta(tecla.texto, tecla.tamanho, false);
        return;
      }
      break;
    default:
      // A key that types nothing is no text.
      if (emColagem_ || digitadaEhTexto) return;
      break;
  }
  teclas_.push_back(tecla);
}

// What has already come behind a key is kept, in order.
void TecladoDoConsole::guardaRajada(bool digitadaEhTexto) {
  console::Tecla tecla;
  while (console::leTecla(tecla, 0) == 1) guarda(tecla, digitadaEhTexto);
}

// A person's keys come one by one; a paste that the terminal does not mark,
// and any paste into a console, comes as keys already waiting behind the
// first. A burst with a line end in it is such a paste: text typed ahead,
// never the answer, and the question goes on waiting. Otherwise the first
// key answers and the rest of the burst is kept, in order.
bool TecladoDoConsole::rajadaResponde(const console::Tecla& primeira,
                                      bool digitadaEhTexto) {
  std::vector<console::Tecla> rajada;
  bool marcada = false;
  bool temFimDeLinha = false;
  console::Tecla tecla;
  while (console::leTecla(tecla, 0) == 1) {
    // A line end inside marked text is that text's own.
    if (tecla.tipo == console::Tecla::inicioDeColagem) marcada = true;
    if (tecla.tipo == console::Tecla::fimDeColagem) marcada = false;
    if (!marcada && finalDeLinha(tecla)) temFimDeLinha = true;
    rajada.push_back(tecla);
  }
  if (temFimDeLinha || (finalDeLinha(primeira) && !rajada.empty())) {
    guarda(primeira, true);
    for (const console::Tecla& t : rajada) guarda(t, true);
    return false;
  }
  for (const console::Tecla& t : rajada) guarda(t, digitadaEhTexto);
  return true;
}

// The next typed key, kept or from the keyboard; pasted text that comes
// meanwhile is kept for the prompts. False when the keyboard is gone.
bool TecladoDoConsole::proximaTeclaDigitada(console::Tecla& tecla,
                                            bool& doTeclado, bool editando) {
  doTeclado = false;
  if (cabecaDasTeclas_ < teclas_.size()) {
    tecla = teclas_[cabecaDasTeclas_++];
    if (cabecaDasTeclas_ == teclas_.size()) {
      teclas_.clear();
      cabecaDasTeclas_ = 0;
    }
    return true;
  }
  for (;;) {
    const long n = recebe(tecla, -1);
    if (n == console::kRetomado) {
      if (editando) {
        redesenha(true);
      } else {
        mostraDeNovo();
      }
      continue;
    }
    if (n != 1) return false;
    const bool colada = emColagem_ ||
                        tecla.tipo == console::Tecla::inicioDeColagem ||
                        tecla.tipo == console::Tecla::fimDeColagem;
    if (!colada) {
      doTeclado = true;
      return true;
    }
    guarda(tecla, false);
    // What has already come of the pasted line is kept with it, so that
    // the editor takes it as one run, not a key at a time; a line at a
    // time, so that the page still gets its turns between lines.
    while (emColagem_ && !finalDeLinha(tecla) &&
           console::leTecla(tecla, 0) == 1) {
      guarda(tecla, false);
    }
    // The editor takes pasted text as it comes.
    if (editando && !adiantado_.vazio()) {
      colada_ = true;
      return false;
    }
  }
}

// Back from a stop: the question may have scrolled away or been overdrawn
// by the shell, so it is shown again where the cursor is.
void TecladoDoConsole::mostraDeNovo() {
  char linha[sizeof "\r" + Saida::kLinhaAtual] = "\r";
  std::strcat(linha, saida_.linhaAtual());
  saida_.escreve(linha);
  saida_.descarrega();
}

void TecladoDoConsole::guardaLinhasDigitadas() {
  char linha[4096];
  while (!fimNaFila_ && console::haLinhaDigitada()) {
    bool jaMostrada = false;
    const std::size_t n =
        console::tomaLinhaDigitada(linha, sizeof linha, jaMostrada);
    // The end-of-input key typed ahead: the stream ends behind the lines.
    if (n == 0) fimNaFila_ = true;
    adiantado_.acrescenta(linha, n, jaMostrada);
  }
}

int TecladoDoConsole::leTecla() {
  saida_.descarrega();
  const bool linhasSaoDaEntrada = console::entradaEhTeclado();
  const bool consoleEdita = console::editaLinhas();
  ligaTeclado();
  // Before key mode: in it, a line waiting in the console would read as
  // keys.
  if (consoleEdita && linhasSaoDaEntrada) guardaLinhasDigitadas();
  if (consoleEdita) console::ligaModoTecla();

  console::Tecla tecla;
  bool doTeclado = false;
  bool veio = proximaTeclaDigitada(tecla, doTeclado, false);
  while (veio && doTeclado && !rajadaResponde(tecla, linhasSaoDaEntrada)) {
    veio = proximaTeclaDigitada(tecla, doTeclado, false);
  }
  if (consoleEdita) console::desligaModoTecla();
  if (!veio) return semTecla;
  if (tecla.tipo == console::Tecla::caractere && tecla.tamanho > 0) {
    return static_cast<unsigned char>(tecla.texto[0]);
  }
  // A key that types no text is no answer either.
  return 0x1B;
}

// --- The stream ---

std::size_t TecladoDoConsole::leDoAdiantado(char* destino,
                                            std::size_t capacidade) {
  while (!adiantado_.vazio()) {
    bool mostrado = false;
    std::size_t n = adiantado_.tira(destino, capacidade, mostrado);
    if (!mostrado) n = console::mostraDigitado(destino, n);
    // A line erased whole leaves nothing to read: on to the next.
    if (n > 0) return n;
  }
  return 0;
}

std::size_t TecladoDoConsole::leEntrada(char* destino, std::size_t capacidade) {
  ligaTeclado();
  if (!console::entradaEhTeclado())
    return console::leEntrada(destino, capacidade);
  if (console::editaLinhas()) {
    const std::size_t n = leDoAdiantado(destino, capacidade);
    if (n > 0) return n;
    if (fimNaFila_) return 0;
    return console::leEntrada(destino, capacidade);
  }
  while (entregueDaPronta_ == pronta_.size()) {
    pronta_.clear();
    entregueDaPronta_ = 0;
    if (fimDaEntrada_) return 0;
    switch (editaLinha()) {
      case Fim::entrada:
        fimDaEntrada_ = true;
        return 0;
      case Fim::nao:
      case Fim::linha:
      case Fim::semFimDeLinha:
        break;
    }
  }
  std::size_t n = pronta_.size() - entregueDaPronta_;
  if (n > capacidade) n = capacidade;
  pronta_.copy(destino, n, entregueDaPronta_);
  entregueDaPronta_ += n;
  return n;
}

// --- The line editor ---

// Edits one line at the prompt now on the screen, from the text typed
// ahead and then the keys, until it ends: Enter puts the line in pronta_
// with its line end; Ctrl-D with text puts the text there without one.
TecladoDoConsole::Fim TecladoDoConsole::editaLinha() {
  saida_.descarrega();
  const std::string prompt = saida_.linhaAtual();
  if (prompt != linha_.prompt) linha_.entregue.clear();
  linha_.prompt = prompt;
  linha_.texto.clear();
  linha_.cursor = 0;
  linha_.linhaDoCursor = 0;
  linha_.historico = historico_.size();
  linha_.literal = false;
  largura_ = console::colunas();
  colunasDoPrompt_ = linha_.prompt.size();
  if (!console::saidaNaTela()) colunasDoPrompt_ = 0;
  colunasDoPrompt_ =
      colunasDe(linha_.entregue, 0, linha_.entregue.size(), colunasDoPrompt_);
  colunasNoFim_ = colunasDoPrompt_;

  for (;;) {
    Fim fim = Fim::nao;
    if (!adiantado_.vazio() && linha_.cursor != linha_.texto.size() &&
        !linha_.literal) {
      // Text pasted into the middle of a line goes in as one run, drawn
      // once: a character at a time, the whole line would be drawn again
      // for each, and a large paste would cost the square of its length.
      std::string trecho;
      adiantado_.tiraAte(trecho, [this](unsigned char c) {
        return ehControle(c) || c == edicao_.apaga || c == edicao_.apagaLinha ||
               c == edicao_.apagaPalavra || c == edicao_.literal ||
               c == edicao_.reescreve || c == edicao_.fimDaEntrada;
      });
      if (!trecho.empty()) {
        insere(trecho.data(), trecho.size());
        continue;
      }
    }
    if (!adiantado_.vazio()) {
      char caractere[8];
      const std::size_t n = adiantado_.tiraCaractere(caractere, utf8_);
      fim = aplicaCaractere(caractere, n);
    } else {
      console::Tecla tecla;
      bool doTeclado = false;
      if (!proximaTeclaDigitada(tecla, doTeclado, true)) {
        if (colada_) {
          colada_ = false;
          continue;
        }
        // The keyboard is gone: what was typed is handed over, then the
        // input ends.
        fimDaEntrada_ = true;
        if (linha_.texto.empty()) return Fim::entrada;
        pronta_ = linha_.texto;
        return Fim::semFimDeLinha;
      }
      fim = aplica(tecla);
      if (fim == Fim::linha && doTeclado && console::entradaEhTeclado()) {
        guardaRajada(true);
      }
    }
    if (fim != Fim::nao) {
      descarregaEco();
      return fim;
    }
  }
}

TecladoDoConsole::Fim TecladoDoConsole::aplica(const console::Tecla& tecla) {
  if (tecla.tipo == console::Tecla::caractere) {
    return aplicaCaractere(tecla.texto, tecla.tamanho);
  }
  linha_.literal = false;
  std::string& texto = linha_.texto;
  switch (tecla.tipo) {
    case console::Tecla::esquerda:
      if (linha_.cursor == 0) return Fim::nao;
      linha_.cursor = inicioDoAnterior(linha_.cursor);
      break;
    case console::Tecla::direita:
      if (linha_.cursor == texto.size()) return Fim::nao;
      linha_.cursor += tamanhoDoCaractere(linha_.cursor);
      break;
    case console::Tecla::inicio:
      linha_.cursor = 0;
      break;
    case console::Tecla::fim:
      linha_.cursor = texto.size();
      break;
    case console::Tecla::apaga:
      if (linha_.cursor == texto.size()) return Fim::nao;
      texto.erase(linha_.cursor, tamanhoDoCaractere(linha_.cursor));
      break;
    case console::Tecla::cima:
      if (linha_.historico == 0) return Fim::nao;
      mostraHistorico(linha_.historico - 1);
      return Fim::nao;
    case console::Tecla::baixo:
      if (linha_.historico >= historico_.size()) return Fim::nao;
      mostraHistorico(linha_.historico + 1);
      return Fim::nao;
    default:
      return Fim::nao;
  }
  redesenha(false);
  return Fim::nao;
}

TecladoDoConsole::Fim TecladoDoConsole::aplicaCaractere(const char* bytes,
                                                        std::size_t tamanho) {
  const int c = tamanho == 1 ? static_cast<unsigned char>(bytes[0]) : -1;
  if (linha_.literal || c < 0) {
    linha_.literal = false;
    insere(bytes, tamanho);
    return Fim::nao;
  }
  if (c == '\n' || c == '\r') {
    if (linha_.cursor != linha_.texto.size()) {
      linha_.cursor = linha_.texto.size();
      redesenha(false);
    }
    ecoaFimDeLinha();
    if (!linha_.texto.empty() &&
        (historico_.empty() || historico_.back() != linha_.texto)) {
      historico_.push_back(linha_.texto);
    }
    pronta_ = linha_.texto;
    pronta_ += '\n';
    linha_.entregue.clear();
    return Fim::linha;
  }
  if (c == edicao_.apaga || c == 0x7F || c == 0x08) {
    apagaAntes();
  } else if (c == edicao_.apagaLinha) {
    apagaTudo();
  } else if (c == edicao_.apagaPalavra) {
    apagaPalavra();
  } else if (c == edicao_.literal) {
    linha_.literal = true;
  } else if (c == edicao_.reescreve) {
    redesenha(false);
  } else if (c == edicao_.fimDaEntrada) {
    if (linha_.texto.empty()) return Fim::entrada;
    // As a terminal does: the text so far goes, with no line end, and the
    // line goes on from there on the screen.
    if (linha_.cursor != linha_.texto.size()) {
      linha_.cursor = linha_.texto.size();
      redesenha(false);
    }
    pronta_ = linha_.texto;
    linha_.entregue += linha_.texto;
    return Fim::semFimDeLinha;
  } else {
    insere(bytes, tamanho);
  }
  return Fim::nao;
}

void TecladoDoConsole::insere(const char* bytes, std::size_t tamanho) {
  const bool noFim = linha_.cursor == linha_.texto.size();
  linha_.texto.insert(linha_.cursor, bytes, tamanho);
  linha_.cursor += tamanho;
  if (!noFim) {
    redesenha(false);
    return;
  }
  // Typed at the end, as nearly always: shown as it comes.
  colunasNoFim_ = colunasDe(linha_.texto, linha_.cursor - tamanho,
                            linha_.cursor, colunasNoFim_);
  ecoaTrecho(linha_.texto, linha_.cursor - tamanho, linha_.cursor);
  linha_.linhaDoCursor = linhaFisica(colunasNoFim_);
}

// Erases the character before the cursor, as the terminal's erase does at
// the end of the line: back over the columns it took.
void TecladoDoConsole::apagaAntes() {
  if (linha_.cursor == 0) return;
  std::string& texto = linha_.texto;
  const std::size_t inicio = inicioDoAnterior(linha_.cursor);
  const bool noFim = linha_.cursor == texto.size();
  const auto primeiro = static_cast<unsigned char>(texto[inicio]);
  std::size_t antes = 0;
  if (noFim) {
    antes = primeiro == '\t'
                ? colunasDe(texto, 0, inicio, colunasDoPrompt_)
                : colunasNoFim_ - colunasDe(texto, inicio, linha_.cursor, 0);
  }
  texto.erase(inicio, linha_.cursor - inicio);
  linha_.cursor = inicio;
  const int largura = largura_;
  const bool mesmaLinha =
      largura <= 0 || (colunasNoFim_ % static_cast<std::size_t>(largura) != 0 &&
                       antes / static_cast<std::size_t>(largura) ==
                           colunasNoFim_ / static_cast<std::size_t>(largura));
  if (!noFim || !mesmaLinha) {
    redesenha(false);
    return;
  }
  if (edicao_.eco) {
    for (std::size_t i = antes; i < colunasNoFim_; ++i) {
      eco_ += primeiro == '\t' ? "\b" : "\b \b";
    }
  }
  colunasNoFim_ = antes;
  linha_.linhaDoCursor = linhaFisica(colunasNoFim_);
}

void TecladoDoConsole::apagaTudo() {
  if (linha_.texto.empty()) return;
  if (linha_.cursor == linha_.texto.size() && linha_.texto.size() <= 256) {
    while (!linha_.texto.empty()) apagaAntes();
    return;
  }
  linha_.texto.clear();
  linha_.cursor = 0;
  redesenha(false);
}

// The Linux word rule: back over what is not a word, then over the word,
// a word being letters, digits and _.
void TecladoDoConsole::apagaPalavra() {
  std::size_t inicio = linha_.cursor;
  bool viuPalavra = false;
  while (inicio > 0) {
    const std::size_t anterior = inicioDoAnterior(inicio);
    if (ehDePalavra(static_cast<unsigned char>(linha_.texto[anterior]))) {
      viuPalavra = true;
    } else if (viuPalavra) {
      break;
    }
    inicio = anterior;
  }
  if (linha_.cursor == linha_.texto.size()) {
    while (linha_.cursor > inicio) apagaAntes();
    return;
  }
  linha_.texto.erase(inicio, linha_.cursor - inicio);
  linha_.cursor = inicio;
  redesenha(false);
}

void TecladoDoConsole::mostraHistorico(std::size_t indice) {
  if (linha_.historico == historico_.size()) linha_.guardada = linha_.texto;
  linha_.historico = indice;
  linha_.texto =
      indice == historico_.size() ? linha_.guardada : historico_[indice];
  linha_.cursor = linha_.texto.size();
  redesenha(false);
}

std::size_t TecladoDoConsole::linhaFisica(std::size_t colunas) const {
  const int largura = largura_;
  if (largura <= 0 || colunas == 0) return 0;
  const auto l = static_cast<std::size_t>(largura);
  // Right after the last column the cursor waits there until the next
  // character wraps it.
  return colunas % l == 0 ? colunas / l - 1 : colunas / l;
}

// The one way the line is drawn whole: from the prompt's first row, the
// prompt, what was handed over, the text, and the cursor put back where it
// is in the text. After a stop the cursor is on a fresh row.
void TecladoDoConsole::redesenha(bool retomado) {
  largura_ = console::colunas();
  const int largura = largura_;
  const std::size_t l = largura > 0 ? static_cast<std::size_t>(largura) : 0;
  if (retomado) {
    eco_ += '\r';
  } else {
    if (linha_.linhaDoCursor > 0) eco_ += csi(linha_.linhaDoCursor, 'A');
    eco_ += "\r\x1b[J";
  }
  descarregaEco();
  if (console::saidaNaTela() && !linha_.prompt.empty()) {
    console::escreveSaida(linha_.prompt.data(), linha_.prompt.size());
  }
  ecoaTrecho(linha_.entregue, 0, linha_.entregue.size());
  ecoaTrecho(linha_.texto, 0, linha_.texto.size());
  colunasNoFim_ =
      colunasDe(linha_.texto, 0, linha_.texto.size(), colunasDoPrompt_);
  const std::size_t noCursor =
      colunasDe(linha_.texto, 0, linha_.cursor, colunasDoPrompt_);
  std::size_t linhaNoFim = linhaFisica(colunasNoFim_);
  std::size_t colunaNoFim = l > 0 ? colunasNoFim_ % l : colunasNoFim_;
  if (l > 0 && colunasNoFim_ > 0 && colunaNoFim == 0 &&
      linha_.cursor != linha_.texto.size()) {
    // Out of the wait at the last column, so that moving is exact.
    eco_ += "\r\n";
    ++linhaNoFim;
  }
  if (linha_.cursor == linha_.texto.size()) {
    linha_.linhaDoCursor = linhaNoFim;
    descarregaEco();
    return;
  }
  const std::size_t linhaDoCursor = l > 0 ? noCursor / l : 0;
  const std::size_t colunaDoCursor = l > 0 ? noCursor % l : noCursor;
  if (linhaNoFim > linhaDoCursor) eco_ += csi(linhaNoFim - linhaDoCursor, 'A');
  eco_ += '\r';
  if (colunaDoCursor > 0) eco_ += csi(colunaDoCursor, 'C');
  linha_.linhaDoCursor = linhaDoCursor;
  (void)colunaNoFim;
  descarregaEco();
}

void TecladoDoConsole::ecoaFimDeLinha() {
  if (!edicao_.eco) return;
  // Output processing, as the terminal's own echo, makes it a new row.
  eco_ += '\n';
  descarregaEco();
  saida_.linhaTerminadaNaTela();
}

void TecladoDoConsole::descarregaEco() {
  if (eco_.empty()) return;
  saida_.descarrega();
  console::ecoa(eco_.data(), eco_.size());
  eco_.clear();
}

std::size_t TecladoDoConsole::inicioDoAnterior(std::size_t fim) const {
  std::size_t i = fim - 1;
  if (utf8_) {
    while (i > 0 &&
           ehContinuacaoUtf8(static_cast<unsigned char>(linha_.texto[i]))) {
      --i;
    }
  }
  return i;
}

std::size_t TecladoDoConsole::tamanhoDoCaractere(std::size_t inicio) const {
  std::size_t n = 1;
  if (!utf8_) return n;
  while (
      inicio + n < linha_.texto.size() &&
      ehContinuacaoUtf8(static_cast<unsigned char>(linha_.texto[inicio + n]))) {
    ++n;
  }
  return n;
}

// The column after the characters of texto from inicio to fim, drawn from
// coluna on.
std::size_t TecladoDoConsole::colunasDe(const std::string& texto,
                                        std::size_t inicio, std::size_t fim,
                                        std::size_t coluna) const {
  for (std::size_t i = inicio; i < fim;) {
    const auto c = static_cast<unsigned char>(texto[i]);
    std::size_t n = 1;
    if (c == '\t') {
      coluna = (coluna / 8 + 1) * 8;
    } else if (ehControle(c)) {
      coluna += edicao_.ecoDeControle ? 2 : 0;
    } else if (c < 0x80 || !utf8_) {
      ++coluna;
    } else {
      while (i + n < fim &&
             ehContinuacaoUtf8(static_cast<unsigned char>(texto[i + n]))) {
        ++n;
      }
      coluna += larguraUtf8(
          reinterpret_cast<const unsigned char*>(texto.data() + i), n);
    }
    i += n;
  }
  return coluna;
}

// Shows characters as the terminal's echo does: a control character as ^X.
void TecladoDoConsole::ecoaTrecho(const std::string& texto, std::size_t inicio,
                                  std::size_t fim) {
  if (!edicao_.eco) return;
  for (std::size_t i = inicio; i < fim; ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (ehControle(c) && c != '\t' && edicao_.ecoDeControle) {
      eco_ += '^';
      eco_ += static_cast<char>(c ^ 0x40);
    } else {
      eco_ += static_cast<char>(c);
    }
  }
  if (eco_.size() >= 4096) descarregaEco();
}

int executaDialogoNoConsole(Saida& saida) {
  TecladoDoConsole teclado(saida);
  Entrada entrada(
      [&teclado](char* destino, std::size_t capacidade) {
        return teclado.leEntrada(destino, capacidade);
      },
      &saida);
  return executaDialogo(entrada, saida, teclado);
}
