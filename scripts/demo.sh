#!/usr/bin/env bash
# The demo: builds the programs (cmake, into build/), converts the shipped
# sample data/sample.ged to a database with gedimp, shows a short summary of
# what the database holds, and writes it back as GEDCOM with gedexp. The
# conversions run in a scratch directory (mktemp -d); the repository is left
# as it was (build/ is ignored by git).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build="$repo/build"
jobs=$(nproc 2>/dev/null || echo 2)

echo "=== Building into build/"
cmake -S "$repo" -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target gedimp gedexp edbtool lexicon >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/orvale-demo.XXXXXX")
cp "$repo/data/sample.ged" "$work/SAMPLE.GED"
# Both programs find the token dictionary LEXICON.OVL in the directory ORVALE3 names.
export ORVALE3="$build/data"

echo
echo "=== gedimp SAMPLE /C      (GEDCOM -> database SAMPLE.EDB, listing SAMPLE.CRF)"
(cd "$work" && "$build/decoder/gedimp" SAMPLE /C) >"$work/gedimp.log"
echo "Messages about the input (GEDCOM line number: message):"
grep -E ': (Msg|FATAL)' "$work/gedimp.log" | sed 's/^/  /' || echo "  none"

echo
echo "=== What the database holds (edbtool dump, in short)"
"$build/tools/edbtool" dump "$work/SAMPLE.EDB" >"$work/SAMPLE.dump"
awk '
  /^  (subjects|marriages|footnotes) [0-9]+$/ { printf "  %s %s\n", $1, $2 }
' "$work/SAMPLE.dump"
echo "  The first individuals, with birth (or christening) and death (or burial):"
awk '
  function event(line,   d, p) {
    sub(/^  slot [0-9] [A-Z]+ \([0-9]+\): /, "", line)
    d = line; sub(/, sure.*/, "", d)
    p = ""
    if (match(line, /place [0-9]+ "[^"]*"/)) {
      p = substr(line, RSTART, RLENGTH); sub(/^place [0-9]+ "/, "", p); sub(/"$/, "", p)
    }
    return d (p != "" ? ", " p : "")
  }
  function flush() {
    if (n != "" && shown < 10) {
      printf "  %3s  %-26s  * %-40s  + %s\n", n, name, born, died; shown++
    } else if (n != "") more++
    n = ""
  }
  /^[A-Z]/ { flush() }
  /^Subject [0-9]+$/ { n = $2; name = ""; born = ""; died = "" }
  n != "" && /^  name / { sub(/^  name /, ""); sub(/ \(surname form [0-9]+\)$/, ""); name = $0 }
  n != "" && /^  slot [0-9] (BIRT|CHR) / && born == "" { born = event($0) }
  n != "" && /^  slot [0-9] (DEAT|BURI) / && died == "" { died = event($0) }
  END { flush(); if (more) printf "  ... and %d more\n", more }
' "$work/SAMPLE.dump"

echo
echo "=== gedexp SAMPLE BACK   (database -> GEDCOM BACK.GED)"
(cd "$work" && "$build/encoder/gedexp" SAMPLE BACK) >"$work/gedexp.log"
echo "One record of BACK.GED:"
sed -n '/^0 @R9@ INDI/,/^0 /p' "$work/BACK.GED" | sed '$d' | tr -d '\r' | sed 's/^/  /'

echo
echo "=== The files are in $work"
(cd "$work" && ls -l | sed 's/^/  /')
echo "  SAMPLE.GED  the input; SAMPLE.EDB the database, SA*.TXT/SRC its note and source texts,"
echo "  SAMPLE.CRF  the cross reference listing, BACK.GED the GEDCOM written back,"
echo "  *.log       the programs' console, SAMPLE.dump the whole database (edbtool dump)."
echo "  Remove them with: rm -r $work"
