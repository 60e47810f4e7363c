// The line editor: the line being edited, what each key does to it, and
// what the terminal is sent so that its rows show the prompt and the line,
// once, with the cursor where the next key acts. Knows nothing of where
// keys come from or where the bytes go.
#ifndef ROMANOS_LINHA_EDITOR_H
#define ROMANOS_LINHA_EDITOR_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "linha/console.h"
#include "linha/tela_editavel.h"

namespace editor {

// How the terminal shows what the editor sends it. Whether it echoes at
// all, and controls as ^X, is the user's setting: console::Edicao.
struct Aparencia {
  bool utf8 = false;    // characters outside ASCII are UTF-8, else a byte each
  bool escapes = true;  // it moves its cursor by escape sequences
  // On a change of width it wraps the rows already drawn again, as most
  // terminals do, instead of cutting or padding them.
  bool reflui = false;
  // The columns the terminal said it draws a grapheme in, where terminals
  // part ways (utf8::disputado): learned as the session goes, and drawn as
  // one piece of that many columns, wrapped whole.
  std::map<std::string, std::size_t> medidas;
};

// The line at a prompt: what is on its row before it (the prompt, and any
// text of that row already handed over by Ctrl-D) as the terminal shows
// it, the text and the cursor (a byte of texto, at the start of a
// character).
struct Linha {
  std::string prompt;
  std::string texto;
  std::size_t cursor = 0;
};

// A cell of the rows the prompt and the line take, counted from the
// prompt's first. A coluna equal to the width is the wait at the last
// column: the cursor stays there until the next character wraps it.
struct Posicao {
  std::size_t linha = 0;
  std::size_t coluna = 0;
};

// The screen as a window onto a line taller than it: its rows (0 when not
// known), and, once the line's rows are more than that, which of them is
// at its top. A line that fits is drawn whole, from its prompt, which is
// then on the screen.
struct Janela {
  std::size_t altura = 0;
  bool aberta = false;
  std::size_t topo = 0;
};

// What a key does to the line; editor.cpp binds the keys to them.
enum class Acao : int;

class Editor {
 public:
  enum class Fim { nao, linha, semFimDeLinha, entrada };

  Editor(const console::Edicao& edicao, const Aparencia& aparencia);

  // A new line behind what its row already shows (the prompt, as the
  // display shows it), with the cursor after it: shown there by the
  // terminal, or, when standard output is not the terminal, by whatever it
  // goes through (romanos | tee log). altura: the screen's rows, 0 when
  // not known.
  void comeca(const std::string& prompt, std::size_t largura,
              std::size_t altura = 0);

  // A key: a character typed, an editing key, or a change of width.
  Fim aplica(const console::Tecla& tecla);
  // Whether the key ends a line, whatever the user's settings: Enter, as a
  // keyboard sends it.
  static bool terminaLinha(const console::Tecla& tecla);
  // Whether tecla, right behind the key antes, is the rest of the line end
  // antes began: the LF of a CR LF, as a file from Windows ends its lines
  // and a terminal in CRLF mode sends Enter.
  static bool completaFimDeLinha(const console::Tecla& antes,
                                 const console::Tecla& tecla);
  // Whether a byte typed ahead is a key, to be applied on its own, rather
  // than text of a run for insereTrecho: a control character, or one of
  // the terminal's editing keys as the user set them.
  bool ehTeclaDeEdicao(unsigned char c) const;
  // Plain text typed ahead, with no control character in it, put in at
  // the cursor as one run, drawn once.
  void insereTrecho(const std::string& trecho);
  // The width changed; the terminal may have wrapped the rows again.
  // colunaDoCursor: the column the terminal said its cursor is in now
  // (-1: not known), which tells which way it took its rows where only one
  // way puts the cursor there; learned once, for the session.
  void redimensiona(std::size_t largura, int colunaDoCursor = -1);
  // Whether a change of width still has to be told where the cursor went.
  bool refluxoSabido() const { return refluxoSabido_; }
  // The first grapheme on the line's rows, the prompt's included, whose
  // columns only the terminal can tell and that it was not asked about:
  // "" when there is none, or nothing is drawn for it (no escapes, no
  // echo), or it might not fit a row.
  std::string aMedir() const;
  // What the terminal answered for that grapheme, kept for the session.
  // When the asking wrote on the screen, what was still to be sent is
  // dropped, and the line drawn again from the row the terminal's cursor
  // was on: nothing is sent that was drawn by a guess the answer makes
  // wrong.
  void aprende(const std::string& grafema, const console::Medida& medida);
  // How many rows the screen has now, 0 when not known: told before
  // redimensiona.
  void conheceAltura(std::size_t altura);
  // Back from a stop: the cursor is on a fresh row.
  void retomado();
  // The keyboard is gone: what was typed is handed over.
  Fim fimDoTeclado();

  const Linha& linha() const { return linha_; }
  const console::Edicao& edicao() const { return edicao_; }
  const Aparencia& aparencia() const { return aparencia_; }
  std::size_t largura() const { return largura_; }
  const Janela& janela() const { return janela_; }
  bool literal() const { return literal_; }
  // The line handed over by the last key that ended one: with its line end
  // after Enter, without one after Ctrl-D.
  const std::string& pronta() const { return pronta_; }
  // Hands that line over, up to capacidade bytes at a time from where the
  // last call left it: how many; 0 once all of it has gone.
  std::size_t entrega(char* destino, std::size_t capacidade);
  // What takes the cursor from where it is, once the echo taken so far is
  // shown, to the start of a fresh row below the whole line, for a stop
  // or an end that comes while the line is edited; empty when none is
  // (before the first line starts and from the key that ends one).
  std::string abaixoDaLinha() const;
  // What is to be sent to the terminal, taken.
  std::string tiraEco();
  bool temEco() const { return !eco_.empty(); }
  std::size_t tamanhoDoEco() const { return eco_.size(); }

 private:
  Acao acaoDe(const console::Tecla& tecla) const;
  Fim executa(Acao acao, const console::Tecla& tecla);
  Fim fimDeLinha();
  Fim fimDaEntrada();
  void entregaNova(const std::string& linha);
  void insere(const char* bytes, std::size_t tamanho);
  void apagaAntes();
  bool apagaUmAUm() const;
  void apagaAte(std::size_t inicio);
  void apagaDepois(std::size_t fim);
  void apagaTudo();
  void corta(const std::string& antes, const std::string& depois);
  void move(std::size_t cursor);
  void troca();
  void cola();
  void limpaATela();
  void mostraHistorico(std::size_t indice);
  void redesenha(bool emLinhaNova = false);
  void reescreve();
  bool redesenhaNaJanela(bool emLinhaNova);
  bool redimensionaJanela(std::size_t largura);
  void segueOFim();
  std::size_t anterior(std::size_t fim) const;
  std::size_t seguinte(std::size_t inicio) const;
  std::size_t palavraAntes(std::size_t de) const;
  std::size_t palavraDepois(std::size_t de) const;
  Posicao fimDoPrompt() const;
  int vezesPerguntado(const std::string& grafema) const;

  console::Edicao edicao_;
  Aparencia aparencia_;
  Linha linha_;
  std::size_t largura_ = 0;
  // Where the terminal's cursor is, and the line's end, as last drawn.
  Posicao cursor_;
  Posicao fim_;
  // Where the cursor is on the screen: as the echo last taken left it.
  Posicao naTela_;
  // How many times each grapheme was asked about, and whether its answer
  // was taken (kPerguntas then).
  std::map<std::string, int> perguntados_;
  bool refluxoSabido_ = false;
  // The text as last drawn, to redraw from where it changed.
  std::string desenhado_;
  Janela janela_;
  Janela janelaNaTela_;  // as the echo last taken left it
  bool alturaNova_ = false;
  // The rows on the screen are not the window's (cleared, or rewrapped by
  // a resize): the window is drawn again from the screen's top.
  bool janelaDoTopo_ = false;
  bool literal_ = false;
  bool editando_ = false;  // from comeca to the key that ends the line
  std::string pronta_;
  std::size_t entregueDaPronta_ = 0;
  // What the last run of kills took, for Ctrl-Y: kills one right after
  // another join in one, as in readline.
  std::string recorte_;
  bool ultimaFoiCorte_ = false;  // the key before this one killed
  bool juntaAoCorte_ = false;    // this key's kill joins the last one's
  std::vector<std::string> historico_;
  std::size_t indiceNoHistorico_ = 0;
  std::string guardada_;  // the line being typed before Up
  std::string eco_;
};

}  // namespace editor

#endif
