// Bracketed paste, as VT terminals (and the page's xterm.js) do it: once
// asked, the terminal sends each paste between two markers, so that pasted
// text is never taken for typed keys. These strings live here alone; the
// page is told them by the program as it starts.
#ifndef ROMANOS_LINHA_COLAGEM_VT_H
#define ROMANOS_LINHA_COLAGEM_VT_H

namespace colagemVt {

constexpr char kLigada[] = "\x1b[?2004h";
constexpr char kDesligada[] = "\x1b[?2004l";
constexpr char kInicio[] = "\x1b[200~";
constexpr char kFim[] = "\x1b[201~";

}  // namespace colagemVt

#endif
