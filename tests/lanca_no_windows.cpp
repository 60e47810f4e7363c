// Starts the calculator the ways a Windows program can be started that a
// terminal under wine cannot show by itself: on a console nobody sees
// (as services, scheduled tasks and CI runners are), or with no console at
// all, or with no standard input or no standard output handle. A Windows
// program of its own, run under wine by windows_test.
// Prints the calculator's exit status, in hex, and exits 0; 2 if it could
// not start it, 3 if it did not end in time.
//
//   lanca_no_windows.exe escondido|destacado|sem-entrada|sem-saida EXE ENTRADA
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char* argv[]) {
  if (argc < 4) return 2;
  const std::string modo = argv[1];
  STARTUPINFOA inicio{};
  inicio.cb = sizeof inicio;
  DWORD criacao = 0;
  // Standard input from a file, the rest to this program's own streams.
  SECURITY_ATTRIBUTES herdavel{sizeof herdavel, nullptr, TRUE};
  inicio.hStdInput = CreateFileA(argv[3], GENERIC_READ, FILE_SHARE_READ,
                                 &herdavel, OPEN_EXISTING, 0, nullptr);
  inicio.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  inicio.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  inicio.dwFlags = STARTF_USESTDHANDLES;
  if (modo == "escondido") {
    criacao = CREATE_NO_WINDOW;
  } else if (modo == "destacado") {
    criacao = DETACHED_PROCESS;
  } else if (modo == "sem-entrada") {
    inicio.hStdInput = nullptr;
  } else if (modo == "sem-saida") {
    inicio.hStdOutput = nullptr;
  } else {
    return 2;
  }
  std::string linha = std::string("\"") + argv[2] + "\"";
  PROCESS_INFORMATION processo{};
  if (!CreateProcessA(nullptr, &linha[0], nullptr, nullptr, TRUE, criacao,
                      nullptr, nullptr, &inicio, &processo)) {
    std::printf("CreateProcess failed: %lu\n", GetLastError());
    return 2;
  }
  if (WaitForSingleObject(processo.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(processo.hProcess, 1);
    std::printf("still running\n");
    return 3;
  }
  DWORD status = 0;
  GetExitCodeProcess(processo.hProcess, &status);
  std::printf("\nstatus 0x%08lX\n", status);
  std::fflush(stdout);
  return 0;
}
