// The keyboard of a console and the input stream typed at it: the one place
// that decides which typed key answers a question and which goes to a line,
// and the line editor that edits and shows those lines.
#ifndef ROMANOS_TECLADO_H
#define ROMANOS_TECLADO_H

#include <cstddef>
#include <string>
#include <vector>

#include "dialogo.h"
#include "platform/console.h"

// Text typed ahead of the prompt that takes it: pasted, or come in the same
// burst as a key. Read from a head index, so that taking it all costs as
// much as it is long, however large.
class TextoAdiantado {
 public:
  // mostrado: the console has already shown it.
  void acrescenta(const char* texto, std::size_t tamanho, bool mostrado);
  bool vazio() const { return cabeca_ == pedacos_.size(); }
  bool temLinha() const;
  // The bytes at the head, all shown or all not, up to a line end.
  std::size_t tira(char* destino, std::size_t capacidade, bool& mostrado);
  // One character from the head: its bytes, whole if UTF-8.
  std::size_t tiraCaractere(char* destino, bool utf8);
  // The bytes at the head, within one piece, up to the first for which
  // para is true.
  template <typename Para>
  void tiraAte(std::string& destino, Para para) {
    if (vazio()) return;
    const Pedaco& p = pedacos_[cabeca_];
    std::size_t n = 0;
    while (p.lido + n < p.texto.size() &&
           !para(static_cast<unsigned char>(p.texto[p.lido + n]))) {
      ++n;
    }
    destino.append(p.texto, p.lido, n);
    if (n > 0) avanca(n);
  }

 private:
  struct Pedaco {
    std::string texto;
    std::size_t lido = 0;
    bool mostrado = false;
  };
  void avanca(std::size_t quantos);

  std::vector<Pedaco> pedacos_;
  std::size_t cabeca_ = 0;
};

class TecladoDoConsole final : public Teclado {
 public:
  explicit TecladoDoConsole(Saida& saida);
  ~TecladoDoConsole() override;
  TecladoDoConsole(const TecladoDoConsole&) = delete;
  TecladoDoConsole& operator=(const TecladoDoConsole&) = delete;

  // The source of the dialogue's Entrada.
  std::size_t leEntrada(char* destino, std::size_t capacidade);

  int leTecla() override;
  bool temPessoa() const override { return true; }

 private:
  // The line being edited, as linenoise keeps it.
  struct Linha {
    std::string texto;
    std::size_t cursor = 0;  // a byte of texto
    // What is on the screen before texto: the prompt, in the program's
    // Latin-1, then text of this line already handed over by Ctrl-D.
    std::string prompt;
    std::string entregue;
    // Rows below the prompt's first where the cursor was left.
    std::size_t linhaDoCursor = 0;
    std::size_t historico = 0;
    std::string guardada;
    bool literal = false;
  };
  enum class Fim { nao, linha, semFimDeLinha, entrada };

  void ligaTeclado();
  long recebe(console::Tecla& tecla, int esperaMs);
  void guarda(const console::Tecla& tecla, bool digitadaEhTexto);
  void guardaRajada(bool digitadaEhTexto);
  bool rajadaResponde(const console::Tecla& primeira, bool digitadaEhTexto);
  bool proximaTeclaDigitada(console::Tecla& tecla, bool& doTeclado,
                            bool editando);
  void mostraDeNovo();
  void guardaLinhasDigitadas();
  std::size_t leDoAdiantado(char* destino, std::size_t capacidade);

  // The editor: a state (linha_), one dispatch on the key (aplica) and
  // one function that draws the line whole (redesenha).
  Fim editaLinha();
  Fim aplica(const console::Tecla& tecla);
  Fim aplicaCaractere(const char* bytes, std::size_t tamanho);
  void insere(const char* bytes, std::size_t tamanho);
  void apagaAntes();
  void apagaPalavra();
  void apagaTudo();
  void mostraHistorico(std::size_t indice);
  void redesenha(bool retomado);
  void ecoaFimDeLinha();
  void descarregaEco();
  std::size_t inicioDoAnterior(std::size_t fim) const;
  std::size_t tamanhoDoCaractere(std::size_t inicio) const;
  std::size_t colunasDe(const std::string& texto, std::size_t inicio,
                        std::size_t fim, std::size_t coluna) const;
  std::size_t linhaFisica(std::size_t colunas) const;
  void ecoaTrecho(const std::string& texto, std::size_t inicio,
                  std::size_t fim);

  Saida& saida_;
  bool tecladoLigado_ = false;
  bool emColagem_ = false;
  // Pasted text came while the editor waited for a key.
  bool colada_ = false;
  bool utf8_ = false;
  console::Edicao edicao_;
  // Typed keys not yet taken, in the order typed.
  std::vector<console::Tecla> teclas_;
  std::size_t cabecaDasTeclas_ = 0;
  TextoAdiantado adiantado_;
  // The end-of-input key was typed ahead: the stream ends behind the text.
  bool fimNaFila_ = false;
  // A line ended and not yet handed over whole.
  std::string pronta_;
  std::size_t entregueDaPronta_ = 0;
  bool fimDaEntrada_ = false;
  Linha linha_;
  // Screen columns before the text (prompt and what was handed over), and
  // at the text's end.
  std::size_t colunasDoPrompt_ = 0;
  std::size_t colunasNoFim_ = 0;
  int largura_ = 0;
  std::vector<std::string> historico_;
  std::string eco_;
};

// Runs the dialogue on the console's keyboard and its input stream.
int executaDialogoNoConsole(Saida& saida);

#endif
