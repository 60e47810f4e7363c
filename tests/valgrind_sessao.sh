#!/usr/bin/env bash
# A long piped session, every refusal mixed in, under valgrind: no memory
# error and no leak of any kind.
set -u
programa=$1

ciclos=(
  "1 XIV VI q s"                       # a result, a wrong key
  "7 0x3 XII XII s"                    # option out of range, hex option
  "abc 010 4 X A s"                    # not a number, octal 8, division by 0
  "1 Xi 1 X Mm 2 X X s"                # lower case in each numeral, zero
  "3 MMMM MMMM S"                      # result too large
  "2 I X s"                            # negative
  "1 MMMMMMMMMMMMMMMMMMMM 1 I MMMMMMMMMMMMMMMMMMMMMMMM 4294967297 1 ABC I s"
)
{
  for ((i = 0; i < 3000; i++)); do echo "${ciclos[i % ${#ciclos[@]}]}"; done
  echo "4 MMM III n"
} >"${TMPDIR:-/tmp}/romanos-valgrind.$$"
entrada="${TMPDIR:-/tmp}/romanos-valgrind.$$"
trap 'rm -f "$entrada"' EXIT

saida=$(setsid -w valgrind --quiet --error-exitcode=1 --leak-check=full \
  --show-leak-kinds=all --errors-for-leak-kinds=all "$programa" <"$entrada")
status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL: valgrind reported errors (status $status)"
  exit 1
fi
if [[ $saida != *$'\n Fim ' ]]; then
  echo "FAIL: the session did not reach its end"
  exit 1
fi
echo "valgrind: 3001 cycles, no error, no leak"
