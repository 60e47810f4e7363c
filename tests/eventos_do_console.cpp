// Key events put into a real console's input buffer, and the bytes the
// console layer makes of them. A Windows program of its own, run under wine
// on a pseudo-terminal by windows_test: the events a person can produce but
// a terminal cannot send (a repeat count, Alt with keypad digits, a
// character in two halves) are written straight into the console. Prints
// one line per case and exits with the number of failures.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"

namespace {

INPUT_RECORD tecla(bool baixo, WORD codigo, wchar_t c, DWORD estado = 0,
                   WORD vezes = 1) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = baixo;
  r.Event.KeyEvent.wRepeatCount = vezes;
  r.Event.KeyEvent.wVirtualKeyCode = codigo;
  r.Event.KeyEvent.uChar.UnicodeChar = c;
  r.Event.KeyEvent.dwControlKeyState = estado;
  return r;
}

// A key pressed and released.
std::vector<INPUT_RECORD> aperta(WORD codigo, wchar_t c, DWORD estado = 0,
                                 WORD vezes = 1) {
  return {tecla(true, codigo, c, estado, vezes),
          tecla(false, codigo, c, estado)};
}

std::vector<INPUT_RECORD> junta(
    std::initializer_list<std::vector<INPUT_RECORD>> partes) {
  std::vector<INPUT_RECORD> todos;
  for (const auto& parte : partes)
    todos.insert(todos.end(), parte.begin(), parte.end());
  return todos;
}

// Alt held while the keypad digits of a character's number are typed; the
// character comes with Alt's release. keypad: the digits' key codes, which
// are arrows and such with Num Lock off.
std::vector<INPUT_RECORD> comAlt(std::initializer_list<WORD> keypad,
                                 wchar_t c) {
  std::vector<INPUT_RECORD> eventos = {
      tecla(true, VK_MENU, 0, LEFT_ALT_PRESSED)};
  for (WORD codigo : keypad) {
    eventos.push_back(tecla(true, codigo, 0, LEFT_ALT_PRESSED));
    eventos.push_back(tecla(false, codigo, 0, LEFT_ALT_PRESSED));
  }
  eventos.push_back(tecla(false, VK_MENU, c, 0));
  return eventos;
}

struct Caso {
  const char* nome;
  std::vector<INPUT_RECORD> eventos;
  // What each read may take: a small one splits what waits.
  std::size_t capacidade;
  // Lines: taken as typed-ahead lines, each followed by |, then the rest
  // as keys after #. Keys: everything read as keys.
  bool linhas;
  std::string esperado;
};

std::string hexa(const std::string& bytes) {
  std::string texto;
  char um[4];
  for (unsigned char c : bytes) {
    std::snprintf(um, sizeof um, "%02X ", c);
    texto += um;
  }
  return texto;
}

std::string le(const Caso& caso) {
  std::string lido;
  std::vector<char> parte(caso.capacidade);
  if (caso.linhas) {
    while (console::haLinhaDigitada()) {
      bool jaMostrada = false;
      const std::size_t n =
          console::tomaLinhaDigitada(parte.data(), parte.size(), jaMostrada);
      lido.append(parte.data(), n);
      lido += '|';
    }
    lido += '#';
  }
  for (;;) {
    const long n = console::leTeclado(parte.data(), parte.size(), 0);
    if (n <= 0) break;
    lido.append(parte.data(), static_cast<std::size_t>(n));
  }
  return lido;
}

}  // namespace

int main() {
  console::inicia();
  // Every case's text in UTF-8, whatever the console's own code page.
  SetConsoleCP(CP_UTF8);
  HANDLE entrada = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (entrada == INVALID_HANDLE_VALUE || !console::temTeclado()) {
    std::printf("no console\n");
    return 100;
  }

  const std::string cem(100, 'x');
  const std::vector<Caso> casos = {
      {"letra", aperta('A', L'a'), 4096, false, "a"},
      {"so_modificadores",
       junta({aperta(VK_SHIFT, 0, SHIFT_PRESSED),
              aperta(VK_CONTROL, 0, LEFT_CTRL_PRESSED)}),
       4096, false, ""},
      {"alt_com_letra", aperta('X', L'x', LEFT_ALT_PRESSED), 4096, false,
       "\x1bx"},
      {"altgr", aperta('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), 4096,
       false, "@"},
      {"alt_com_seta", aperta(VK_LEFT, 0, LEFT_ALT_PRESSED | ENHANCED_KEY),
       4096, false, "\x1b[1;3D"},
      {"alt_e_digitos_do_teclado_numerico",
       comAlt({VK_NUMPAD2, VK_NUMPAD2, VK_NUMPAD7}, L'\u00e3'), 4096, false,
       "\xc3\xa3"},
      {"alt_e_digitos_sem_num_lock",
       comAlt({VK_DOWN, VK_DOWN, VK_HOME}, L'\u00e3'), 4096, false, "\xc3\xa3"},
      {"repete_cem_vezes", aperta('X', L'x', 0, 100), 4096, false, cem},
      {"repete_cem_vezes_em_leituras_pequenas", aperta('X', L'x', 0, 100), 7,
       false, cem},
      {"emoji", junta({aperta(0, 0xD83D), aperta(0, 0xDE00)}), 4096, false,
       "\xf0\x9f\x98\x80"},
      {"emoji_onde_a_leitura_enche",
       junta({aperta('A', L'a'), aperta('B', L'b'), aperta(0, 0xD83D),
              aperta(0, 0xDE00)}),
       5, false, "ab\xf0\x9f\x98\x80"},
      {"enter_repetido_uma_linha_por_vez",
       junta({aperta('A', L'a'), aperta(VK_RETURN, L'\r', 0, 2),
              aperta('B', L'b')}),
       4096, true, "a\n|\n|#b"},
      {"ctrl_z_no_comeco_da_linha",
       junta({aperta('Z', 0x1a, LEFT_CTRL_PRESSED), aperta(VK_RETURN, L'\r')}),
       4096, true, "|#"},
  };

  int falhas = 0;
  for (const Caso& caso : casos) {
    FlushConsoleInputBuffer(entrada);
    DWORD escritos = 0;
    if (!WriteConsoleInputW(entrada, caso.eventos.data(),
                            static_cast<DWORD>(caso.eventos.size()),
                            &escritos) ||
        escritos != caso.eventos.size()) {
      std::printf("FAILED %s: the console took %lu of %zu events\n", caso.nome,
                  static_cast<unsigned long>(escritos), caso.eventos.size());
      ++falhas;
      continue;
    }
    const std::string lido = le(caso);
    if (lido == caso.esperado) {
      std::printf("ok %s\n", caso.nome);
    } else {
      std::printf("FAILED %s: read %s, expected %s\n", caso.nome,
                  hexa(lido).c_str(), hexa(caso.esperado).c_str());
      ++falhas;
    }
  }
  std::printf("%zu cases, %d failed\n", casos.size(), falhas);
  return falhas;
}
