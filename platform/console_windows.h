// What the Windows console decides about the keyboard and about a read cut
// short, kept apart from the calls that observe the console so that the
// tests can drive every case anywhere, without a console.
#ifndef ROMANOS_PLATFORM_CONSOLE_WINDOWS_H
#define ROMANOS_PLATFORM_CONSOLE_WINDOWS_H

#include <atomic>
#include <cstddef>

#include "linha/console.h"
#include "linha/utf8.h"

namespace console {

// Whether the console's keyboard is to be used for keys: only where someone
// can see the question asked there, or type at it. A console whose window
// nobody sees (a service, a scheduled task, a CI runner, a process started
// detached, a terminal such as mintty that keeps a hidden console behind a
// pipe) shows nothing written to it, but standard input that is the
// console is still typed at.
inline bool tecladoAlcancavel(bool haTeclado, bool entradaEhConsole,
                              bool saidaEhConsole, bool janelaVisivel) {
  return haTeclado &&
         perguntaVista(entradaEhConsole, saidaEhConsole && janelaVisivel);
}

// A line read from the console that Ctrl-C or Ctrl-Break cuts short gives
// no bytes, just as Ctrl-Z then Enter does, while the control handler runs
// on a thread of its own, before the read returns or after it.
class Interrupcao {
 public:
  // How long a read with no bytes gives the handler to come, in steps.
  static constexpr int kPassoMs = 10;
  static constexpr int kPassos = 20;

  // From the control handler, for Ctrl-C and Ctrl-Break.
  void chega() { chegou_.store(true); }
  bool chegou() const { return chegou_.load(); }

  // For a console read that gave no bytes: true when it was an
  // interruption, not the end of input. cortada: the read itself said it
  // was cut short. dorme(ms) waits.
  template <typename Dorme>
  bool leituraVaziaFoiInterrompida(bool cortada, Dorme dorme) const {
    for (int passo = 0; !cortada && !chegou() && passo < kPassos; ++passo) {
      dorme(kPassoMs);
    }
    return cortada || chegou();
  }

 private:
  std::atomic<bool> chegou_{false};
};

// The bytes of a line typed ahead, as the console's own line input would
// have edited them: Backspace takes back the character before it, Esc the
// whole line. In the UTF-8 code page a character is what utf8 says it is;
// in another, ehPrimeiroDeDois(byte) says whether a byte starts a
// character of two (a double-byte code page). How many bytes are left.
template <typename EhPrimeiroDeDois>
std::size_t editaComoALinhaDoConsole(char* linha, std::size_t tamanho,
                                     bool utf8,
                                     EhPrimeiroDeDois ehPrimeiroDeDois) {
  // Where the character that ends at fim starts.
  auto inicioDoUltimo = [&](std::size_t fim) {
    if (utf8) return utf8::inicioDoCaractere(linha, fim);
    std::size_t i = 0, ultimo = 0;
    while (i < fim) {
      ultimo = i;
      i += ehPrimeiroDeDois(static_cast<unsigned char>(linha[i])) ? 2u : 1u;
    }
    return ultimo;
  };
  std::size_t n = 0;
  for (std::size_t i = 0; i < tamanho; ++i) {
    const char c = linha[i];
    if (c == '\b') {
      if (n > 0) n = inicioDoUltimo(n);
    } else if (c == '\x1b') {
      n = 0;
    } else {
      linha[n++] = c;
    }
  }
  return n;
}

}  // namespace console

#endif
