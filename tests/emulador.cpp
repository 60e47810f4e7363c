// libvterm, made to answer as a test asks.
#include "tests/emulador.h"

#include <cstdint>

namespace {

// Encodes one code point as UTF-8 by its size: one byte below 0x80, two below 0x800, three below
// 0x10000, four otherwise. For example, 0xE3 gives 0xC0|(0xE3>>6) = 0xC3, then 0x80|(0xE3&0x3F) =
// 0xA3.
std::string utf8De(uint32_t cp) {
  std::string r;
  if (cp < 0x80) {
    r += static_cast<char>(cp);
  } else if (cp < 0x800) {
    r += static_cast<char>(0xC0 | (cp >> 6));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    r += static_cast<char>(0xE0 | (cp >> 12));
    r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (cp >> 18));
    r += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return r;
}

}  // namespace

Emulador::Emulador(int colunas, int linhas, bool comoTerminal)
    : colunas_(colunas), linhas_(linhas), comoTerminal_(comoTerminal) {
  vt_ = vterm_new(linhas, colunas);
  vterm_set_utf8(vt_, 1);
  tela_ = vterm_obtain_screen(vt_);
  // Built once and shared by every Emulador. Only sb_pushline is set, so the only thing counted is
  // rows scrolled off the top; the Emulador itself is passed in as the callback's data.
  static const VTermScreenCallbacks kRetorno = [] {
    VTermScreenCallbacks r{};
    r.sb_pushline = [](int, const VTermScreenCell*, void* emulador) {
      ++static_cast<Emulador*>(emulador)->empurradas_;
      return 1;
    };
    return r;
  }();
  vterm_screen_set_callbacks(tela_, &kRetorno, this);
  // The reset comes after the callbacks are set, so scrolling from the start on is counted.
  vterm_screen_reset(tela_, 1);
}

Emulador::~Emulador() { vterm_free(vt_); }

void Emulador::escreve(const std::string& bytes) {
  if (!comoTerminal_) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    return;
  }
  std::string saida;
  for (char c : bytes) {
    // A carriage return goes before each line feed, so "a\nb" reaches the emulator as "a\r\nb".
    if (c == '\n') saida += '\r';
    saida += c;
  }
  vterm_input_write(vt_, saida.data(), saida.size());
}

std::string Emulador::tiraRespostas() {
  std::string r;
  char buffer[256];
  // Drains the emulator's pending answers 256 bytes at a time until a read returns 0.
  for (std::size_t n;
       (n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;) {
    r.append(buffer, n);
  }
  return r;
}

void Emulador::redimensiona(int colunas) {
  colunas_ = colunas;
  // Only the width changes; the row count stays what the constructor was given.
  vterm_set_size(vt_, linhas_, colunas);
}

std::vector<std::string> Emulador::celulas(int linha) const {
  std::vector<std::string> r;
  for (int c = 0; c < colunas_; ++c) {
    VTermScreenCell celula;
    vterm_screen_get_cell(tela_, VTermPos{linha, c}, &celula);
    if (celula.chars[0] == 0xFFFFFFFFu) continue;
    std::string s;
    // A cell can hold more than one code point, up to VTERM_MAX_CHARS_PER_CELL, ending at the
    // first 0; all of them go into one string.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && celula.chars[i] != 0; ++i) {
      s += utf8De(celula.chars[i]);
    }
    r.push_back(s);
    // The column after a two-wide character is skipped, so the wide character appears once in the
    // result.
    if (celula.width == 2) ++c;
  }
  return r;
}

std::string Emulador::naCelula(int linha, int coluna) const {
  VTermScreenCell celula;
  vterm_screen_get_cell(tela_, VTermPos{linha, coluna}, &celula);
  // At the second half of a wide character, the cell to its left is read instead. Column 0 has no
  // cell to its left.
  if (celula.chars[0] == 0xFFFFFFFFu && coluna > 0) {
    vterm_screen_get_cell(tela_, VTermPos{linha, coluna - 1}, &celula);
  }
  std::string s;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && celula.chars[i] != 0 &&
                  celula.chars[i] != 0xFFFFFFFFu;
       ++i) {
    s += utf8De(celula.chars[i]);
  }
  return s;
}

std::string Emulador::texto(int linha) const {
  std::string r;
  for (const std::string& s : celulas(linha)) r += s.empty() ? " " : s;
  // On a row of only spaces, find_last_not_of returns npos, and npos+1 wraps to 0, so the whole
  // row is erased.
  r.erase(r.find_last_not_of(' ') + 1);
  return r;
}

VTermPos Emulador::cursor() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p;
}

std::vector<Celula> Emulador::posicoes(int de) const {
  std::vector<Celula> r;
  for (int l = de; l < linhas_; ++l) {
    for (int x = 0; x < colunas_; ++x) {
      VTermScreenCell celula;
      vterm_screen_get_cell(tela_, VTermPos{l, x}, &celula);
      // Empty cells, spaces and second halves are skipped; the width is kept so a wide character
      // shows as 2.
      if (celula.chars[0] != 0 && celula.chars[0] != ' ' &&
          celula.chars[0] != 0xFFFFFFFFu) {
        r.push_back(Celula{l, x, celula.width});
      }
    }
  }
  return r;
}

std::string Emulador::escrito(int de) const {
  std::string r;
  for (int l = de; l < linhas_; ++l) {
    for (const std::string& s : celulas(l)) r += s;
  }
  return r;
}

std::string Emulador::retrato() const {
  std::string r;
  for (int l = 0; l < linhas_; ++l) {
    const std::string t = texto(l);
    // Empty rows are left out, and each row that is shown starts with its row number.
    if (!t.empty()) r += std::to_string(l) + "|" + t + "\n";
  }
  const VTermPos c = cursor();
  return r + "cursor at row " + std::to_string(c.row) + ", column " +
         std::to_string(c.col) + "\n";
}
