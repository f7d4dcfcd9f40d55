#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# mkareas on the command line: what it refuses, with which status and message, and that a refused
# run leaves an existing file as it was.
#   tests/tools/mkareas_test.sh MKAREAS
set -uo pipefail
mkareas=${1:?usage: mkareas_test.sh MKAREAS}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# expect STATUS MESSAGE-PATTERN ARGS...: mkareas ARGS ends with STATUS and its standard error's
# first line matches the extended regular expression MESSAGE-PATTERN ('' for no output at all).
expect() {
  local want_status=$1 pattern=$2 status first
  shift 2
  "$mkareas" "$@" >/dev/null 2>stderr
  status=$?
  first=$(head -n 1 stderr)
  if [[ $status != "$want_status" ]] ||
    { [[ -z $pattern ]] && [[ -s stderr ]]; } ||
    { [[ -n $pattern ]] && ! grep -Eq "$pattern" <<<"$first"; }; then
    echo "FAIL: mkareas $*: status $status (want $want_status), first line '$first'" \
      "(want '${pattern:-nothing}')"
    failures=$((failures + 1))
  fi
}

printf 'the board\n' >VIVUDUZ.DAT
ln -s VIVUDUZ.DAT link.dat
expect 1 '^mkareas: VIVUDUZ\.DAT already exists; --force replaces it$' VIVUDUZ.DAT
expect 1 '^mkareas: link\.dat already exists; --force replaces it$' link.dat
[[ $(cat VIVUDUZ.DAT) == "the board" ]] || { echo "FAIL: a refused run changed the file"; failures=$((failures + 1)); }
expect 2 "^mkareas: unknown option '--frobnicate'$" --frobnicate new.dat
expect 2 "^mkareas: the seed is a whole number from 0 to 4294967295, not 'x1'$" --seed x1 new.dat
expect 2 "^mkareas: the seed is a whole number from 0 to 4294967295, not '4294967296'$" \
  --seed 4294967296 new.dat
expect 2 "^mkareas: the count is a whole number from 0 to 32767, not '40000'$" --count 40000 new.dat
expect 2 "^mkareas: the count is a whole number from 0 to 32767, not '-1'$" --count -1 new.dat
expect 2 '^mkareas: --count needs a number after it$' new.dat --count
[[ -e new.dat ]] && { echo "FAIL: a refused run made new.dat"; failures=$((failures + 1)); }
expect 0 '' --count 3 new.dat
[[ $(stat -c %s new.dat) == 768 ]] || { echo "FAIL: new.dat is not 3 records"; failures=$((failures + 1)); }
expect 0 '' --force --count 2 VIVUDUZ.DAT
[[ $(stat -c %s VIVUDUZ.DAT) == 512 ]] || { echo "FAIL: --force did not replace the file"; failures=$((failures + 1)); }
[[ -L link.dat ]] || { echo "FAIL: the link is gone"; failures=$((failures + 1)); }

((failures == 0)) && echo "every case passed"
exit $((failures != 0))
