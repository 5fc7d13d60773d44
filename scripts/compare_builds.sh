#!/usr/bin/env bash
# Compares two builds of the programs byte for byte, for work that must not
# change any output (speed work, clean-ups).
#
#   scripts/compare_builds.sh --make-corpus DIR BUILD
#       fills DIR with GEDCOM files: the fuzz seeds, data/sample.ged, the two
#       Debian example files when installed, three generated files (BUILD's
#       bench_gen) and 60 deterministic mutations of them
#   scripts/compare_builds.sh REF_BUILD NEW_BUILD CORPUS_DIR
#       runs both builds' gedimp (4 option sets), edbtool dump on the
#       databases and gedexp (7 option sets on them, two of them UTF-8) on
#       every *.ged of the corpus and compares exit codes, stdout, stderr and
#       every file written; exit 1 on any difference
#
# COMPARE_DROP_NEW_LINE='1 CHAR ANSEL' drops the first line of that text
# (after any indent) from each GEDCOM file the new gedexp writes before comparing: for a
# change that adds one line and must change nothing else.
#
# COMPARE_WITHOUT_CU=1 leaves out the gedexp runs with /CU: for a change of
# the GEDCOM 5.5.1 output, which must leave every other output as it was.
#
# Keep a build of the commit you start from as REF_BUILD (a worktree of it).
set -u

if [[ ${1:-} == --make-corpus ]]; then
  dir=$2 build=$3 root=$(cd "$(dirname "$0")/.." && pwd)
  mkdir -p "$dir"
  cp "$root"/fuzz/seeds/gedcom/*.ged "$dir"/
  cp "$root/data/sample.ged" "$dir/demo.ged"
  f=/usr/share/doc/libgedcom-perl/examples/royal.ged; [[ -f $f ]] && cp "$f" "$dir/royal.ged"
  f=/usr/share/doc/gramps/example/gedcom/sample.ged; [[ -f $f ]] && cp "$f" "$dir/gramps.ged"
  for s in 1 2 3; do "$build/bench/bench_gen" 300 "$dir/gen$s.ged" "$s" >/dev/null; done
  python3 - "$dir" <<'PY'
import glob, os, random, sys
d = sys.argv[1]
random.seed(42)
sources = sorted(glob.glob(os.path.join(d, '*.ged')))
specials = [b'\r', b'\n', b'\r\n', b'@', b'@@', b'@#', b'@#DJULIAN@', b'@#Z', b'\x00', b'\t',
            b'\x1a', b'\xe2', b'\xe8', b'\xa5', b'\xff', b'\x7f', b' ', b'0', b'9', b'  ', b'\x80',
            b'\xc3', b'1 CONT ', b'1 NOTE ', b'0 TRLR', b'2 ', b'@I1@']
for i in range(60):
    data = bytearray(open(random.choice(sources), 'rb').read())
    for _ in range(random.randint(1, 40)):
        p = random.randrange(len(data) + 1)
        r = random.random()
        if r < 0.5:
            data[p:p] = random.choice(specials)
        elif r < 0.8 and p < len(data):
            del data[p:p + random.randint(1, 5)]
        elif p < len(data):
            data[p] = random.randrange(256)
    open(os.path.join(d, 'mut%02d.ged' % i), 'wb').write(data)
PY
  echo "corpus: $(ls "$dir"/*.ged | wc -l) files in $dir"
  exit 0
fi

ref=$(cd "$1" && pwd) new=$(cd "$2" && pwd) corpus=$(cd "$3" && pwd)
for build in "$ref" "$new"; do
  for program in decoder/gedimp encoder/gedexp tools/edbtool data/LEXICON.OVL; do
    [[ -e $build/$program ]] || { echo "no $build/$program"; exit 2; }
  done
done
work=$(mktemp -d /tmp/compare.XXXXXX)
fail=0 runs=0
imp_opts=("" "/C" "/C /L /M /F /D /Y" "/S")
exp_opts=("" "/FT" "/FP /CI" "/CM /R" "/M1 /D1" "/CU" "/CU /FT /R")
[[ -n ${COMPARE_WITHOUT_CU:-} ]] && exp_opts=("" "/FT" "/FP /CI" "/CM /R" "/M1 /D1")

# run_in DIR BUILD PROGRAM ARGS...: one run with a fixed clock and no keys.
run_in() {
  local dir=$1 build=$2; shift 2
  (cd "$dir" && SOURCE_DATE_EPOCH=1766000000 ORVALE3=$build/data timeout 60 "$@" \
     </dev/null >stdout.txt 2>stderr.txt; echo $? >rc.txt)
}
same_dirs() {
  if ! diff -r -q "$1" "$2" >/dev/null 2>&1; then
    echo "DIFF $3"; diff -r -q "$1" "$2" | head -5
    fail=1
  fi
}

drop_new_line() {
  [[ -n ${COMPARE_DROP_NEW_LINE:-} ]] || return 0
  local f
  for f in "$1"/OUT.GED "$1"/OUT.G[0-9][0-9]; do
    [[ -f $f ]] || continue
    LINE="$COMPARE_DROP_NEW_LINE" python3 -c '
import os, sys
path, line = sys.argv[1], os.environ["LINE"].encode()
lines = open(path, "rb").read().split(b"\r\n")
for i, l in enumerate(lines):
    if l.lstrip(b" ") == line:
        del lines[i]
        break
open(path, "wb").write(b"\r\n".join(lines))
' "$f"
  done
}

for ged in "$corpus"/*.ged; do
  base=$(basename "$ged" .ged | tr a-z A-Z)
  for oi in "${!imp_opts[@]}"; do
    o=${imp_opts[$oi]}
    for side in ref new; do
      build=$ref; [[ $side == new ]] && build=$new
      d=$work/$side/imp; rm -rf "$d"; mkdir -p "$d"; cp "$ged" "$d/$base.GED"
      run_in "$d" "$build" "$build/decoder/gedimp" "$base" $o
    done
    runs=$((runs + 1))
    same_dirs "$work/ref/imp" "$work/new/imp" "gedimp $base $o"
    [[ -f $work/ref/imp/$base.EDB ]] || continue
    for side in ref new; do
      build=$ref; [[ $side == new ]] && build=$new
      (cd "$work/$side/imp" && timeout 60 "$build/tools/edbtool" dump "$base.EDB" >"$work/$side/dump.txt" 2>&1;
       echo $? >>"$work/$side/dump.txt")
    done
    runs=$((runs + 1))
    cmp -s "$work/ref/dump.txt" "$work/new/dump.txt" || { echo "DIFF edbtool dump $base $o"; fail=1; }
    [[ $oi == 0 || $oi == 2 ]] || continue
    for eo in "${exp_opts[@]}"; do
      for side in ref new; do
        build=$ref; [[ $side == new ]] && build=$new
        d=$work/$side/exp; rm -rf "$d"; cp -r "$work/ref/imp" "$d"
        rm -f "$d"/std*.txt "$d/rc.txt" "$d/$base.GED"
        run_in "$d" "$build" "$build/encoder/gedexp" "$base" OUT $eo
      done
      runs=$((runs + 1))
      drop_new_line "$work/new/exp"
      same_dirs "$work/ref/exp" "$work/new/exp" "gedexp $base ($o) $eo"
    done
  done
done
echo "compare: $runs runs, $([[ $fail == 0 ]] && echo 'all identical' || echo 'DIFFERENCES')"
rm -rf "$work"
exit $fail
