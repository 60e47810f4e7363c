// The console under the calculator: standard input and output, and the
// keyboard, as every console has them. One implementation per platform,
// picked by the build. Lines are typed at a console one of two ways, each
// with a header of its own: in a line input of the console's own
// (linha_propria.h), or key by key, for the program to edit and draw on the
// display (tela_editavel.h).
//
// A console hands over whole keys and bytes of standard input; which key
// goes to a question and which to a line, and how a line is edited, is
// decided in one place above it, the console's keyboard
// (no_console/teclado.h).
#ifndef ROMANOS_LINHA_CONSOLE_H
#define ROMANOS_LINHA_CONSOLE_H

#include <cstddef>
#include <variant>

namespace console {

// Gives each of standard input, output and error that is closed a stand-in
// that fails as the closed one would (input at its end, output refusing
// every write), so that nothing opened later takes its number. Call first,
// before anything is opened.
void preparaPadroes();

// Finds the encoding standard output expects, whatever it is (a display,
// a pipe, a file), which escreveSaida recodes the texts for. inicia() does
// it first; alone, it lets a text be written before inicia() (the answer
// to an option).
void conheceTela();

// Finds the keyboard and the display's encoding and arranges for the
// keyboard to be left as it was found however the program ends. Call once.
void inicia();

// Reads up to capacidade bytes of standard input, waiting as long as it
// takes; 0 at its end. Standard input as it is: a file, a pipe, or, on a
// console that edits lines itself, one line edited and shown by it.
std::size_t leEntrada(char* destino, std::size_t capacidade);

// Writes all of texto to standard output. Texts are Latin-1; bytes above
// 0x7F are recoded for an output that expects another encoding. A write
// that fails ends the program at once with status 1, after saying why on
// standard error. Also usable before inicia(), after conheceTela().
void escreveSaida(const char* texto, std::size_t tamanho);

// A calculation the program did, for a display that shows it apart from
// the text written (the page shows it beside its terminal, in both
// notations); a console with nowhere to show it ignores it. The numerals
// as read, in the input's encoding; resultNumeral "" when there is none,
// and then recusa is what the program said instead, a Latin-1 text as
// written; temResultado false when no arithmetic could be done.
void mostraCalculo(int operation, const char* firstNumeral, int firstValue,
                   const char* secondNumeral, int secondValue,
                   bool temResultado, int result, const char* resultNumeral,
                   const char* recusa);

// Whether a keyboard is there apart from standard input.
bool temTeclado();

// Whether the keyboard is to answer the question and the pause: only where
// someone can see them asked, on the display that standard output is, or
// answers at the keyboard that standard input is. Otherwise, as with
// `romanos < respostas.txt > saida.txt` or a job left running in the
// background, the keys come from standard input, as with no keyboard.
inline bool perguntaVista(bool entradaEhTeclado, bool saidaNaTela) {
  return entradaEhTeclado || saidaNaTela;
}

// Whether standard input is what is typed at that keyboard, so that a line
// typed or pasted there belongs to the input stream. False when standard
// input comes from a file or a pipe while a keyboard exists.
bool entradaEhTeclado();

class LinhaPropria;  // linha/linha_propria.h
class TelaEditavel;  // linha/tela_editavel.h

// How lines are typed at this console, one of two kinds. A console with a
// line input of its own (Windows) edits and shows the lines typed at it,
// read through leEntrada. Otherwise the program edits them itself from the
// keys, on a display it draws them on, and the keyboard stays in key mode
// from the first read to the end. Made of one kind or the other, never of
// none; what differs between them is asked with conforme, which names both.
class Linhas {
 public:
  explicit Linhas(LinhaPropria& propria) : tipo_(&propria) {}
  explicit Linhas(TelaEditavel& tela) : tipo_(&tela) {}

  // propria(LinhaPropria&) or editavel(TelaEditavel&), whichever kind this
  // console is; both give the same type.
  template <typename Propria, typename Editavel>
  auto conforme(Propria propria, Editavel editavel) const {
    if (LinhaPropria* const* p = std::get_if<LinhaPropria*>(&tipo_)) {
      return propria(**p);
    }
    return editavel(*std::get<TelaEditavel*>(tipo_));
  }

 private:
  std::variant<LinhaPropria*, TelaEditavel*> tipo_;
};
Linhas linhas();

// --- Keys ---

// Key mode: what is typed arrives at once, key by key, not shown and not
// edited. Between these two calls only leTecla reads the keyboard. Where
// the program edits lines, key mode is turned on once, before the first
// read, and stays on to the end.
void ligaModoTecla();
void desligaModoTecla();

// One whole key, decoded by the console, which knows where a key ends.
struct Tecla {
  enum Tipo {
    caractere,  // texto holds it, all its bytes in the keyboard's encoding
    cima,
    baixo,
    esquerda,
    direita,
    inicio,                // Home
    fim,                   // End
    apaga,                 // Delete
    palavraAnterior,       // Alt-b, Ctrl-Left
    palavraSeguinte,       // Alt-f, Ctrl-Right
    apagaPalavraSeguinte,  // Alt-d
    apagaPalavraAnterior,  // Alt-Backspace
    escape,                // Esc alone
    outra,  // any other key that types no text: F1, Alt with a key...
    // Pasted text comes between these two, as the characters pasted.
    inicioDeColagem,
    fimDeColagem,
    // No key: the display's width changed; TelaEditavel::colunas()
    // tells the new one.
    redimensiona,
  };
  Tipo tipo = outra;
  char texto[8] = {};
  std::size_t tamanho = 0;
};

// What a wait for a key came to.
enum class Leitura {
  tecla,    // a key came
  nenhuma,  // none came in time
  sumiu,    // the keyboard is gone: none will ever come
  // Once after the program was stopped (Ctrl-Z) and resumed while waiting:
  // whatever was on the screen may be gone.
  retomada,
};

// In key mode: waits up to esperaMs (-1: however long it takes) for the
// next key, and fills tecla when one came.
Leitura leTecla(Tecla& tecla, int esperaMs);

// Whether a letter outside ASCII comes from the keyboard as UTF-8 (and so
// is erased whole), otherwise as bytes of the keyboard's code page.
bool tecladoUtf8();

}  // namespace console

#endif
