// The line editor's output drawn by a terminal emulator (libvterm): after
// every key, the rows from the prompt's first hold the prompt and the line
// that the editor holds, once, the rows above are untouched, none below is
// left over, and the cursor is in the cell where the next key acts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "linha/editor.h"
#include "linha/teclas_vt.h"
#include "no_console/linha_no_console.h"
#include "tests/casos.h"
#include "tests/console_roteirizado.h"
#include "tests/emulador.h"
#include "tests/textos.h"

namespace {

using casos::operator<<;

const std::vector<std::string> kAcima = {"3 - Multiplicacao", "4 - Divisao",
                                         "Opcao: 1"};
const std::string& kPrompt = texto::primeiro;

// libvterm cuts or pads the rows; a terminal that wraps them again is made
// of it. acima: the rows written whole before the line at the cursor, plain
// text, wrapped again as text at the new width; the rows from that line's
// first are one line, wrapped again too, and the cursor stays on its
// character.
std::unique_ptr<Emulador> refluida(const Emulador& tela,
                                   const std::string& acima, int colunas) {
  Emulador soAcima(tela.colunas());
  soAcima.escreve(acima);
  const int primeira = soAcima.cursor().row;
  std::string linha;
  for (int l = primeira; l < kLinhas; ++l) {
    for (const std::string& c : tela.celulas(l)) linha += c.empty() ? " " : c;
  }
  linha.erase(linha.find_last_not_of(' ') + 1);
  const VTermPos c = tela.cursor();
  const int celula = (c.row - primeira) * tela.colunas() + c.col;
  auto nova = std::make_unique<Emulador>(colunas);
  nova->escreve(acima);
  const int primeiraAgora = nova->cursor().row;
  nova->escreve(linha);
  nova->escreve("\x1b[" + std::to_string(primeiraAgora + 1 + celula / colunas) +
                ";" + std::to_string(1 + celula % colunas) + "H");
  return nova;
}

// One step: bytes as the keyboard sends them, or a new width.
struct Passo {
  std::string teclas;
  int colunas = 0;
};

Passo largura(int colunas) { return Passo{"", colunas}; }

// How many cells the emulator draws a text of no blanks in: a character
// of its own for each that is not joined to the one before (a family of
// three emoji is three cells).
std::size_t celulas(const std::string& texto) {
  Emulador e(2000, 1);
  e.escreve(texto);
  return e.posicoes(0).size();
}

std::string semBrancos(std::string t) {
  t.erase(std::remove_if(t.begin(), t.end(),
                         [](char c) { return c == ' ' || c == '\t'; }),
          t.end());
  return t;
}

// What a stop or an end writes, abaixo, takes the cursor to the start of
// the row below the last that shows anything from row primeira on, and
// changes nothing shown: a character written then lands after all of the
// line, at the start of a row of its own. With emBranco the line may end
// in blanks, which show nothing, so the row may be further down. The
// cursor is put back after, the row written cleared; called under
// ASSERT_NO_FATAL_FAILURE.
void confereAbaixoDaLinha(Emulador& tela, int primeira,
                          const std::string& abaixo, bool emBranco,
                          const std::string& contexto) {
  int ultima = -1;
  for (const Celula& c : tela.posicoes(primeira)) {
    if (tela.naCelula(c.row, c.col) != " ") ultima = c.row;
  }
  ASSERT_GE(ultima, primeira) << contexto;
  ASSERT_LT(ultima + 2, tela.linhas()) << "no room below the line to look";
  const std::string escrito = semBrancos(tela.escrito(0));
  const VTermPos cursor = tela.cursor();
  tela.escreve(abaixo);
  const VTermPos abaixoDela = tela.cursor();
  tela.escreve("Z");
  ASSERT_EQ(semBrancos(tela.escrito(0)), escrito + "Z") << contexto << "\n"
                                                        << tela.retrato();
  EXPECT_EQ(abaixoDela.col, 0) << contexto << "\n" << tela.retrato();
  if (emBranco) {
    EXPECT_GT(abaixoDela.row, ultima) << contexto << "\n" << tela.retrato();
  } else {
    EXPECT_EQ(abaixoDela.row, ultima + 1) << contexto << "\n" << tela.retrato();
  }
  tela.escreve("\r\x1b[K\x1b[" + std::to_string(cursor.row + 1) + ";" +
               std::to_string(cursor.col + 1) + "H");
}

class Sessao {
 public:
  // perguntado: the editor is told the opposite of what the terminal does
  // with its rows, and, at each change of width, the column the terminal
  // says its cursor is in.
  explicit Sessao(int colunas, bool reflui = false, bool perguntado = false)
      : tela_(std::make_unique<Emulador>(colunas)),
        reflui_(reflui),
        perguntado_(perguntado),
        editor_(
            std::make_unique<editor::Editor>(console::Edicao(), aparencia())) {
    for (const std::string& l : kAcima) tela_->escreve(l + "\n");
    tela_->escreve(kPrompt);
    editor_->comeca(kPrompt, static_cast<std::size_t>(colunas));
  }

  void aplica(const Passo& passo) {
    if (passo.colunas > 0) {
      redimensiona(passo.colunas);
      editor_->redimensiona(static_cast<std::size_t>(passo.colunas),
                            perguntado_ ? tela_->cursor().col : -1);
    }
    const auto* b = reinterpret_cast<const unsigned char*>(passo.teclas.data());
    std::size_t i = 0;
    while (i < passo.teclas.size()) {
      console::Tecla tecla;
      i += decodificaVt(b + i, passo.teclas.size() - i, true, utf8_, tecla);
      fim_ = editor_->aplica(tecla);
      tela_->escreve(editor_->tiraEco());
      if (fim_ != editor::Editor::Fim::nao) return;
    }
    tela_->escreve(editor_->tiraEco());
  }

  void redimensiona(int colunas) {
    if (!reflui_) {
      tela_->redimensiona(colunas);
      return;
    }
    std::string acima;
    for (const std::string& l : kAcima) acima += l + "\n";
    tela_ = refluida(*tela_, acima, colunas);
  }

  // The screen shows what the editor holds; called under
  // ASSERT_NO_FATAL_FAILURE.
  void confere(const std::string& contexto) const {
    const int primeira = static_cast<int>(kAcima.size());
    for (int l = 0; l < primeira; ++l) {
      ASSERT_EQ(tela_->texto(l), kAcima[static_cast<std::size_t>(l)])
          << contexto;
    }
    const editor::Linha& linha = editor_->linha();
    // Blanks are left out: libvterm keeps a space drawn where it cleared
    // as no character at all.
    auto semBrancos = [](std::string t) {
      t.erase(std::remove_if(t.begin(), t.end(),
                             [](char c) { return c == ' ' || c == '\t'; }),
              t.end());
      return t;
    };
    ASSERT_EQ(semBrancos(tela_->escrito(primeira)),
              semBrancos(kPrompt + linha.texto))
        << contexto;
    // The first of ours starts its row; the cursor is on the character at
    // the cursor, or right after the last.
    const std::vector<Celula> p = tela_->posicoes(primeira);
    ASSERT_FALSE(p.empty());
    ASSERT_EQ(p[0].row, primeira) << contexto;
    ASSERT_EQ(p[0].col, 0) << contexto;
    const std::string antes =
        semBrancos(kPrompt + linha.texto.substr(0, linha.cursor));
    const std::size_t k = celulas(antes);
    const VTermPos c = tela_->cursor();
    const char noCursor =
        linha.cursor < linha.texto.size() ? linha.texto[linha.cursor] : '\0';
    const bool brancoNoFim = linha.texto.empty() || linha.texto.back() == ' ' ||
                             linha.texto.back() == '\t';
    if (noCursor == ' ' || noCursor == '\t') return;
    if (k < p.size()) {
      EXPECT_EQ(c.row, p[k].row) << contexto;
      EXPECT_EQ(c.col, p[k].col) << contexto;
    } else if (!brancoNoFim) {
      const Celula& ultima = p.back();
      if (ultima.col + ultima.largura < tela_->colunas()) {
        EXPECT_EQ(c.row, ultima.row) << contexto;
        EXPECT_EQ(c.col, ultima.col + ultima.largura) << contexto;
      } else {
        // Not left waiting at the margin, where terminals differ: at the
        // start of the next row, where the next character goes.
        EXPECT_EQ(c.row, ultima.row + 1) << contexto;
        EXPECT_EQ(c.col, 0) << contexto;
      }
    }
  }

  // What the console is told for a stop or an end, on this screen.
  void confereAbaixo(const std::string& contexto) {
    const std::string linha = kPrompt + editor_->linha().texto;
    const bool emBranco = linha.back() == ' ' || linha.back() == '\t';
    ASSERT_NO_FATAL_FAILURE(
        confereAbaixoDaLinha(*tela_, static_cast<int>(kAcima.size()),
                             editor_->abaixoDaLinha(), emBranco, contexto));
  }

  const editor::Editor& editor() const { return *editor_; }
  const Emulador& tela() const { return *tela_; }

  editor::Editor::Fim fim() const { return fim_; }

 private:
  // Made before editor_, from reflui_ and utf8_, which come before it.
  editor::Aparencia aparencia() const {
    editor::Aparencia a;
    a.utf8 = utf8_;
    a.reflui = reflui_ != perguntado_;
    return a;
  }

  std::unique_ptr<Emulador> tela_;
  bool reflui_;
  bool perguntado_;
  bool utf8_ = true;
  std::unique_ptr<editor::Editor> editor_;
  editor::Editor::Fim fim_ = editor::Editor::Fim::nao;
};

struct Caso {
  const char* nome;
  std::vector<Passo> passos;
  std::string linha;  // handed over by the Enter at the end
};

const std::string kLonga = "XIVXIVXIVXIVXIVXIVXIVXIVXIVXIVXIVXIVXIVXIV";

class TelaDoEditor
    : public testing::TestWithParam<std::tuple<Caso, int, bool>> {};

TEST_P(TelaDoEditor, MostraOPromptEALinhaQueOEditorTem) {
  const Caso& caso = std::get<0>(GetParam());
  const int colunas = std::get<1>(GetParam());
  Sessao s(colunas, std::get<2>(GetParam()));
  ASSERT_NO_FATAL_FAILURE(s.confere("no inicio"));
  ASSERT_NO_FATAL_FAILURE(s.confereAbaixo("no inicio"));
  for (std::size_t i = 0; i < caso.passos.size(); ++i) {
    s.aplica(caso.passos[i]);
    if (s.fim() != editor::Editor::Fim::nao) break;
    const std::string contexto = "depois do passo " + std::to_string(i);
    ASSERT_NO_FATAL_FAILURE(s.confere(contexto));
    ASSERT_NO_FATAL_FAILURE(s.confereAbaixo(contexto));
  }
  s.aplica(Passo{"\r"});
  ASSERT_EQ(s.fim(), editor::Editor::Fim::linha);
  EXPECT_EQ(s.editor().pronta(), caso.linha + "\n");
  // The line is over: a stop now has nothing to move past.
  EXPECT_EQ(s.editor().abaixoDaLinha(), "");
}

// A terminal the environment misnames: where its cursor went after a
// change of width says which way it took its rows, for that change and the
// ones after it. Here the first change tells: the line's end is in a
// column that only one of the two ways keeps.
class TelaPerguntada : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(TelaPerguntada, SegueOQueOTerminalFezComAsLinhas) {
  const std::vector<std::vector<Passo>> casos = {
      {{kLonga}, largura(30), {"\x1b[H"}, {"M"}, largura(45)},
      {{kLonga}, largura(100), {"\x1b[H"}, {"M"}, largura(30)},
      {{kLonga}, {"\x1b[D"}, largura(17), largura(73), {"\x7f"}, largura(20)},
  };
  for (std::size_t c = 0; c < casos.size(); ++c) {
    Sessao s(std::get<0>(GetParam()), std::get<1>(GetParam()), true);
    for (std::size_t i = 0; i < casos[c].size(); ++i) {
      s.aplica(casos[c][i]);
      ASSERT_NO_FATAL_FAILURE(s.confere("case " + std::to_string(c) +
                                        ", after step " + std::to_string(i)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tela, TelaPerguntada,
                         testing::Combine(testing::Values(40, 50),
                                          testing::Bool()));

const char kEsquerda[] = "\x1b[D";
const char kDireita[] = "\x1b[C";
const char kInicio[] = "\x1b[H";
const char kFim[] = "\x1b[F";
const char kApaga[] = "\x7f";

std::vector<Passo> vezes(const std::string& tecla, int n) {
  return std::vector<Passo>(static_cast<std::size_t>(n), Passo{tecla});
}

std::vector<Passo> junta(std::vector<std::vector<Passo>> partes) {
  std::vector<Passo> r;
  for (auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Tela, TelaDoEditor,
    testing::Combine(
        testing::Values(
            Caso{"ctrl_u_numa_linha_que_quebra",
                 {{kLonga}, {"\x15"}, {"XV"}},
                 "XV"},
            Caso{"apaga_atravessando_linhas",
                 junta({{{kLonga}}, vezes(kApaga, 40)}), kLonga.substr(0, 2)},
            Caso{"ctrl_w_atravessando_linhas",
                 {{"I " + kLonga}, {"\x17"}},
                 "I "},
            // Past 256 bytes a kill draws the line again rather than erase
            // a character at a time.
            Caso{"ctrl_w_numa_palavra_de_uma_colagem",
                 {{"I " + std::string(300, 'X')}, {"\x17"}, {"V"}},
                 "I V"},
            Caso{"ctrl_w_e_ctrl_y_numa_palavra_de_uma_colagem",
                 {{"I " + std::string(300, 'X')}, {"\x17"}, {"\x19"}},
                 "I " + std::string(300, 'X')},
            Caso{"ctrl_u_numa_colagem",
                 {{std::string(300, 'X')}, {"\x15"}, {"XV"}},
                 "XV"},
            Caso{"inicio_e_fim_numa_linha_longa",
                 {{kLonga}, {kInicio}, {"M"}, {kFim}, {"I"}},
                 "M" + kLonga + "I"},
            Caso{"esquerda_atravessando_linhas",
                 junta({{{kLonga}},
                        vezes(kEsquerda, 30),
                        {{"M"}},
                        vezes(kDireita, 5),
                        {{"\x1b[3~"}}}),
                 kLonga.substr(0, 12) + "M" + kLonga.substr(12, 5) +
                     kLonga.substr(18)},
            Caso{"tab_na_margem",
                 {{"XIVXIVXIVXIVXIV"}, {"\t"}, {"X"}, {kInicio}, {"I"}},
                 "IXIVXIVXIVXIVXIV\tX"},
            // At 20 columns the Tab comes at column 17: its spaces stop at
            // the row's end.
            Caso{"tab_perto_da_margem",
                 {{"XIVXIVXIV"}, {"\t"}, {"X"}, {kEsquerda}, {"V"}},
                 "XIVXIVXIV\tVX"},
            Caso{"estreita_no_meio_da_linha",
                 {{kLonga}, largura(30), {kInicio}, {"M"}},
                 "M" + kLonga},
            Caso{"alarga_no_meio_da_linha",
                 {{kLonga}, largura(100), {kInicio}, {"M"}},
                 "M" + kLonga},
            Caso{"estreita_e_alarga",
                 {{kLonga},
                  {kEsquerda},
                  largura(17),
                  largura(73),
                  {kApaga},
                  largura(20)},
                 kLonga.substr(0, kLonga.size() - 2) + "V"},
            Caso{"largos_e_esquerda",
                 {{"X\xe3\x82\xa2\xe3\x82\xa2I"},
                  {kEsquerda},
                  {kEsquerda},
                  {"V"}},
                 "X\xe3\x82\xa2V\xe3\x82\xa2I"},
            Caso{"largos_na_margem",
                 {{kLonga.substr(0, 11) + "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8"
                                          "\xad\xe4\xb8\xad"},
                  {kInicio},
                  {kFim},
                  {kApaga},
                  {kApaga}},
                 kLonga.substr(0, 11) + "\xe4\xb8\xad\xe4\xb8\xad"},
            // The prompt and the line end in the last column at 20, 50
            // and 80 columns alike.
            Caso{"ate_a_margem",
                 {{std::string(352, 'X')}, {"I"}, {kApaga}, {kApaga}},
                 std::string(351, 'X')},
            // Each character of a family is drawn in its own two columns,
            // as terminals draw them; the family is still one step and
            // one Backspace.
            Caso{"familia",
                 {{"a\u00e3\u20ac\u2705\U0001F680\u30cf\U0001F468\u200d"
                   "\U0001F469\u200d\U0001F467b"},
                  {kEsquerda},
                  {"V"},
                  {kFim},
                  {"\x15"},
                  {"XIV"}},
                 "XIV"},
            // At 50 columns the man ends the prompt's row and the woman
            // starts the next.
            Caso{"familia_que_quebra",
                 {{"\U0001F468\u200d\U0001F469\u200d\U0001F467X"},
                  {kEsquerda},
                  {kEsquerda},
                  {"I"},
                  {kDireita},
                  {kApaga}},
                 "IX"},
            Caso{"polegar_com_tom",
                 {{"X\U0001F44D\U0001F3FDI"}, {kEsquerda}, {kApaga}, {"V"}},
                 "XVI"},
            Caso{"acento_que_se_junta",
                 {{"Xe\xcc\x81I"}, {kEsquerda}, {kApaga}},
                 "XI"},
            Caso{"sobre_o_acento_que_se_junta",
                 {{"Xe\xcc\x81I"}, {kInicio}, {kDireita}, {kDireita}, {"V"}},
                 "Xe\xcc\x81VI"},
            Caso{"ctrl_k_e_ctrl_y",
                 {{"XIV"}, {"\x01"}, {"\x06"}, {"\x0b"}, {"\x05"}, {"\x19"}},
                 "XIV"},
            // Kills one right after another join for Ctrl-Y, each on
            // its side: backwards before, forwards after.
            Caso{"ctrl_w_duas_vezes_e_ctrl_y",
                 {{"XL XIV XII"}, {"\x17"}, {"\x17"}, {"\x19"}},
                 "XL XIV XII"},
            Caso{"alt_backspace_duas_vezes_e_ctrl_y",
                 {{"XL XIV XII"}, {"\x1b\x7f"}, {"\x1b\x7f"}, {"\x19"}},
                 "XL XIV XII"},
            Caso{"alt_d_duas_vezes_e_ctrl_y",
                 {{"XL XIV XII"},
                  {kInicio},
                  {"\x1b"
                   "d"},
                  {"\x1b"
                   "d"},
                  {kFim},
                  {"\x19"}},
                 " XIIXL XIV"},
            Caso{"ctrl_w_e_ctrl_k",
                 junta({{{"XL XIV XII"}},
                        vezes(kEsquerda, 4),
                        {{"\x17"}, {"\x0b"}, {"\x19"}}}),
                 "XL XIV XII"},
            // Ctrl-U takes what is before the cursor and what is after.
            Caso{"ctrl_k_e_ctrl_u",
                 junta({{{"XL XIV XII"}},
                        vezes(kEsquerda, 4),
                        {{"\x0b"}, {"\x15"}, {"\x19"}}}),
                 "XL XIV XII"},
            // Any other key between two kills starts a new one.
            Caso{"um_movimento_entre_os_cortes",
                 {{"XL XIV XII"},
                  {"\x17"},
                  {kEsquerda},
                  {kDireita},
                  {"\x17"},
                  {"\x19"}},
                 "XL XIV "},
            Caso{"ctrl_y_entre_os_cortes",
                 {{"XL XIV XII"}, {"\x17"}, {"\x19"}, {"\x17"}, {"\x19"}},
                 "XL XIV XII"},
            Caso{"texto_entre_os_cortes",
                 {{"XL XIV XII"}, {"\x17"}, {"V"}, {"\x17"}, {"\x19"}},
                 "XL XIV V"},
            Caso{"ctrl_t_troca",
                 {{"XVI"}, {"\x14"}, {kInicio}, {"\x06"}, {"\x14"}},
                 "IXV"},
            // The cursor goes past the two it swapped.
            Caso{"ctrl_t_e_o_que_vem_depois",
                 {{"VX"}, {kInicio}, {"\x06"}, {"\x14"}, {"I"}},
                 "XVI"},
            Caso{"palavras",
                 {{"1 XV IV"},
                  {"\x1b"
                   "b"},
                  {"\x1b"
                   "b"},
                  {"M"},
                  {"\x1b"
                   "f"},
                  {"\x1b"
                   "d"},
                  {"\x1b[1;5D"},
                  {"\x1b\x7f"}},
                 "MXV"},
            Caso{"historico_vazio", {{"\x1b[A"}, {"\x10"}, {"XV"}}, "XV"},
            Caso{"baixo_sem_historico",
                 {{"\x1b[B"}, {"\x0e"}, {"XV"}, {"\x1b[B"}, {"\x0e"}},
                 "XV"}),
        testing::Values(20, 50, 80), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Caso, int, bool>>& caso) {
      return std::string(std::get<0>(caso.param).nome) + "_" +
             std::to_string(std::get<1>(caso.param)) +
             (std::get<2>(caso.param) ? "_reflui" : "");
    });

// With the echo off nothing of the line is drawn, and where nothing moves
// the cursor it never leaves the line's end: either way the way below the
// line starts where the cursor truly is.
struct CasoAbaixo {
  const char* nome;
  bool eco;
  bool escapes;
  int colunas;
  std::string teclas;
};

class AbaixoDaLinha : public testing::TestWithParam<CasoAbaixo> {};

TEST_P(AbaixoDaLinha, LevaOCursorAoComecoDaLinhaDeBaixo) {
  const CasoAbaixo& caso = GetParam();
  Emulador tela(caso.colunas);
  for (const std::string& l : kAcima) tela.escreve(l + "\n");
  tela.escreve(kPrompt);
  console::Edicao edicao;
  edicao.eco = caso.eco;
  editor::Aparencia aparencia;
  aparencia.utf8 = true;
  aparencia.escapes = caso.escapes;
  editor::Editor e(edicao, aparencia);
  e.comeca(kPrompt, static_cast<std::size_t>(caso.colunas));
  tela.escreve(e.tiraEco());
  const auto* b = reinterpret_cast<const unsigned char*>(caso.teclas.data());
  for (std::size_t i = 0; i < caso.teclas.size();) {
    console::Tecla tecla;
    i += decodificaVt(b + i, caso.teclas.size() - i, true, true, tecla);
    ASSERT_EQ(e.aplica(tecla), editor::Editor::Fim::nao);
    tela.escreve(e.tiraEco());
  }
  ASSERT_NO_FATAL_FAILURE(
      confereAbaixoDaLinha(tela, static_cast<int>(kAcima.size()),
                           e.abaixoDaLinha(), false, caso.nome));
}

// The prompt is 48 columns: at 24 and 48 it ends in the last one.
INSTANTIATE_TEST_SUITE_P(
    Tela, AbaixoDaLinha,
    testing::Values(
        CasoAbaixo{"sem_eco_no_inicio_de_linha_longa", false, true, 40,
                   std::string(60, 'I') + kInicio},
        CasoAbaixo{"sem_eco_prompt_na_margem", false, true, 24,
                   std::string(30, 'I') + kEsquerda},
        CasoAbaixo{"sem_eco_linha_vazia", false, true, 48, ""},
        CasoAbaixo{"sem_escapes_linha_longa", true, false, 40,
                   std::string(60, 'I') + kInicio},
        CasoAbaixo{"sem_escapes_linha_na_margem", true, false, 40,
                   std::string(32, 'I')},
        CasoAbaixo{"sem_escapes_linha_vazia", true, false, 48, ""},
        CasoAbaixo{"no_fim_na_margem", true, true, 40, std::string(32, 'I')},
        CasoAbaixo{"largo_que_passa_a_margem", true, true, 41,
                   std::string(32, 'I') + "\xe4\xb8\xad" + kInicio}),
    [](const testing::TestParamInfo<CasoAbaixo>& caso) {
      return std::string(caso.param.nome);
    });

// --- Random keys against a plain model of the line ---

// The line as a list of characters and a cursor among them.
struct Modelo {
  std::vector<std::string> caracteres;
  std::size_t cursor = 0;
  std::string texto() const {
    std::string r;
    for (const std::string& c : caracteres) r += c;
    return r;
  }
};

// One random key, applied to the model; its bytes as the keyboard sends it.
std::string teclaAleatoria(std::mt19937& gerador, Modelo& m) {
  static const std::vector<std::string> letras = {
      "X",
      "I",
      "V",
      " ",
      "M",
      "\xc3\xa3",
      "\xe2\x82\xac",
      "\xe3\x82\xa2",
      "\U0001F468\u200d\U0001F469\u200d\U0001F467",
      "\U0001F44D\U0001F3FD"};
  auto& c = m.caracteres;
  switch (std::uniform_int_distribution<int>(0, 13)(gerador)) {
    case 0:
      if (m.cursor > 0) --m.cursor;
      return kEsquerda;
    case 1:
      if (m.cursor < c.size()) ++m.cursor;
      return kDireita;
    case 2:
      m.cursor = 0;
      return kInicio;
    case 3:
      m.cursor = c.size();
      return kFim;
    case 4:
      if (m.cursor > 0) c.erase(c.begin() + static_cast<long>(--m.cursor));
      return kApaga;
    case 5:
      if (m.cursor < c.size()) c.erase(c.begin() + static_cast<long>(m.cursor));
      return "\x1b[3~";
    case 6:
      c.clear();
      m.cursor = 0;
      return "\x15";
    case 7:
      c.erase(c.begin() + static_cast<long>(m.cursor), c.end());
      return "\x0b";
    default: {
      const std::string& l = letras[std::uniform_int_distribution<std::size_t>(
          0, letras.size() - 1)(gerador)];
      c.insert(c.begin() + static_cast<long>(m.cursor++), l);
      return l;
    }
  }
}

class AoAcaso : public testing::TestWithParam<bool> {};

TEST_P(AoAcaso, TelaELinhaSaoAsDoModelo) {
  std::mt19937 gerador(20261217);
  for (int sequencia = 0; sequencia < 150; ++sequencia) {
    int colunas = std::uniform_int_distribution<int>(20, 100)(gerador);
    Sessao s(colunas, GetParam());
    Modelo m;
    std::string feito;
    for (int passo = 0; passo < 40; ++passo) {
      Passo p;
      if (std::uniform_int_distribution<int>(0, 9)(gerador) == 0) {
        colunas = std::uniform_int_distribution<int>(20, 100)(gerador);
        p.colunas = colunas;
        feito += "[" + std::to_string(colunas) + "]";
      } else {
        // Sometimes several keys in one burst.
        const int n = std::uniform_int_distribution<int>(1, 4)(gerador);
        for (int i = 0; i < n; ++i) p.teclas += teclaAleatoria(gerador, m);
      }
      feito += p.teclas;
      s.aplica(p);
      ASSERT_EQ(s.editor().linha().texto, m.texto()) << feito;
      ASSERT_NO_FATAL_FAILURE(s.confere(feito));
      ASSERT_NO_FATAL_FAILURE(s.confereAbaixo(feito));
    }
    s.aplica(Passo{"\r"});
    ASSERT_EQ(s.editor().pronta(), m.texto() + "\n") << feito;
  }
}

INSTANTIATE_TEST_SUITE_P(Tela, AoAcaso, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& caso) {
                           return std::string(caso.param ? "reflui" : "corta");
                         });

// A word of a large paste killed at the end of the line: the line is drawn
// again once, not erased a column at a time, which would cost the square
// of the word's length and send three bytes for each of its columns.
TEST(Tela, UmaPalavraLongaSaiDeUmaVez) {
  const char* const kills[] = {"\x17", "\x1b\x7f", "\x15"};
  for (const char* kill : kills) {
    SCOPED_TRACE(testing::PrintToString(std::string(kill)));
    editor::Aparencia aparencia;
    aparencia.utf8 = true;
    editor::Editor e(console::Edicao(), aparencia);
    e.comeca(kPrompt, 80);
    e.insereTrecho("I " + std::string(20000, 'X'));
    e.tiraEco();
    const std::string teclas = kill;
    console::Tecla tecla;
    decodificaVt(reinterpret_cast<const unsigned char*>(teclas.data()),
                 teclas.size(), true, true, tecla);
    e.aplica(tecla);
    EXPECT_LT(e.tiraEco().size(), 4 * kPrompt.size());
  }
}

// A prompt that itself ends in the last column, on one row or several:
// the cursor is not left waiting at the margin, where terminals differ,
// but at the start of the next row, where the first key's character goes.
TEST(Tela, PromptQueAcabaNaMargemDeixaOCursorNaLinhaSeguinte) {
  const int tamanho = static_cast<int>(kPrompt.size());
  for (int linhas : {1, 2, 3}) {
    const int colunas = tamanho / linhas;
    ASSERT_EQ(colunas * linhas, tamanho);
    SCOPED_TRACE(colunas);
    Emulador tela(colunas);
    for (const std::string& l : kAcima) tela.escreve(l + "\n");
    const int primeira = tela.cursor().row;
    tela.escreve(kPrompt);
    editor::Editor e{console::Edicao(), editor::Aparencia()};
    e.comeca(kPrompt, static_cast<std::size_t>(colunas));
    tela.escreve(e.tiraEco());
    EXPECT_EQ(tela.cursor().row, primeira + linhas);
    EXPECT_EQ(tela.cursor().col, 0);
  }
}

// Ctrl-L: the screen cleared, and the prompt and the line drawn again at
// its top, where the editing goes on.
TEST(Tela, CtrlLLimpaATelaEDesenhaALinhaNoTopo) {
  Sessao s(80);
  s.aplica(Passo{"XIV"});
  s.aplica(Passo{"\x0c"});
  s.aplica(Passo{"I"});
  const Emulador& tela = s.tela();
  EXPECT_EQ(tela.texto(0), kPrompt + "XIVI");
  for (int l = 1; l < kLinhas; ++l) {
    EXPECT_EQ(tela.texto(l), "") << "linha " << l;
  }
  EXPECT_EQ(tela.cursor().row, 0);
  EXPECT_EQ(tela.cursor().col, static_cast<int>(kPrompt.size()) + 4);
}

// --- Whole sessions: the screen after editing is the screen of the same
// session typed without a slip ---

using Rajadas = std::vector<ConsoleRoteirizado::Rajada>;

std::string sessao(const Rajadas& rajadas, int colunas, bool saidaNaTela,
                   bool reflui = false) {
  roteiro = ConsoleRoteirizado();
  roteiro.utf8 = true;
  roteiro.colunas = colunas;
  roteiro.saidaNaTela = saidaNaTela;
  roteiro.reflui = reflui;
  roteiro.rajadas.assign(rajadas.begin(), rajadas.end());
  executaDialogoNoConsole();
  return roteiro.tela;
}

struct Dialogo {
  const char* nome;
  Rajadas editada;
  Rajadas semEdicao;
  bool saidaNaTela = true;
  // The terminal wraps its rows again when the width changes.
  bool reflui = false;
};

class TelaDaSessao : public testing::TestWithParam<std::tuple<Dialogo, int>> {};

TEST_P(TelaDaSessao, IgualASessaoSemEdicao) {
  const Dialogo& caso = std::get<0>(GetParam());
  const int colunas = std::get<1>(GetParam());
  const std::string tela =
      sessao(caso.editada, colunas, caso.saidaNaTela, caso.reflui);
  // The screen as the width changed on the way; the session without a
  // slip is typed at the width it ended with.
  auto editada = std::make_unique<Emulador>(colunas);
  std::size_t escrito = 0;
  for (const auto& mudanca : roteiro.redimensionamentos) {
    editada->escreve(tela.substr(escrito, mudanca.naTela - escrito));
    escrito = mudanca.naTela;
    if (!caso.reflui) {
      editada->redimensiona(mudanca.colunas);
      continue;
    }
    const std::string acima =
        tela.substr(0, tela.rfind('\n', mudanca.naTela - 1) + 1);
    ASSERT_EQ(acima.find_first_of("\x1b\r\b"), std::string::npos)
        << "the width changes only below rows of plain text";
    editada = refluida(*editada, acima, mudanca.colunas);
  }
  editada->escreve(tela.substr(escrito));
  Emulador semEdicao(editada->colunas());
  semEdicao.escreve(sessao(caso.semEdicao, editada->colunas(), true));
  for (int l = 0; l < kLinhas; ++l) {
    EXPECT_EQ(editada->texto(l), semEdicao.texto(l)) << "linha " << l;
  }
  EXPECT_EQ(editada->cursor().row, semEdicao.cursor().row);
  EXPECT_EQ(editada->cursor().col, semEdicao.cursor().col);
}

// At each wait of a whole session the console has been told the way below
// the line on the screen as it then is, and at the question and the pause,
// where no line is edited, to write nothing. At 20 columns the numeral
// wraps to the prompt's fourth row.
TEST(Tela, AbaixoDaLinhaEmCadaEsperaDaSessao) {
  const int colunas = 20;
  const std::string tela = sessao(
      {{"1\n"}, {"MMDCCCLXXXVIII"}, {kInicio}, {"\n"}, {"V\n"}, {"n"}, {"x"}},
      colunas, true);
  ASSERT_NE(tela.find(texto::resultado("MMDCCCXCIII")), std::string::npos)
      << tela;
  struct Esperada {
    const char* onde;
    bool numaLinha;
    bool emBranco;  // the prompt's own blank ends what is shown
  };
  const Esperada esperadas[] = {
      {"a opcao", true, true},           {"o primeiro numeral", true, true},
      {"a linha longa", true, false},    {"o inicio da linha", true, false},
      {"o segundo numeral", true, true}, {"a pergunta", false, false},
      {"a pausa", false, false}};
  const auto& esperas = roteiro.comoEstavaNasEsperas;
  ASSERT_EQ(esperas.size(), std::size(esperadas));
  for (std::size_t i = 0; i < esperas.size(); ++i) {
    const Esperada& esperada = esperadas[i];
    if (!esperada.numaLinha) {
      EXPECT_EQ(esperas[i].abaixoDaLinha, "") << esperada.onde;
      continue;
    }
    Emulador e(colunas);
    e.escreve(tela.substr(0, esperas[i].naTela));
    ASSERT_NO_FATAL_FAILURE(confereAbaixoDaLinha(
        e, 0, esperas[i].abaixoDaLinha, esperada.emBranco, esperada.onde));
  }
}

const Rajadas kFimDaSessao = {{"I\n"}, {"n"}, {"x"}};

// What the line asks the display in a whole session: each grapheme whose
// columns only it can tell, once, as it comes to be (a family typed a
// character at a time is three on the way), never again at a later
// prompt; where its cursor is, only when the width changed, and again at
// the next change while no answer told.
TEST(TelaDaSessaoPerguntada, PerguntaCadaCoisaUmaVez) {
  const std::string familia = "\U0001F468\u200d\U0001F469\u200d\U0001F467";
  const std::string juntor = "\u200d";
  roteiro = ConsoleRoteirizado();
  roteiro.utf8 = true;
  roteiro.colunas = 40;
  roteiro.respondeMedidas = true;
  roteiro.larguras = {{familia, 2}};
  roteiro.rajadas = {{"1\n"},         {"A" + familia},
                     {"\x15X\n"},     {familia + "\u00e9"},
                     {"", false, 40}, {"", false, 35},
                     {"", false, 45}, {"\x15I\n"},
                     {"n"},           {"x"}};
  executaDialogoNoConsole();
  const std::vector<std::string> medidos = {
      "\U0001F468" + juntor + "\U0001F469",
      "\U0001F468" + juntor + "\U0001F469" + juntor, familia, "\u00e9"};
  EXPECT_EQ(roteiro.medidos, medidos);
  EXPECT_EQ(roteiro.perguntasDoCursor, 2);
  EXPECT_NE(roteiro.tela.find("O resultado e:  XI"), std::string::npos)
      << roteiro.tela;
}

Rajadas depoisDoMenu(Rajadas r) {
  r.insert(r.begin(), {"1\n"});
  r.insert(r.end(), kFimDaSessao.begin(), kFimDaSessao.end());
  return r;
}

// The text handed over by Ctrl-D, then a line behind it on the same row,
// drawn again by Left and Right before its Enter.
Dialogo depoisDeCtrlD(const char* nome, const std::string& entregue) {
  return Dialogo{
      nome,
      {{entregue}, {"\x04"}, {" V"}, {"\x1b[D"}, {"\x1b[C\n"}, {"n"}, {"x"}},
      {{entregue}, {"\x04"}, {" V\n"}, {"n"}, {"x"}}};
}

INSTANTIATE_TEST_SUITE_P(
    Tela, TelaDaSessao,
    testing::Combine(
        testing::Values(
            Dialogo{"ctrl_u_numa_linha_que_quebra",
                    depoisDoMenu({{kLonga}, {"\x15"}, {"XV\n"}}),
                    depoisDoMenu({{"XV\n"}})},
            Dialogo{"apaga_atravessando_linhas",
                    depoisDoMenu(
                        {{kLonga + std::string(40, '\x7f')}, {"\x7f"}, {"\n"}}),
                    depoisDoMenu({{kLonga.substr(0, 1) + "\n"}})},
            Dialogo{"ctrl_w_atravessando_linhas",
                    depoisDoMenu({{"XV " + kLonga}, {"\x17"}, {"\x7f\n"}}),
                    depoisDoMenu({{"XV\n"}})},
            // Two prompts on one row, wider than the screen at 20 and 50.
            Dialogo{"cima_primeiro_com_dois_prompts",
                    {{"1 X\n"}, {"\x1b[A"}, {"\x15"}, {"V\n"}, {"n"}, {"x"}},
                    {{"1 X\n"}, {"V\n"}, {"n"}, {"x"}}},
            Dialogo{"tab_na_margem",
                    depoisDoMenu({{"XIVXIVXIVXIVXIVXIVXIVXIVXIVXIVXIVXIVXIVX"},
                                  {"\t"},
                                  {"X"},
                                  {"\x1b[H"},
                                  {"\x0b"},
                                  {"XV\n"}}),
                    depoisDoMenu({{"XV\n"}})},
            Dialogo{"esquerda_com_a_saida_num_pipe",
                    depoisDoMenu({{"XV"}, {"\x1b[D"}, {"\x1b[C\n"}}),
                    depoisDoMenu({{"XV\n"}}), false},
            Dialogo{"teclas_na_rajada_da_linha",
                    {{"1\nXV\x1b[DI\nI\n"}, {"n"}, {"x"}},
                    {{"1\n"}, {"XIV\n"}, {"I\n"}, {"n"}, {"x"}}},
            // The text handed over by Ctrl-D stays on its row, between the
            // prompts, when the line is drawn again; outside ASCII, as it
            // was typed, not recoded as the program's texts are.
            depoisDeCtrlD("ctrl_d_e_a_linha_redesenhada", "1 X"),
            depoisDeCtrlD("ctrl_d_com_utf8_e_a_linha_redesenhada",
                          "1 X\xC3\xA3\xE2\x9C\x85"),
            // Refused, it is left behind on its row: the menu comes again
            // below, and the line drawn again there has nothing of it.
            Dialogo{
                "ctrl_d_recusado_fica_na_sua_linha",
                {{"1 x "},
                 {"\x04"},
                 {"1"},
                 {"\x1b[D"},
                 {"\x1b[C\n"},
                 {"X\n"},
                 {"I\n"},
                 {"n"},
                 {"x"}},
                {{"1 x "}, {"\x04"}, {"1\n"}, {"X\n"}, {"I\n"}, {"n"}, {"x"}}},
            // The width changes under a line of several rows, on a terminal
            // that wraps them again.
            Dialogo{"reflui_ao_estreitar",
                    depoisDoMenu({{kLonga},
                                  {"", false, 17},
                                  {"\x1b[H"},
                                  {"\x0b"},
                                  {"XV\n"}}),
                    depoisDoMenu({{"XV\n"}}), true, true},
            Dialogo{"reflui_ao_alargar",
                    depoisDoMenu({{kLonga},
                                  {"", false, 100},
                                  {"\x1b[H"},
                                  {"\x0b"},
                                  {"XV\n"}}),
                    depoisDoMenu({{"XV\n"}}), true, true}),
        testing::Values(20, 50, 80)),
    [](const testing::TestParamInfo<std::tuple<Dialogo, int>>& caso) {
      return std::string(std::get<0>(caso.param).nome) + "_" +
             std::to_string(std::get<1>(caso.param));
    });

// --- A line taller than the screen: the screen is a window onto it ---

// What a key may write on a line taller than the screen.
enum class Custo {
  // At most the window's cells and the escapes around them, and nothing
  // scrolls into the scrollback.
  janela,
  // The same, but the window went down by line feeds, as a line typed
  // there would scroll.
  desce,
  // The line drawn whole: pasted, or just grown taller than the screen.
  linha,
};

struct PassoAlto {
  std::string teclas;  // each key checked on its own
  Custo custo = Custo::janela;
  int colunas = 0;  // a new width, instead of keys
  // Instead of keys: stopped, and back after what the shell wrote.
  bool retomado = false;
  // Before the keys, something else writes on a row of the screen.
  bool rabisco = false;
};

PassoAlto colagemAlta() {
  std::string texto;
  for (int i = 0; i < 60; ++i) texto += "ABCDEFGHI ";
  return PassoAlto{texto, Custo::linha};
}
// Ideographs of two columns among letters of one: at an odd width some
// do not fit what is left of a row.
PassoAlto colagemLarga() {
  std::string texto;
  for (int i = 0; i < 120; ++i) texto += "\u6f22A\u5b57";
  return PassoAlto{texto, Custo::linha};
}
PassoAlto teclas(const std::string& t, Custo custo = Custo::janela) {
  return PassoAlto{t, custo};
}
PassoAlto repete(const std::string& tecla, int n, Custo custo = Custo::janela) {
  std::string t;
  for (int i = 0; i < n; ++i) t += tecla;
  return PassoAlto{t, custo};
}
// The line ends; the next prompt and a new line follow it.
const PassoAlto kEnter = PassoAlto{"\r", Custo::desce};

class SessaoAlta {
 public:
  SessaoAlta(int colunas, int altura)
      : tela_(colunas, altura),
        altura_(altura),
        editor_(console::Edicao(), aparencia()) {
    for (const std::string& l : kAcima) tela_.escreve(l + "\n");
    novaLinha();
  }

  // Keys one at a time, each checked: called under ASSERT_NO_FATAL_FAILURE.
  void aplica(const PassoAlto& passo, const std::string& contexto) {
    if (passo.retomado) {
      tela_.escreve("\n[1]+  Stopped\n$ fg\n");
      editor_.retomado();
      ASSERT_NO_FATAL_FAILURE(escreve(passo.custo, contexto));
      ASSERT_NO_FATAL_FAILURE(confere(contexto));
      return;
    }
    if (passo.colunas > 0) {
      tela_.redimensiona(passo.colunas);
      editor_.conheceAltura(static_cast<std::size_t>(altura_));
      editor_.redimensiona(static_cast<std::size_t>(passo.colunas));
      ASSERT_NO_FATAL_FAILURE(escreve(Custo::janela, contexto));
      ASSERT_NO_FATAL_FAILURE(confere(contexto));
      return;
    }
    if (passo.rabisco)
      tela_.escreve(
          "\x1b"
          "7\x1b[2;1Hrabisco\x1b"
          "8");
    const auto* b = reinterpret_cast<const unsigned char*>(passo.teclas.data());
    std::size_t i = 0;
    while (i < passo.teclas.size()) {
      console::Tecla tecla;
      const std::size_t n =
          decodificaVt(b + i, passo.teclas.size() - i, true, true, tecla);
      const std::string oQue =
          contexto + ", a tecla " +
          testing::PrintToString(passo.teclas.substr(i, n)) + " no byte " +
          std::to_string(i);
      i += n;
      const std::string antes = editor_.linha().texto;
      const editor::Editor::Fim fim = editor_.aplica(tecla);
      ASSERT_NO_FATAL_FAILURE(escreve(passo.custo, oQue));
      if (fim == editor::Editor::Fim::linha) {
        ASSERT_EQ(editor_.pronta(), antes + "\n") << oQue;
        ASSERT_NO_FATAL_FAILURE(confereOFim(antes, oQue));
        novaLinha();
        continue;
      }
      ASSERT_NO_FATAL_FAILURE(confere(oQue));
    }
  }

 private:
  static editor::Aparencia aparencia() {
    editor::Aparencia a;
    a.utf8 = true;
    return a;
  }

  std::size_t colunas() const {
    return static_cast<std::size_t>(tela_.colunas());
  }

  void novaLinha() {
    tela_.escreve(kPrompt);
    editor_.comeca(kPrompt, colunas(), static_cast<std::size_t>(altura_));
    tela_.escreve(editor_.tiraEco());
  }

  // What the key wrote, within what its kind may write.
  void escreve(Custo custo, const std::string& contexto) {
    const std::string eco = editor_.tiraEco();
    const int empurradas = tela_.empurradas();
    tela_.escreve(eco);
    if (custo == Custo::linha) return;
    // What the screen holds now, and the escapes that put it there.
    std::size_t naTela = 0;
    for (int l = 0; l < altura_; ++l) naTela += tela_.texto(l).size();
    EXPECT_LE(eco.size(), naTela + 12 * static_cast<std::size_t>(altura_) + 16)
        << contexto << ": " << testing::PrintToString(eco);
    if (custo == Custo::janela) {
      EXPECT_EQ(tela_.empurradas(), empurradas)
          << contexto << ": rows scrolled into the scrollback";
    }
  }

  // The line laid out whole, row by row, as a terminal wraps it: ASCII in
  // a cell, the ideographs of these tests in two, and one that does not
  // fit what is left of a row at the start of the next; and the cell of
  // the character at the cursor, or of the next after the end.
  struct Disposta {
    std::vector<std::string> linhas;
    int linhaDoCursor = 0;
    int colunaDoCursor = 0;
  };
  Disposta dispoe(const std::string& texto, std::size_t cursor) const {
    const std::string tudo = kPrompt + texto;
    const std::size_t noCursor = kPrompt.size() + cursor;
    const int largura = tela_.colunas();
    Disposta d;
    d.linhas.emplace_back();
    int linha = 0;
    int coluna = 0;
    for (std::size_t i = 0;;) {
      const bool noFim = i == tudo.size();
      const bool ascii = noFim || static_cast<unsigned char>(tudo[i]) < 0x80;
      const int w = ascii ? 1 : 2;
      if (coluna + w > largura) {
        ++linha;
        coluna = 0;
        d.linhas.emplace_back();
      }
      if (i == noCursor) {
        d.linhaDoCursor = linha;
        d.colunaDoCursor = coluna;
      }
      if (noFim) break;
      const std::size_t n = ascii ? 1 : 3;
      d.linhas.back() += tudo.substr(i, n);
      coluna += w;
      i += n;
    }
    for (std::string& l : d.linhas) l.erase(l.find_last_not_of(' ') + 1);
    if (d.linhas.back().empty() && d.linhaDoCursor < linha) d.linhas.pop_back();
    return d;
  }

  // Every row of the screen is the row of the line the cursor's row makes
  // it, the cursor on the cell of the character at the cursor; a line that
  // fits has all its rows on the screen.
  void confere(const std::string& contexto) const {
    const editor::Linha& linha = editor_.linha();
    const Disposta d = dispoe(linha.texto, linha.cursor);
    const VTermPos c = tela_.cursor();
    ASSERT_EQ(c.col, d.colunaDoCursor) << contexto << "\n" << tela_.retrato();
    const int topo = d.linhaDoCursor - c.row;
    if (static_cast<int>(d.linhas.size()) <= altura_) {
      ASSERT_LE(topo, 0) << contexto << ": the prompt is off the screen\n"
                         << tela_.retrato();
    } else {
      ASSERT_GE(topo, 0) << contexto << "\n" << tela_.retrato();
    }
    for (int l = 0; l < altura_; ++l) {
      const int naLinha = topo + l;
      if (naLinha < 0) continue;
      const std::string esperada =
          naLinha < static_cast<int>(d.linhas.size())
              ? d.linhas[static_cast<std::size_t>(naLinha)]
              : "";
      ASSERT_EQ(tela_.texto(l), esperada)
          << contexto << ": row " << l << " of the screen\n"
          << tela_.retrato();
    }
  }

  // After Enter, the line's last row is right above the cursor, at the
  // start of its row.
  void confereOFim(const std::string& texto, const std::string& contexto) {
    const Disposta d = dispoe(texto, texto.size());
    const VTermPos c = tela_.cursor();
    ASSERT_EQ(c.col, 0) << contexto << "\n" << tela_.retrato();
    ASSERT_GT(c.row, 0) << contexto << "\n" << tela_.retrato();
    ASSERT_EQ(tela_.texto(c.row - 1), d.linhas.back()) << contexto << "\n"
                                                       << tela_.retrato();
    ASSERT_EQ(tela_.texto(c.row), "") << contexto << "\n" << tela_.retrato();
  }

  Emulador tela_;
  int altura_;
  editor::Editor editor_;
};

struct CasoAlto {
  const char* nome;
  std::vector<PassoAlto> passos;
};

struct Tamanho {
  int colunas;
  int altura;
};

class LinhaAlta : public testing::TestWithParam<std::tuple<CasoAlto, Tamanho>> {
};

TEST_P(LinhaAlta, ATelaEUmaJanelaSobreALinha) {
  const CasoAlto& caso = std::get<0>(GetParam());
  const Tamanho tamanho = std::get<1>(GetParam());
  SessaoAlta s(tamanho.colunas, tamanho.altura);
  for (std::size_t i = 0; i < caso.passos.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(
        s.aplica(caso.passos[i], "no passo " + std::to_string(i)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tela, LinhaAlta,
    testing::Combine(
        testing::Values(
            CasoAlto{"inicio_v_fim_apaga_enter",
                     {colagemAlta(), teclas(kInicio), teclas("V"), teclas(kFim),
                      teclas(kApaga), kEnter}},
            // Across the window's top a row at a time, then across its
            // bottom, and Enter from the middle goes down to the end.
            CasoAlto{
                "pelas_bordas_da_janela",
                {colagemAlta(), repete(kEsquerda, 400),
                 repete(kDireita, 130, Custo::desce), teclas("Q"), kEnter}},
            CasoAlto{
                "apaga_e_troca_no_meio",
                {colagemAlta(), teclas(kInicio), repete(kDireita, 45),
                 teclas("\x1b[3~"), teclas(kApaga), teclas("\x14"),
                 teclas("\x17"),
                 teclas("\x1b"
                        "d"),
                 teclas("XYZ"), teclas("\x1b[1;5D"),
                 PassoAlto{"\x12", Custo::janela, 0, false, true}, kEnter}},
            // Killed to a line that fits, its prompt comes back on the
            // screen; given back, it is taller again.
            CasoAlto{
                "fica_curta_e_alta_de_novo",
                {colagemAlta(), repete(kEsquerda, 500), teclas("\x0b"),
                 teclas("X"), teclas("\x19", Custo::linha),
                 repete(kEsquerda, 3), teclas("\x15"), teclas("XV"), kEnter}},
            CasoAlto{"ctrl_l",
                     {colagemAlta(), teclas(kInicio),
                      repete(kDireita, 100, Custo::desce), teclas("\x0c"),
                      teclas("Q"), teclas(kFim, Custo::desce), teclas("\x0c"),
                      teclas(kInicio), teclas("\x0c"), kEnter}},
            CasoAlto{
                "muda_de_largura",
                {colagemAlta(), teclas(kInicio), repete(kDireita, 30),
                 PassoAlto{"", Custo::janela, 30}, teclas("Q"),
                 PassoAlto{"", Custo::janela, 60}, teclas(kFim, Custo::desce),
                 PassoAlto{"", Custo::janela, 200}, teclas(kEsquerda),
                 PassoAlto{"", Custo::janela, 40}, kEnter}},
            CasoAlto{"ideogramas_na_margem",
                     {colagemLarga(), teclas(kInicio), teclas("V"),
                      repete(kDireita, 70, Custo::desce), teclas(kApaga),
                      repete(kEsquerda, 30), teclas("\x0c"),
                      teclas(kFim, Custo::desce), kEnter}},
            // Back from a stop, on a fresh row: the line drawn from there.
            CasoAlto{"retomado",
                     {colagemAlta(), repete(kEsquerda, 300),
                      PassoAlto{"", Custo::linha, 0, true}, teclas("Q"),
                      teclas(kInicio), PassoAlto{"", Custo::linha, 0, true},
                      teclas("Q"), kEnter}},
            CasoAlto{"historico",
                     {colagemAlta(), kEnter, teclas("XV"),
                      teclas("\x1b[A", Custo::linha), teclas(kInicio),
                      teclas("\x1b[B"), teclas("\x1b[A", Custo::linha),
                      teclas("\x1b[D"), kEnter}}),
        testing::Values(Tamanho{40, 8}, Tamanho{23, 5})),
    [](const testing::TestParamInfo<std::tuple<CasoAlto, Tamanho>>& caso) {
      const Tamanho tam = std::get<1>(caso.param);
      return std::string(std::get<0>(caso.param).nome) + "_" +
             std::to_string(tam.colunas) + "x" + std::to_string(tam.altura);
    });

// A line that fits the screen is drawn as it is where the screen's height
// is not known, key for key.
TEST(Tela, LinhaQueCabeComoSemAAltura) {
  const std::vector<std::string> teclas = {kLonga,    kInicio, "V",    kDireita,
                                           kEsquerda, "\x0b",  "\x19", "\x0c",
                                           "\x1b[A",  kFim,    kApaga, "\x17"};
  editor::Aparencia aparencia;
  aparencia.utf8 = true;
  editor::Editor semAltura(console::Edicao(), aparencia);
  editor::Editor comAltura(console::Edicao(), aparencia);
  semAltura.comeca(kPrompt, 20);
  comAltura.comeca(kPrompt, 20, 6);
  EXPECT_EQ(comAltura.tiraEco(), semAltura.tiraEco());
  for (const std::string& t : teclas) {
    const auto* b = reinterpret_cast<const unsigned char*>(t.data());
    std::size_t i = 0;
    while (i < t.size()) {
      console::Tecla tecla;
      i += decodificaVt(b + i, t.size() - i, true, true, tecla);
      semAltura.aplica(tecla);
      comAltura.aplica(tecla);
      ASSERT_EQ(comAltura.tiraEco(), semAltura.tiraEco())
          << testing::PrintToString(t);
    }
  }
  semAltura.redimensiona(30);
  comAltura.conheceAltura(6);
  comAltura.redimensiona(30);
  EXPECT_EQ(comAltura.tiraEco(), semAltura.tiraEco());
}

}  // namespace
