// The line editor: its state and what each key does to it; desenho.cpp
// draws it.
#include "linha/editor.h"

#include <algorithm>

#include "linha/desenho.h"
#include "linha/utf8.h"

namespace editor {

namespace {

// The Linux word rule, for every key that works by words: letters, digits
// and _, and every character outside ASCII.
bool ehDePalavra(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

constexpr int kPerguntas = 3;

// The fewest columns any terminal gives a grapheme: one, unless its first
// character takes none.
std::size_t menosLargo(const std::string& grafema) {
  std::size_t tamanho = 0;
  return utf8::largura(
             utf8::decodifica(grafema.data(), grafema.size(), tamanho)) > 0
             ? 1
             : 0;
}

// The most columns any terminal gives a grapheme: two for each character.
std::size_t maisLargo(const std::string& grafema) {
  std::size_t colunas = 0;
  std::size_t tamanho = 0;
  for (std::size_t i = 0; i < grafema.size(); i += tamanho) {
    utf8::decodifica(grafema.data() + i, grafema.size() - i, tamanho);
    colunas += 2;
  }
  return colunas;
}

}  // namespace

Editor::Editor(const console::Edicao& edicao, const Aparencia& aparencia)
    : edicao_(edicao), aparencia_(aparencia) {}

void Editor::comeca(const std::string& prompt, std::size_t largura,
                    std::size_t altura) {
  linha_.prompt = prompt;
  linha_.texto.clear();
  linha_.cursor = 0;
  largura_ = largura;
  literal_ = false;
  editando_ = true;
  ultimaFoiCorte_ = false;
  indiceNoHistorico_ = historico_.size();
  fim_ = fimDoPrompt();
  naTela_ = fim_;
  if (aparencia_.escapes) fim_ = saiDaMargem(fim_, largura_, eco_);
  cursor_ = fim_;
  desenhado_.clear();
  janela_ = Janela{};
  janela_.altura = altura;
  alturaNova_ = false;
  janelaDoTopo_ = false;
  segueOFim();
}

Posicao Editor::fimDoPrompt() const {
  return percorre(linha_.prompt, 0, linha_.prompt.size(), Posicao{}, aparencia_,
                  true, largura_, nullptr);
}

// Unechoed, nothing of the line was drawn: the cursor is where the prompt
// left it.
std::string Editor::abaixoDaLinha() const {
  if (!editando_) return "";
  if (!edicao_.eco) return aparencia_.escapes ? "\r\n" : "\n";
  return abaixoDoFim(cursor_, fim_, aparencia_);
}

std::string Editor::tiraEco() {
  std::string r;
  r.swap(eco_);
  naTela_ = cursor_;
  janelaNaTela_ = janela_;
  if (!edicao_.eco) r.clear();
  return r;
}

// A named key and the control byte bound to the same action do it by the
// same body, in Editor::executa.
enum class Acao : int {
  nenhuma,
  insere,
  fimDeLinha,
  fimDaEntrada,
  literal,
  reescreve,
  apagaAntes,
  apagaLinha,
  apagaPalavraAntes,
  apagaPalavraDepois,
  apagaAteOFim,
  apagaNoCursor,
  inicio,
  fim,
  esquerda,
  direita,
  palavraAnterior,
  palavraSeguinte,
  anteriorNoHistorico,
  seguinteNoHistorico,
  cola,
  limpaATela,
  troca,
};

namespace {

using T = console::Tecla;
// A binding with a control byte and no named key, or the reverse.
constexpr T::Tipo kSemNome = T::caractere;
constexpr int kSemControle = -1;

struct Ligacao {
  T::Tipo tecla;
  int controle;
  Acao acao;
  // Taken before the terminal's own editing keys as the user set them: no
  // setting changes what it does.
  bool fixa = false;
};

// readline's bindings. The terminal's own editing keys, as the user set
// them, are not here: they are asked of console::Edicao, after the fixed
// ones and before the rest.
constexpr Ligacao kLigacoes[] = {
    {kSemNome, '\n', Acao::fimDeLinha, true},
    {kSemNome, '\r', Acao::fimDeLinha, true},
    // Backspace, whichever of the two the terminal sends.
    {kSemNome, 0x7F, Acao::apagaAntes, true},
    {kSemNome, 0x08, Acao::apagaAntes, true},
    {T::esquerda, 0x02, Acao::esquerda},          // Left, Ctrl-B
    {T::direita, 0x06, Acao::direita},            // Right, Ctrl-F
    {T::inicio, 0x01, Acao::inicio},              // Home, Ctrl-A
    {T::fim, 0x05, Acao::fim},                    // End, Ctrl-E
    {T::cima, 0x10, Acao::anteriorNoHistorico},   // Up, Ctrl-P
    {T::baixo, 0x0E, Acao::seguinteNoHistorico},  // Down, Ctrl-N
    {T::palavraAnterior, kSemControle, Acao::palavraAnterior},
    {T::palavraSeguinte, kSemControle, Acao::palavraSeguinte},
    {T::apaga, kSemControle, Acao::apagaNoCursor},  // Delete
    {T::apagaPalavraSeguinte, kSemControle, Acao::apagaPalavraDepois},
    // Alt-Backspace; the terminal's own word erase (Ctrl-W) does the same.
    {T::apagaPalavraAnterior, kSemControle, Acao::apagaPalavraAntes},
    {kSemNome, 0x0B, Acao::apagaAteOFim},  // Ctrl-K
    {kSemNome, 0x19, Acao::cola},          // Ctrl-Y
    {kSemNome, 0x0C, Acao::limpaATela},    // Ctrl-L
    {kSemNome, 0x14, Acao::troca},         // Ctrl-T
    // A Tab is text, drawn as the spaces up to its stop.
    {kSemNome, '\t', Acao::insere},
};

}  // namespace

// The table's fixed keys come first, then the terminal's own editing keys
// as the user set them, then text, then the rest of the table.
Acao Editor::acaoDe(const console::Tecla& tecla) const {
  if (tecla.tipo != T::caractere) {
    for (const Ligacao& l : kLigacoes) {
      if (l.tecla == tecla.tipo) return l.acao;
    }
    // A key with no binding does nothing, as in readline.
    return Acao::nenhuma;
  }
  if (tecla.tamanho != 1) return Acao::insere;
  const int c = static_cast<unsigned char>(tecla.texto[0]);
  for (const Ligacao& l : kLigacoes) {
    if (l.fixa && l.controle == c) return l.acao;
  }
  if (c == edicao_.apaga) return Acao::apagaAntes;
  if (c == edicao_.apagaLinha) return Acao::apagaLinha;
  if (c == edicao_.apagaPalavra) return Acao::apagaPalavraAntes;
  if (c == edicao_.literal) return Acao::literal;
  if (c == edicao_.reescreve) return Acao::reescreve;
  if (c == edicao_.fimDaEntrada) return Acao::fimDaEntrada;
  if (!utf8::ehControle(static_cast<char32_t>(c))) return Acao::insere;
  for (const Ligacao& l : kLigacoes) {
    if (l.controle == c) return l.acao;
  }
  // Any other control character is no part of a numeral.
  return Acao::nenhuma;
}

bool Editor::terminaLinha(const console::Tecla& tecla) {
  if (tecla.tipo != T::caractere || tecla.tamanho != 1) return false;
  const int c = static_cast<unsigned char>(tecla.texto[0]);
  for (const Ligacao& l : kLigacoes) {
    if (l.fixa && l.controle == c) return l.acao == Acao::fimDeLinha;
  }
  return false;
}

bool Editor::completaFimDeLinha(const console::Tecla& antes,
                                const console::Tecla& tecla) {
  const auto eh = [](const console::Tecla& t, char c) {
    return t.tipo == T::caractere && t.tamanho == 1 && t.texto[0] == c;
  };
  return eh(antes, '\r') && eh(tecla, '\n');
}

bool Editor::ehTeclaDeEdicao(unsigned char c) const {
  console::Tecla tecla;
  tecla.tipo = T::caractere;
  tecla.texto[0] = static_cast<char>(c);
  tecla.tamanho = 1;
  return utf8::ehControle(c) || acaoDe(tecla) != Acao::insere;
}

Editor::Fim Editor::aplica(const console::Tecla& tecla) {
  if (tecla.tipo == T::redimensiona) return Fim::nao;
  // After the literal key, the next character goes in as it is.
  const Acao acao =
      literal_ && tecla.tipo == T::caractere ? Acao::insere : acaoDe(tecla);
  literal_ = false;
  // Any key between two kills, a move too, ends the run.
  const bool mata =
      acao == Acao::apagaLinha || acao == Acao::apagaPalavraAntes ||
      acao == Acao::apagaPalavraDepois || acao == Acao::apagaAteOFim;
  juntaAoCorte_ = mata && ultimaFoiCorte_;
  ultimaFoiCorte_ = mata;
  return executa(acao, tecla);
}

Editor::Fim Editor::executa(Acao acao, const console::Tecla& tecla) {
  const std::size_t tamanho = linha_.texto.size();
  switch (acao) {
    case Acao::nenhuma:
      break;
    case Acao::insere:
      insere(tecla.texto, tecla.tamanho);
      break;
    case Acao::fimDeLinha:
      return fimDeLinha();
    case Acao::fimDaEntrada:
      return fimDaEntrada();
    case Acao::literal:
      literal_ = true;
      break;
    case Acao::reescreve:
      reescreve();
      break;
    case Acao::apagaAntes:
      apagaAntes();
      break;
    case Acao::apagaLinha:
      apagaTudo();
      break;
    case Acao::apagaPalavraAntes:
      apagaAte(palavraAntes(linha_.cursor));
      break;
    case Acao::apagaPalavraDepois:
      apagaDepois(palavraDepois(linha_.cursor));
      break;
    case Acao::apagaAteOFim:
      apagaDepois(tamanho);
      break;
    case Acao::apagaNoCursor:
      if (linha_.cursor < tamanho && aparencia_.escapes) {
        linha_.texto.erase(linha_.cursor,
                           seguinte(linha_.cursor) - linha_.cursor);
        redesenha();
      }
      break;
    case Acao::inicio:
      move(0);
      break;
    case Acao::fim:
      move(tamanho);
      break;
    case Acao::esquerda:
      if (linha_.cursor > 0) move(anterior(linha_.cursor));
      break;
    case Acao::direita:
      if (linha_.cursor < tamanho) move(seguinte(linha_.cursor));
      break;
    case Acao::palavraAnterior:
      move(palavraAntes(linha_.cursor));
      break;
    case Acao::palavraSeguinte:
      move(palavraDepois(linha_.cursor));
      break;
    case Acao::anteriorNoHistorico:
      if (indiceNoHistorico_ > 0) mostraHistorico(indiceNoHistorico_ - 1);
      break;
    case Acao::seguinteNoHistorico:
      if (indiceNoHistorico_ < historico_.size()) {
        mostraHistorico(indiceNoHistorico_ + 1);
      }
      break;
    case Acao::cola:
      cola();
      break;
    case Acao::limpaATela:
      limpaATela();
      break;
    case Acao::troca:
      troca();
      break;
  }
  return Fim::nao;
}

Editor::Fim Editor::fimDeLinha() {
  move(linha_.texto.size());
  // Output processing, as the terminal's own echo, makes it a new row;
  // past the margin the cursor already starts one.
  if (!(aparencia_.escapes && fim_.coluna == 0 && fim_.linha > 0)) {
    eco_ += '\n';
  }
  if (!linha_.texto.empty() &&
      (historico_.empty() || historico_.back() != linha_.texto)) {
    historico_.push_back(linha_.texto);
  }
  entregaNova(linha_.texto + '\n');
  editando_ = false;
  return Fim::linha;
}

// As a terminal does: the text so far goes, with no line end, and the line
// goes on from there on the screen. Only an empty line ends the input,
// wherever the cursor is.
Editor::Fim Editor::fimDaEntrada() {
  editando_ = false;
  if (linha_.texto.empty()) return Fim::entrada;
  move(linha_.texto.size());
  entregaNova(linha_.texto);
  return Fim::semFimDeLinha;
}

Editor::Fim Editor::fimDoTeclado() {
  editando_ = false;
  if (linha_.texto.empty()) return Fim::entrada;
  entregaNova(linha_.texto);
  return Fim::semFimDeLinha;
}

void Editor::entregaNova(const std::string& linha) {
  pronta_ = linha;
  entregueDaPronta_ = 0;
}

std::size_t Editor::entrega(char* destino, std::size_t capacidade) {
  std::size_t n = pronta_.size() - entregueDaPronta_;
  if (n > capacidade) n = capacidade;
  pronta_.copy(destino, n, entregueDaPronta_);
  entregueDaPronta_ += n;
  return n;
}

void Editor::insere(const char* bytes, std::size_t tamanho) {
  const bool noFim = linha_.cursor == linha_.texto.size();
  linha_.texto.insert(linha_.cursor, bytes, tamanho);
  linha_.cursor += tamanho;
  if (!noFim) {
    redesenha();
    return;
  }
  // Typed at the end, as nearly always: shown as it comes, each character
  // in the columns the terminal gives it, whether or not it joins the one
  // before.
  const std::size_t inicio = linha_.cursor - tamanho;
  if (inicio > 0 && largura_ > 0 &&
      (fim_.coluna >= largura_ || fim_.coluna == 0)) {
    // Where the character it joins was drawn on the row above the cursor,
    // terminals differ on where it goes.
    const std::size_t antes =
        utf8::inicioDoGrafema(linha_.texto.data(), inicio, aparencia_.utf8);
    const std::size_t juntos = utf8::fimDoGrafema(
        linha_.texto.data(), linha_.cursor, antes, aparencia_.utf8);
    if (juntos > inicio) {
      redesenha();
      return;
    }
  }
  fim_ = percorre(linha_.texto, inicio, linha_.cursor, fim_, aparencia_,
                  edicao_.ecoDeControle, largura_, &eco_);
  if (aparencia_.escapes) fim_ = saiDaMargem(fim_, largura_, eco_);
  cursor_ = fim_;
  desenhado_.append(bytes, tamanho);
  segueOFim();
}

void Editor::insereTrecho(const std::string& trecho) {
  ultimaFoiCorte_ = false;
  insere(trecho.data(), trecho.size());
}

// Erases the character before the cursor, as the terminal's erase does at
// the end of the line: back over the columns it took, when they are on the
// cursor's row and the cursor is not waiting at the last column.
void Editor::apagaAntes() {
  if (linha_.cursor == 0) return;
  const std::size_t inicio = anterior(linha_.cursor);
  if (linha_.cursor != linha_.texto.size()) {
    linha_.texto.erase(inicio, linha_.cursor - inicio);
    linha_.cursor = inicio;
    redesenha();
    return;
  }
  const Posicao antes =
      percorre(linha_.texto, 0, inicio, fimDoPrompt(), aparencia_,
               edicao_.ecoDeControle, largura_, nullptr);
  linha_.texto.erase(inicio);
  linha_.cursor = inicio;
  const bool naMesmaLinha =
      antes.linha == fim_.linha && (largura_ == 0 || fim_.coluna < largura_);
  if (!naMesmaLinha) {
    redesenha();
    return;
  }
  for (std::size_t i = antes.coluna; i < fim_.coluna; ++i) eco_ += "\b \b";
  fim_ = antes;
  cursor_ = fim_;
  desenhado_.resize(linha_.texto.size());
}

// At the end of a short line, a kill erases as the terminal's own erase
// does, a character at a time back over its columns. Each such erase costs
// as much as the line, so a long line is drawn again instead, once: a word
// of a large paste erased a character at a time would cost the square of
// its length.
bool Editor::apagaUmAUm() const {
  return linha_.cursor == linha_.texto.size() && linha_.texto.size() <= 256;
}

// What a kill took: antes from before the cursor, depois from after it. A
// kill right after a kill takes its text on the side it was: Ctrl-W
// twice gives back both words, in their order.
void Editor::corta(const std::string& antes, const std::string& depois) {
  if (!juntaAoCorte_) recorte_.clear();
  recorte_ = antes + recorte_ + depois;
}

// Kills from inicio to the cursor.
void Editor::apagaAte(std::size_t inicio) {
  if (inicio >= linha_.cursor) return;
  corta(linha_.texto.substr(inicio, linha_.cursor - inicio), "");
  if (apagaUmAUm()) {
    while (linha_.cursor > inicio) apagaAntes();
    return;
  }
  linha_.texto.erase(inicio, linha_.cursor - inicio);
  linha_.cursor = inicio;
  redesenha();
}

// Kills from the cursor to fim.
void Editor::apagaDepois(std::size_t fim) {
  if (fim <= linha_.cursor) return;
  corta("", linha_.texto.substr(linha_.cursor, fim - linha_.cursor));
  linha_.texto.erase(linha_.cursor, fim - linha_.cursor);
  redesenha();
}

void Editor::apagaTudo() {
  if (linha_.texto.empty()) return;
  corta(linha_.texto.substr(0, linha_.cursor),
        linha_.texto.substr(linha_.cursor));
  if (apagaUmAUm()) {
    while (!linha_.texto.empty()) apagaAntes();
    return;
  }
  linha_.texto.clear();
  linha_.cursor = 0;
  redesenha();
}

// Where nothing can move the cursor, it stays at the end.
void Editor::move(std::size_t cursor) {
  if (cursor == linha_.cursor || !aparencia_.escapes) return;
  linha_.cursor = cursor;
  redesenha();
}

// Ctrl-T, as readline: the character before the cursor and the one at it
// change places, and the cursor goes past both; at the end, the last two.
void Editor::troca() {
  std::string& texto = linha_.texto;
  if (linha_.cursor == 0 || texto.empty()) return;
  std::size_t meio = linha_.cursor;
  if (meio == texto.size()) meio = anterior(meio);
  if (meio == 0) return;
  const std::size_t inicio = anterior(meio);
  const std::size_t fim = seguinte(meio);
  const std::string trocados =
      texto.substr(meio, fim - meio) + texto.substr(inicio, meio - inicio);
  texto.replace(inicio, fim - inicio, trocados);
  linha_.cursor = fim;
  redesenha();
}

void Editor::cola() {
  if (recorte_.empty()) return;
  const std::string recorte = recorte_;
  insere(recorte.data(), recorte.size());
}

void Editor::limpaATela() {
  if (aparencia_.escapes) {
    eco_ += "\x1b[H\x1b[2J";
    cursor_ = Posicao{};
    // A line taller than the screen: only the rows the screen holds.
    janela_.aberta = false;
    janelaDoTopo_ = maisAltaQueATela(linha_, aparencia_, edicao_.ecoDeControle,
                                     largura_, janela_.altura);
  }
  redesenha();
}

void Editor::mostraHistorico(std::size_t indice) {
  if (indiceNoHistorico_ == historico_.size()) guardada_ = linha_.texto;
  indiceNoHistorico_ = indice;
  linha_.texto = indice == historico_.size() ? guardada_ : historico_[indice];
  linha_.cursor = linha_.texto.size();
  redesenha();
}

void Editor::redimensiona(std::size_t largura, int colunaDoCursor) {
  if (redimensionaJanela(largura)) return;
  if (largura == largura_) return;
  if (!aparencia_.escapes) {
    // Nothing drawn can be redrawn in place: the line stays as it is.
    largura_ = largura;
    fim_ = percorre(linha_.texto, 0, linha_.texto.size(), fimDoPrompt(),
                    aparencia_, edicao_.ecoDeControle, largura_, nullptr);
    cursor_ = fim_;
    return;
  }
  if (largura > 0 && largura_ > 0) {
    // Wrapped again, the cursor's cell is as far from the prompt's start
    // as it was; cut, it stays in its row, at the last column at most.
    const std::size_t coluna =
        cursor_.coluna < largura_ ? cursor_.coluna : largura_ - 1;
    const std::size_t celula = cursor_.linha * largura_ + coluna;
    const Posicao refluido{celula / largura, celula % largura};
    const Posicao cortado{cursor_.linha,
                          coluna < largura ? coluna : largura - 1};
    if (colunaDoCursor >= 0 && !refluxoSabido_) {
      const auto relatada = static_cast<std::size_t>(colunaDoCursor);
      const bool comoRefluido = relatada == refluido.coluna;
      const bool comoCortado = relatada == cortado.coluna;
      // Both ways would have put it there: nothing is learned.
      if (comoRefluido != comoCortado) {
        aparencia_.reflui = comoRefluido;
        refluxoSabido_ = true;
      }
    }
    if (aparencia_.reflui) cursor_ = refluido;
  }
  largura_ = largura;
  redesenha();
}

void Editor::retomado() {
  cursor_ = Posicao{};
  naTela_ = cursor_;
  redesenha(true);
}

std::string Editor::aMedir() const {
  if (!aparencia_.utf8 || !aparencia_.escapes || !edicao_.eco ||
      largura_ == 0) {
    return "";
  }
  for (const std::string* texto : {&linha_.prompt, &linha_.texto}) {
    const char* s = texto->data();
    const std::size_t n = texto->size();
    for (std::size_t i = 0; i < n;) {
      // ASCII joined by nothing after it, as nearly all of a line is.
      if (static_cast<unsigned char>(s[i]) < 0x80 &&
          (i + 1 == n || static_cast<unsigned char>(s[i + 1]) < 0x80)) {
        ++i;
        continue;
      }
      const std::size_t fim = utf8::fimDoGrafema(s, n, i, true);
      std::string grafema(s + i, fim - i);
      i = fim;
      // It fits a row, with a column to spare, whichever way it is drawn:
      // the answer is its width.
      if (maisLargo(grafema) < largura_ &&
          utf8::disputado(grafema.data(), grafema.size()) &&
          vezesPerguntado(grafema) < kPerguntas) {
        return grafema;
      }
    }
  }
  return "";
}

int Editor::vezesPerguntado(const std::string& grafema) const {
  const auto p = perguntados_.find(grafema);
  return p == perguntados_.end() ? 0 : p->second;
}

void Editor::aprende(const std::string& grafema,
                     const console::Medida& medida) {
  int& perguntas = perguntados_[grafema];
  ++perguntas;
  // An answer no way of drawing it gives is no measure of it: tmux 3.3a
  // now and then answers that a joined sequence drawn at a row's start
  // left the cursor there. It is asked again, a few times at most.
  const bool aceita =
      medida.colunas >= 0 &&
      static_cast<std::size_t>(medida.colunas) >= menosLargo(grafema) &&
      static_cast<std::size_t>(medida.colunas) <= maisLargo(grafema);
  if (aceita || medida.colunas < 0) perguntas = kPerguntas;
  if (aceita) {
    aparencia_.medidas[grafema] = static_cast<std::size_t>(medida.colunas);
  }
  if (!medida.escreveu) return;
  eco_.clear();
  cursor_ = naTela_;
  // The window as that echo left it; what was drawn of the text since is
  // not known.
  janela_ = janelaNaTela_;
  desenhado_.clear();
  redesenha();
}

void Editor::redesenha(bool emLinhaNova) {
  if (redesenhaNaJanela(emLinhaNova)) return;
  const Quadro q = desenha(linha_, aparencia_, edicao_.ecoDeControle, largura_,
                           cursor_.linha, emLinhaNova);
  eco_ += q.bytes;
  cursor_ = q.cursor;
  fim_ = q.fim;
}

// --- A line taller than the screen ---

// Ctrl-R: whatever else wrote on the screen, the line is drawn again
// whole, or on a window, the window whole.
void Editor::reescreve() {
  if (janela_.aberta) janelaDoTopo_ = true;
  redesenha();
}

void Editor::conheceAltura(std::size_t altura) {
  alturaNova_ = altura != janela_.altura;
  janela_.altura = altura;
}

// Text drawn at the end as it came: a line taller than the screen scrolled
// it, and its end is at the screen's bottom.
void Editor::segueOFim() {
  const std::size_t altura = janela_.altura;
  if (altura == 0 || !aparencia_.escapes || largura_ == 0) return;
  if (fim_.linha + 1 <= (janela_.aberta ? janela_.topo + altura : altura)) {
    return;
  }
  janela_.aberta = true;
  janela_.topo = fim_.linha + 1 - altura;
}

// Where the screen's rows are known, the line is drawn by what knows the
// window: a line that fits, with its prompt on the screen, as where they
// are not. Whatever draws it, the text drawn is the text now.
bool Editor::redesenhaNaJanela(bool emLinhaNova) {
  std::size_t mudouDesde = std::string::npos;
  if (linha_.texto != desenhado_) {
    const auto diferente = std::mismatch(
        desenhado_.begin(),
        desenhado_.begin() + static_cast<std::ptrdiff_t>(std::min(
                                 desenhado_.size(), linha_.texto.size())),
        linha_.texto.begin());
    mudouDesde = static_cast<std::size_t>(diferente.first - desenhado_.begin());
  }
  desenhado_ = linha_.texto;
  const bool doTopo = janelaDoTopo_;
  janelaDoTopo_ = false;
  if (janela_.altura == 0 || !aparencia_.escapes || largura_ == 0) return false;
  Partida partida = Partida::prompt;
  if (emLinhaNova) {
    partida = Partida::linhaNova;
  } else if (doTopo) {
    partida = Partida::topo;
  } else if (janela_.aberta) {
    partida = Partida::janela;
  }
  const Quadro q =
      desenhaNaJanela(linha_, aparencia_, edicao_.ecoDeControle, largura_,
                      cursor_, mudouDesde, partida, janela_);
  eco_ += q.bytes;
  cursor_ = q.cursor;
  fim_ = q.fim;
  return true;
}

// A change of size with the window open, or that leaves the line taller
// than the screen: where the terminal put the rows is not known, and the
// window is drawn again from the screen's top.
bool Editor::redimensionaJanela(std::size_t largura) {
  const bool alturaNova = alturaNova_;
  alturaNova_ = false;
  if (janela_.altura == 0 || !aparencia_.escapes || largura == 0) return false;
  if (largura == largura_ && !alturaNova) return false;
  if (!janela_.aberta &&
      !maisAltaQueATela(linha_, aparencia_, edicao_.ecoDeControle, largura,
                        janela_.altura)) {
    return false;
  }
  largura_ = largura;
  janela_.aberta = false;
  janelaDoTopo_ = true;
  redesenha();
  return true;
}

std::size_t Editor::anterior(std::size_t fim) const {
  return utf8::inicioDoGrafema(linha_.texto.data(), fim, aparencia_.utf8);
}

std::size_t Editor::seguinte(std::size_t inicio) const {
  return utf8::fimDoGrafema(linha_.texto.data(), linha_.texto.size(), inicio,
                            aparencia_.utf8);
}

// Back over what is not a word, then over the word.
std::size_t Editor::palavraAntes(std::size_t de) const {
  bool viuPalavra = false;
  while (de > 0) {
    const std::size_t i = anterior(de);
    if (ehDePalavra(static_cast<unsigned char>(linha_.texto[i]))) {
      viuPalavra = true;
    } else if (viuPalavra) {
      break;
    }
    de = i;
  }
  return de;
}

// On over what is not a word, then over the word.
std::size_t Editor::palavraDepois(std::size_t de) const {
  bool viuPalavra = false;
  while (de < linha_.texto.size()) {
    if (ehDePalavra(static_cast<unsigned char>(linha_.texto[de]))) {
      viuPalavra = true;
    } else if (viuPalavra) {
      break;
    }
    de = seguinte(de);
  }
  return de;
}

}  // namespace editor
