// Drives a private tmux server through its own command line.
#include "tmux.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <sstream>

namespace {

// A word for the shell, quoted whatever it holds.
std::string entreAspas(const std::string& palavra) {
  // Each single quote closes the quoted run, adds an escaped quote and reopens it, so the shell
  // reads the word literally: it's becomes 'it'\''s'.
  std::string r = "'";
  for (const char c : palavra) {
    if (c == '\'') {
      r += "'\\''";
    } else {
      r += c;
    }
  }
  return r + "'";
}

// The env command that runs argumentos with ambiente: NAME=value added,
// a NAME alone taken away.
std::vector<std::string> comAmbiente(
    const std::vector<std::string>& ambiente,
    const std::vector<std::string>& argumentos) {
  // env takes its options only before the first NAME=value: the names
  // to take away go first, whatever order ambiente has them in.
  std::vector<std::string> comando = {"env"};
  // First pass: each entry without '=' becomes "-u NAME". For {"TMUX", "LC_ALL=C.UTF-8"} and
  // {"prog"} the result is env -u TMUX LC_ALL=C.UTF-8 prog.
  for (const std::string& var : ambiente) {
    if (var.find('=') == std::string::npos) {
      comando.push_back("-u");
      comando.push_back(var);
    }
  }
  // Second pass: the assignments, which must come after every -u option.
  for (const std::string& var : ambiente) {
    if (var.find('=') != std::string::npos) comando.push_back(var);
  }
  comando.insert(comando.end(), argumentos.begin(), argumentos.end());
  return comando;
}

// A name no other test's server has, in this process or another.
std::string nomeDoServidor() {
  // The pid keeps processes apart and the counter keeps servers apart within one process. The
  // post-increment makes the first name end in -0.
  static std::atomic<int> servidores{0};
  return "romanos-" + std::to_string(getpid()) + "-" +
         std::to_string(servidores++);
}

// Reads until feito() holds or the deadline passes; false at the deadline.
template <typename Condicao>
bool aguardaAte(Condicao feito) {
  // The condition is checked before the deadline on each turn, so one that already holds succeeds
  // at once. Between tries the loop sleeps 20 ms.
  const long limite = agoraMs() + prazo(kPrazoMs);
  for (;;) {
    if (feito()) return true;
    if (agoraMs() > limite) return false;
    usleep(20000);
  }
}

}  // namespace

bool operator==(const Cursor& a, const Cursor& b) {
  return a.x == b.x && a.y == b.y;
}

std::ostream& operator<<(std::ostream& os, const Cursor& c) {
  return os << "(" << c.x << ", " << c.y << ")";
}

bool Tmux::instalado() {
  // Runs tmux -V once per process; later calls reuse the cached answer.
  static const bool instalado = [] {
    const Execucao e = executa({"tmux", "-V"}, "");
    return e.terminou && e.status == 0;
  }();
  return instalado;
}

Tmux::Tmux(const std::vector<std::string>& argumentos,
           const std::vector<std::string>& ambiente, int colunas, int linhas,
           bool comoTarefa)
    : servidor_(nomeDoServidor()), alvo_("=romanos:") {
  // As a task, bash gets the prompt "$ " that the constructor waits for, and a history file of
  // /dev/null; argumentos are typed into it below rather than run directly.
  std::vector<std::string> comando =
      comoTarefa
          ? comAmbiente(ambiente, {"PS1=$ ", "HISTFILE=/dev/null", "bash",
                                   "--norc", "--noprofile", "-i"})
          : comAmbiente(ambiente, argumentos);
  // The option first, in the same command list, so that a program that
  // ends at once still leaves its window.
  std::vector<std::string> inicio = {"set-option",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "new-session",
                                     "-d",
                                     "-s",
                                     "romanos",
                                     "-x",
                                     std::to_string(colunas),
                                     "-y",
                                     std::to_string(linhas)};
  // The command run in the window follows new-session's own options.
  inicio.insert(inicio.end(), comando.begin(), comando.end());
  inicio_ = tmux(inicio);
  if (!iniciado()) return;
  // Kept for the destructor, which removes the socket file.
  soquete_ = formato("#{socket_path}");
  if (!comoTarefa) return;
  // If the prompt never shows, the status is forced to -1 so that iniciado() fails and reports the
  // screen.
  if (!espera("$")) {
    inicio_.status = -1;
    inicio_.erros = "bash showed no prompt:\n" + retrato();
    return;
  }
  std::string linha;
  // The quoted words are joined by single spaces; "\r" below acts as Enter.
  for (const std::string& a : argumentos) {
    linha += (linha.empty() ? "" : " ") + entreAspas(a);
  }
  digita(linha + "\r");
}

// The server leaves its socket behind.
Tmux::~Tmux() {
  // kill-server goes through the same -L socket. soquete_ stays empty when the start failed, so
  // nothing is unlinked then.
  tmux({"kill-server"});
  if (!soquete_.empty()) unlink(soquete_.c_str());
}

testing::AssertionResult Tmux::iniciado() const {
  if (inicio_.terminou && inicio_.status == 0) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "tmux did not start the window (status " << inicio_.status
         << "): " << inicio_.erros;
}

// -u makes the client treat the terminal as UTF-8, -L selects this test's own socket and -f
// /dev/null skips any user configuration.
Execucao Tmux::tmux(std::vector<std::string> argumentos) const {
  // Not a client of a tmux the tests themselves run in.
  std::vector<std::string> comando = {"env",       "-u",   "TMUX",     "-u",
                                      "TMUX_PANE", "tmux", "-u",       "-L",
                                      servidor_,   "-f",   "/dev/null"};
  comando.insert(comando.end(), argumentos.begin(), argumentos.end());
  return executa(comando, "");
}

std::string Tmux::formato(const std::string& formato) const {
  std::string saida =
      tmux({"display-message", "-p", "-t", alvo_, formato}).saida;
  // display-message -p ends its output with one line end; only that one is dropped.
  if (!saida.empty() && saida.back() == '\n') saida.pop_back();
  return saida;
}

void Tmux::digita(const std::string& texto) {
  // -l sends the text literally instead of as key names, and "--" stops text that begins with '-'
  // from being read as an option.
  tmux({"send-keys", "-t", alvo_, "-l", "--", texto});
}

void Tmux::teclas(const std::vector<std::string>& nomes) {
  std::vector<std::string> comando = {"send-keys", "-t", alvo_, "--"};
  comando.insert(comando.end(), nomes.begin(), nomes.end());
  tmux(comando);
}

std::string Tmux::tela(bool comHistorico) const {
  std::vector<std::string> comando = {"capture-pane", "-p", "-t", alvo_};
  // "-S -" starts the capture at the oldest line of the history.
  if (comHistorico) {
    comando.push_back("-S");
    comando.push_back("-");
  }
  return tmux(comando).saida;
}

Cursor Tmux::cursor() const {
  std::istringstream em(formato("#{cursor_x} #{cursor_y}"));
  Cursor c;
  // On a parse failure the result is {-1, -1}, which never equals a real cursor position, so waits
  // on it keep polling.
  if (!(em >> c.x >> c.y)) return Cursor{};
  return c;
}

std::string Tmux::retrato() const {
  std::ostringstream r;
  std::istringstream linhas(tela());
  std::string linha;
  // Rows below 10 get a leading space so the bars line up.
  for (int y = 0; std::getline(linhas, linha); ++y) {
    r << (y < 10 ? " " : "") << y << "|" << linha << "\n";
  }
  r << "cursor " << cursor() << "\n";
  return r.str();
}

testing::AssertionResult Tmux::espera(const std::string& trecho) const {
  if (aguardaAte([&] { return tela().find(trecho) != std::string::npos; })) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "tmux never showed \"" << trecho << "\" within "
         << prazoDito(kPrazoMs) << ":\n"
         << retrato();
}

testing::AssertionResult Tmux::esperaLinha(int y,
                                           const std::string& texto) const {
  // Returns an empty string when the screen has fewer than y + 1 rows, so such a row matches only
  // an empty texto.
  auto linha = [this, y] {
    std::istringstream linhas(tela());
    std::string l;
    for (int i = 0; i <= y; ++i) {
      if (!std::getline(linhas, l)) return std::string();
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return l;
  };
  if (aguardaAte([&] { return linha() == texto; })) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "tmux never showed \"" << texto << "\" on row " << y << " within "
         << prazoDito(kPrazoMs) << ":\n"
         << retrato();
}

testing::AssertionResult Tmux::esperaCursor(const Cursor& onde) const {
  if (aguardaAte([&] { return cursor() == onde; })) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "the cursor never came to " << onde << " within "
         << prazoDito(kPrazoMs) << ":\n"
         << retrato();
}

testing::AssertionResult Tmux::esperaQue(
    const std::function<bool(const std::string&)>& esta,
    const std::string& oQue) const {
  if (aguardaAte([&] { return esta(tela()); })) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "tmux never showed " << oQue << " within " << prazoDito(kPrazoMs)
         << ":\n"
         << retrato();
}

void Tmux::redimensiona(int colunas, int linhas) {
  tmux({"resize-window", "-t", alvo_, "-x", std::to_string(colunas), "-y",
        std::to_string(linhas)});
}

int Tmux::esperaFim() const {
  std::string estado;
  if (!aguardaAte([&] {
        estado =
            formato("#{pane_dead}|#{pane_dead_status}|#{pane_dead_signal}");
        // The pane reads its end before the server reaps the process.
        return estado.rfind("1|", 0) == 0 && estado != "1||";
      })) {
    return -1;
  }
  // The second bar is searched from index 2, past "1|". For "1|3|" status is "3" and the result is
  // 3; for "1||9" status is empty and the result is 128 + 9 = 137.
  const std::size_t barra = estado.find('|', 2);
  const std::string status = estado.substr(2, barra - 2);
  const std::string sinal = estado.substr(barra + 1);
  if (!status.empty()) return std::atoi(status.c_str());
  return sinal.empty() ? -1 : 128 + std::atoi(sinal.c_str());
}

testing::AssertionResult noPrimeiroNumeral(Tmux& t) {
  // Each step runs only if the one before succeeded, and the first failure is returned with its
  // message.
  testing::AssertionResult r = t.iniciado();
  if (r) r = t.espera("Opcao:");
  if (!r) return r;
  // "\r" is sent as Enter after choosing option 1.
  t.digita("1\r");
  return t.espera("sculo):");
}
