// Key events put into a real console's input buffer, and the keys and lines
// the console layer makes of them. A Windows program of its own, run under wine
// on a pseudo-terminal by windows_test: the events a person can produce but
// a terminal cannot send (a repeat count, Alt with keypad digits, a
// character in two halves, a paste) are written straight into the console.
// Prints one line per case and exits with the number of failures.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "linha/console.h"
#include "linha/linha_propria.h"

namespace {

// By a switch, not a table by the enum's values: a key type added later is
// then a warning here, not a read past the table.
const char* nome(console::Tecla::Tipo tipo) {
  switch (tipo) {
    case console::Tecla::caractere:
      return "";
    case console::Tecla::cima:
      return "cima";
    case console::Tecla::baixo:
      return "baixo";
    case console::Tecla::esquerda:
      return "esquerda";
    case console::Tecla::direita:
      return "direita";
    case console::Tecla::inicio:
      return "inicio";
    case console::Tecla::fim:
      return "fim";
    case console::Tecla::apaga:
      return "apaga";
    case console::Tecla::palavraAnterior:
      return "palavra anterior";
    case console::Tecla::palavraSeguinte:
      return "palavra seguinte";
    case console::Tecla::apagaPalavraSeguinte:
      return "apaga palavra seguinte";
    case console::Tecla::apagaPalavraAnterior:
      return "apaga palavra anterior";
    case console::Tecla::escape:
      return "escape";
    case console::Tecla::outra:
      return "outra";
    case console::Tecla::inicioDeColagem:
      return "colagem";
    case console::Tecla::fimDeColagem:
      return "fim da colagem";
    case console::Tecla::redimensiona:
      return "redimensiona";
  }
  return "?";
}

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

// What the console makes of a character that is not on the keyboard's
// layout, as it pastes one: Alt and the keypad digits of its number, for
// each UTF-16 half in turn.
std::vector<INPUT_RECORD> colado(wchar_t c) {
  std::vector<INPUT_RECORD> eventos = {
      tecla(true, VK_MENU, 0, LEFT_ALT_PRESSED)};
  for (char digito : std::to_string(static_cast<unsigned>(c))) {
    const WORD codigo = static_cast<WORD>(VK_NUMPAD0 + (digito - '0'));
    eventos.push_back(tecla(true, codigo, 0, LEFT_ALT_PRESSED));
    eventos.push_back(tecla(false, codigo, 0, LEFT_ALT_PRESSED));
  }
  eventos.push_back(tecla(false, VK_MENU, c, 0));
  return eventos;
}

// A line typed: each character a key pressed and released, then Enter.
std::vector<INPUT_RECORD> linha(const std::string& texto, bool enter = true) {
  std::vector<INPUT_RECORD> eventos;
  for (char c : texto) {
    const auto um = aperta(0, static_cast<wchar_t>(c));
    eventos.insert(eventos.end(), um.begin(), um.end());
  }
  if (enter) {
    const auto fim = aperta(VK_RETURN, L'\r');
    eventos.insert(eventos.end(), fim.begin(), fim.end());
  }
  return eventos;
}

struct Caso {
  const char* nome;
  std::vector<INPUT_RECORD> eventos;
  // What each line read may take: a small one splits what waits.
  std::size_t capacidade;
  // Lines: taken as typed-ahead lines, each followed by |, then the rest
  // as keys after #. Keys: everything read as keys, each in [], named
  // keys by their name.
  bool linhas;
  std::string esperado;
  UINT pagina = CP_UTF8;  // the console's input code page
  // Each line taken is then edited and shown as the console's line input
  // would have (editaEMostraDigitado).
  bool editadas = false;
};

std::string hexa(const std::string& bytes) {
  std::string texto;
  char um[4];
  for (const char c : bytes) {
    std::snprintf(um, sizeof um, "%02X ", static_cast<unsigned char>(c));
    texto += um;
  }
  return texto;
}

// The Windows console edits its lines itself.
console::LinhaPropria& linhaPropria() {
  return *console::linhas().conforme(
      [](console::LinhaPropria& propria) { return &propria; },
      [](console::TelaEditavel&) -> console::LinhaPropria* { std::abort(); });
}

std::string le(const Caso& caso) {
  std::string lido;
  std::vector<char> parte(caso.capacidade);
  if (caso.linhas) {
    while (linhaPropria().haLinhaDigitada()) {
      bool jaMostrada = false;
      console::LinhaPropria& propria = linhaPropria();
      std::size_t n =
          propria.tomaLinhaDigitada(parte.data(), parte.size(), jaMostrada);
      if (caso.editadas) n = propria.editaEMostraDigitado(parte.data(), n);
      lido.append(parte.data(), n);
      lido += '|';
    }
    lido += '#';
  }
  console::Tecla tecla;
  while (console::leTecla(tecla, 0) == console::Leitura::tecla) {
    lido += '[';
    if (tecla.tipo == console::Tecla::caractere) {
      lido.append(tecla.texto, tecla.tamanho);
    } else {
      lido += nome(tecla.tipo);
    }
    lido += ']';
  }
  return lido;
}

}  // namespace

int main() {
  console::inicia();
  HANDLE entrada = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (entrada == INVALID_HANDLE_VALUE || !console::temTeclado()) {
    std::printf("no console\n");
    return 100;
  }

  std::string cem;
  for (int i = 0; i < 100; ++i) cem += "[x]";
  std::string emSete;  // 100 x in reads of 7
  for (int i = 0; i < 14; ++i) emSete += "xxxxxxx|";
  std::string longas;  // lines longer than one look at the console
  for (char c : std::string("abc")) longas += std::string(600, c) + "\n|";
  std::string semFim;
  for (int i = 0; i < 600; ++i) semFim += "[y]";
  const std::vector<Caso> casos = {
      {"letra", aperta('A', L'a'), 4096, false, "[a]"},
      {"so_modificadores",
       junta({aperta(VK_SHIFT, 0, SHIFT_PRESSED),
              aperta(VK_CONTROL, 0, LEFT_CTRL_PRESSED)}),
       4096, false, ""},
      {"alt_com_letra", aperta('X', L'x', LEFT_ALT_PRESSED), 4096, false,
       "[outra]"},
      {"altgr", aperta('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), 4096,
       false, "[@]"},
      {"alt_com_seta", aperta(VK_LEFT, 0, LEFT_ALT_PRESSED | ENHANCED_KEY),
       4096, false, "[esquerda]"},
      {"teclas_sem_texto",
       junta({aperta(VK_UP, 0, ENHANCED_KEY), aperta(VK_HOME, 0, ENHANCED_KEY),
              aperta(VK_DELETE, 0, ENHANCED_KEY), aperta(VK_F5, 0),
              aperta(VK_ESCAPE, 0x1b), aperta(VK_CAPITAL, 0)}),
       4096, false, "[cima][inicio][apaga][outra][escape]"},
      {"alt_e_digitos_do_teclado_numerico",
       comAlt({VK_NUMPAD2, VK_NUMPAD2, VK_NUMPAD7}, L'\u00e3'), 4096, false,
       "[\xc3\xa3]"},
      {"alt_e_digitos_sem_num_lock",
       comAlt({VK_DOWN, VK_DOWN, VK_HOME}, L'\u00e3'), 4096, false,
       "[\xc3\xa3]"},
      {"repete_cem_vezes", aperta('X', L'x', 0, 100), 4096, false, cem},
      {"repete_cem_vezes_numa_linha_em_leituras_pequenas",
       junta({aperta('X', L'x', 0, 100), aperta(VK_RETURN, L'\r')}), 7, true,
       emSete + "xx\n|#"},
      {"emoji", junta({aperta(0, 0xD83D), aperta(0, 0xDE00)}), 4096, false,
       "[\xf0\x9f\x98\x80]"},
      {"emoji_colado_com_alt_e_teclado_numerico",
       junta({colado(0xD83D), colado(0xDE00)}), 4096, false,
       "[\xf0\x9f\x98\x80]"},
      {"emoji_colado_numa_linha",
       junta({linha("a", false), colado(0xD83D), colado(0xDE00), linha("b")}),
       4096, true,
       "a\xf0\x9f\x98\x80"
       "b\n|#"},
      {"metade_sem_par_antes_de_uma_letra",
       junta({colado(0xD83D), aperta('A', L'a'), colado(0xDE00)}), 4096, false,
       "[a][\xef\xbf\xbd]"},
      {"emoji_onde_a_leitura_enche",
       junta({linha("ab", false), aperta(0, 0xD83D), aperta(0, 0xDE00),
              linha("")}),
       5, true, "ab|\xf0\x9f\x98\x80\n|#"},
      // Double-byte code pages: the trail byte of each is an ASCII letter
      // that would answer the question by itself.
      {"katakana_em_932", aperta(0, 0x30CF), 4096, false, "[\x83\x6e]", 932},
      {"ideograma_em_936", aperta(0, 0x4E3C), 4096, false, "[\x81\x53]", 936},
      {"hangul_em_949", aperta(0, 0xAC46), 4096, false, "[\x81\x6e]", 949},
      {"ideograma_em_950", aperta(0, 0x5357), 4096, false, "[\xab\x6e]", 950},
      {"katakana_numa_linha_em_932", junta({linha("1 "), aperta(0, 0x30CF)}),
       4096, true, "1 \n|#[\x83\x6e]", 932},
      // Longer than the console is looked at in one go.
      {"linhas_longas",
       junta({linha(std::string(600, 'a')), linha(std::string(600, 'b')),
              linha(std::string(600, 'c'))}),
       4096, true, longas + "#"},
      {"linha_longa_sem_fim_sao_teclas",
       junta({linha("1"), linha(std::string(600, 'y'), false)}), 4096, true,
       "1\n|#" + semFim},
      {"enter_repetido_uma_linha_por_vez",
       junta({aperta('A', L'a'), aperta(VK_RETURN, L'\r', 0, 2),
              aperta('B', L'b')}),
       4096, true, "a\n|\n|#[b]"},
      // Backspace in a line typed ahead erases the character before it
      // whole, however many bytes it takes in the code page.
      {"apaga_o_euro_numa_linha",
       junta({linha("1 X ", false), aperta(0, 0x20AC), aperta(VK_BACK, L'\b'),
              linha("V")}),
       4096, true, "1 X V\n|#", CP_UTF8, true},
      {"apaga_o_emoji_numa_linha",
       junta({linha("1 X ", false), aperta(0, 0xD83D), aperta(0, 0xDE00),
              aperta(VK_BACK, L'\b'), linha("V")}),
       4096, true, "1 X V\n|#", CP_UTF8, true},
      {"apaga_o_katakana_numa_linha_em_932",
       junta({linha("1 X ", false), aperta(0, 0x30CF), aperta(VK_BACK, L'\b'),
              linha("V")}),
       4096, true, "1 X V\n|#", 932, true},
      {"ctrl_z_no_comeco_da_linha",
       junta({aperta('Z', 0x1a, LEFT_CTRL_PRESSED), aperta(VK_RETURN, L'\r')}),
       4096, true, "|#"},
  };

  int falhas = 0;
  for (const Caso& caso : casos) {
    FlushConsoleInputBuffer(entrada);
    SetConsoleCP(caso.pagina);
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
    std::fflush(stdout);
  }
  // A partial line behind lines typed ahead, taken out of the console with
  // them, goes back to the console's line input, before what came after.
  {
    FlushConsoleInputBuffer(entrada);
    SetConsoleCP(CP_UTF8);
    const auto antes = junta({linha("a"), linha("bc", false)});
    const auto depois = linha("d");
    DWORD escritos = 0;
    WriteConsoleInputW(entrada, antes.data(), static_cast<DWORD>(antes.size()),
                       &escritos);
    std::string linhas;
    char parte[64];
    while (linhaPropria().haLinhaDigitada()) {
      bool jaMostrada = false;
      linhas.append(parte, linhaPropria().tomaLinhaDigitada(parte, sizeof parte,
                                                            jaMostrada));
      linhas += '|';
    }
    WriteConsoleInputW(entrada, depois.data(),
                       static_cast<DWORD>(depois.size()), &escritos);
    const std::size_t n = console::leEntrada(parte, sizeof parte);
    const std::string tudo = linhas + std::string(parte, n);
    const bool certo = tudo == "a\n|bcd\n";
    std::printf("%s linha_parcial_volta_ao_console%s%s\n",
                certo ? "ok" : "FAILED", certo ? "" : ": read ",
                certo ? "" : hexa(tudo).c_str());
    if (!certo) ++falhas;
  }
  std::printf("%zu cases, %d failed\n", casos.size() + 1, falhas);
  return falhas;
}
