#!/usr/bin/env bash
# NUMQUILL_TRACE follows a key through the program: the demo on the simulated desktop
# writes what each key did and what it typed when asked, and nothing of it otherwise.
#   trace_test.sh DEMO_PROGRAM
set -euo pipefail
demo="$1"
traced="$(NUMQUILL_TRACE=keys,text "$demo" 2>&1 >/dev/null)"
grep -q '\[keys\] key 100 down: taken$' <<<"$traced" || { echo "no key line:"; echo "$traced" | head; exit 1; }
grep -q '\[keys\] key 100 to the engine of mode 0$' <<<"$traced" || { echo "no pump line"; exit 1; }
grep -q "\[text\] type 'g'$" <<<"$traced" || { echo "no text line"; exit 1; }
! grep -q '\[words\]' <<<"$traced" || { echo "a kind not asked for was traced"; exit 1; }
quiet="$("$demo" 2>&1 >/dev/null)"
! grep -q '\[keys\]\|\[text\]' <<<"$quiet" || { echo "traced without NUMQUILL_TRACE"; exit 1; }
echo "passed"
