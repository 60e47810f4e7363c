// The calculator's dialogue, run on whatever console it is handed.
#ifndef ROMANOS_DIALOGO_H
#define ROMANOS_DIALOGO_H

#include <cstddef>
#include <cstdint>
#include <functional>

// Buffered output. Nothing leaves until descarrega(), which the dialogue's
// input calls just before it would wait: one write per wait, not per text.
class Saida {
 public:
  using Destino = std::function<void(const char*, std::size_t)>;

  explicit Saida(Destino destino);
  Saida(const Saida&) = delete;
  Saida& operator=(const Saida&) = delete;

  void escreve(const char* texto);
  void escreve(const char* texto, std::size_t tamanho);
  void descarrega();

 private:
  Destino destino_;
  std::size_t usado_ = 0;
  char buffer_[4096];
};

// The one stream the option and the numerals come from, so that a line typed
// ahead answers several prompts. Tied to a Saida, which it flushes before it
// waits for its source.
class Entrada {
 public:
  static constexpr int fim = -1;
  // Fills up to capacidade bytes; 0 means the input has ended.
  using Fonte = std::function<std::size_t(char*, std::size_t)>;

  Entrada(Fonte fonte, Saida* amarrada);
  Entrada(const Entrada&) = delete;
  Entrada& operator=(const Entrada&) = delete;

  // The next byte (0 to 255) without taking it, or fim.
  int espia();
  int pega();

 private:
  bool enche();

  Fonte fonte_;
  Saida* amarrada_;
  std::size_t inicio_ = 0;
  std::size_t final_ = 0;
  bool esgotada_ = false;
  char buffer_[16384];
};

// Where the answer to the continue question and the key of the final pause
// come from.
class Teclado {
 public:
  static constexpr int semTecla = -1;
  // What the key is for. A slow link can join the question's answer to
  // the keys typed after it; nothing joined to it answers the pause.
  enum class Para { pergunta, pausa };
  // What the dialogue asks a key for: what it is for, the keys that
  // answer with "go on" and those that answer with "stop" (none of either
  // at the pause, which any key ends).
  struct Pedido {
    Para para;
    const char* continua;
    const char* encerra;
    bool continuaCom(int key) const;
    bool encerraCom(int key) const;
    bool responde(int key) const { return continuaCom(key) || encerraCom(key); }
  };

  virtual ~Teclado() = default;
  // One key press (a byte value), or semTecla when none will ever come.
  virtual int leTecla(const Pedido& pedido) = 0;
  // Whether a person can press a key: with nobody there the pause is skipped.
  virtual bool temPessoa() const = 0;
};

// For a process without a keyboard: the key is the next non-blank character
// of the input stream.
class TecladoDaEntrada final : public Teclado {
 public:
  explicit TecladoDaEntrada(Entrada& entrada) : entrada_(entrada) {}
  int leTecla(const Pedido& pedido) override;
  bool temPessoa() const override { return false; }

 private:
  Entrada& entrada_;
};

// The blanks that every reading skips, before an answer and between them.
bool ehBranco(int c);

// One calculation as the dialogue did it, for whoever shows it apart from
// the text (the page, beside its terminal, in both notations). The
// numerals are the words as read, in the input's encoding.
struct Calculo {
  std::int32_t operation = 0;
  const char* firstNumeral = "";
  const char* secondNumeral = "";
  std::int32_t firstValue = 0;
  std::int32_t secondValue = 0;
  // False when the arithmetic could not be done at all (a division by
  // zero); otherwise result is what it gave, numeral or not.
  bool temResultado = false;
  std::int32_t result = 0;
  // The numeral written for result, without the blank before it; "" when
  // there is none, and then recusa is the text said instead, line end
  // included, byte for byte as written.
  const char* resultNumeral = "";
  const char* recusa = nullptr;
};

// Told of each calculation once, as soon as its answer is in the Saida
// (which may not have sent it on yet).
using AoCalcular = std::function<void(const Calculo&)>;

// Runs the calculator from the banner to the farewell or the end of the
// input, and returns the exit status.
int executaDialogo(Entrada& entrada, Saida& saida, Teclado& teclado,
                   const AoCalcular& aoCalcular = nullptr);

#endif
