#!/usr/bin/env bash
# Checks that the Windows builds are console programs of the right kind
# that import nothing but Windows' own DLLs, and that the LEIAME.txt of each
# names the zip it ships in.
set -u
exe32=$1 exe64=$2

if [[ ! -f $exe32 || ! -f $exe64 ]]; then
  if [[ -n ${ROMANOS_EXIGE_WINDOWS:-} ]]; then
    echo "FAIL: Windows executables missing: $exe32 $exe64" >&2
    exit 1
  fi
  echo "SKIP: no MinGW-w64 cross compilers, Windows executables not built"
  exit 77
fi

falhas=0
confere() {  # exe, objdump's format name, PE magic, zip's suffix
  local exe=$1 formato=$2 magic=$3 zip=$4 cabecalho dlls leiame
  cabecalho=$(objdump -p "$exe") || { echo "FAIL: objdump cannot read $exe"; falhas=1; return; }
  grep -q "file format $formato\$" <<<"$cabecalho" || { echo "FAIL: $exe is not $formato"; falhas=1; }
  grep -Eq "^Magic[[:space:]]+$magic" <<<"$cabecalho" || { echo "FAIL: $exe magic is not $magic"; falhas=1; }
  grep -Eq "^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)" <<<"$cabecalho" ||
    { echo "FAIL: $exe is not a console program"; falhas=1; }
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$cabecalho" | tr 'A-Z' 'a-z' | sort -u)
  for dll in $dlls; do
    case $dll in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ntdll.dll) ;;
      *) echo "FAIL: $exe needs $dll, which a bare Windows lacks"; falhas=1 ;;
    esac
  done
  leiame=$(dirname "$exe")/LEIAME.txt
  grep -q -- "-$zip\.zip SHA256" "$leiame" || { echo "FAIL: $leiame does not name the $zip zip"; falhas=1; }
  grep -q -- "-win[0-9]*\.zip" <(grep -v -- "-$zip\.zip" "$leiame") &&
    { echo "FAIL: $leiame names another zip"; falhas=1; }
  echo "$exe: $formato, magic $magic, console, imports:" $dlls
  if command -v file >/dev/null; then file "$exe"; fi
}
confere "$exe32" pei-i386 010b win32
confere "$exe64" pei-x86-64 020b win64
exit $falhas
