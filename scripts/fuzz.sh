#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz, replays
# the kept crash inputs of fuzz/regressions/<target>/, then runs every target
# for a bounded time on seed corpora made from the test fixtures,
# data/sample.ged and the real-world GEDCOM files of this machine.
#
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]
#   SECONDS_PER_TARGET  default 60
#   TARGET              e.g. gedimp_fuzz; default every target
#
# Fails on any crash, leak, hang (10 s per input), out-of-memory or
# sanitizer report; the input that caused it is left in
# build-fuzz/artifacts/. The corpora grow in build-fuzz/corpus/ from run to
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
build="$root/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)

# clang with the libFuzzer runtime; a fresh machine gets them from apt.
fuzzer_links() {
  command -v clang++ >/dev/null || return 1
  local probe
  probe=$(mktemp /tmp/ofp.XXXXXX)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ - -fsanitize=fuzzer,address,undefined -o "$probe" 2>/dev/null
  local ok=$?
  rm -f "$probe"
  return $ok
}
if ! fuzzer_links; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq clang >/dev/null
    major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
    apt-get install -y -qq "libclang-rt-$major-dev" >/dev/null || true
  fi
  if ! fuzzer_links; then
    echo "fuzz.sh: clang++ with the libFuzzer runtime is needed (apt-get install clang libclang-rt-<version>-dev)" >&2
    exit 1
  fi
fi

echo "=== build-fuzz: configure and build (clang, libFuzzer, ASan, UBSan)"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# ---------------------------------------------------------------- seeds
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
scratch=$(mktemp -d /tmp/ofs.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

gedcoms=(data/sample.ged fuzz/seeds/gedcom/*.ged)
for f in /usr/share/doc/libgedcom-perl/examples/royal.ged \
         /usr/share/doc/gramps/example/gedcom/sample.ged; do
  [ -f "$f" ] && gedcoms+=("$f")
done

# Writes one seed file: the given prefix bytes (printf format), then a file.
seed() {  # seed DIR NAME PREFIX FILE
  mkdir -p "$1"
  { printf "$3"; cat "$4"; } >"$1/$2"
}

n=0
for g in "${gedcoms[@]}"; do
  n=$((n + 1))
  seed "$seeds/reader_fuzz" "g$n" "" "$g"
  seed "$seeds/gedimp_fuzz" "g$n" '\0\0' "$g"
  seed "$seeds/gedimp_fuzz" "g${n}c" '\x01\0' "$g"   # with the cross reference listing
  seed "$seeds/gedimp_fuzz" "g${n}s" '\0\x20' "$g"   # --summary
  # On a small disk: 2 KB (the database or the text files meet a full disk)
  # and 16 KB (room for most).
  seed "$seeds/gedimp_fuzz" "g${n}d" '\0\xa0\x0e' "$g"
  seed "$seeds/gedimp_fuzz" "g${n}D" '\x01\x80\x3f' "$g"
  # The database gedimp makes of it is a seed of the encoder.
  rm -rf "$scratch/db" && mkdir -p "$scratch/db"
  cp "$g" "$scratch/db/SEED.GED"
  (cd "$scratch/db" && ORVALE3="$build/data" "$build/decoder/gedimp" SEED /M </dev/null >/dev/null 2>&1) || true
  if [ -f "$scratch/db/SEED.EDB" ]; then
    seed "$seeds/gedexp_fuzz" "d$n" '\0\0' "$scratch/db/SEED.EDB"
    seed "$seeds/gedexp_fuzz" "d${n}e" '\x14\x01' "$scratch/db/SEED.EDB"  # /CI /R, expanded memory
    seed "$seeds/gedexp_fuzz" "d${n}u" '\x0c\0' "$scratch/db/SEED.EDB"  # /CU
    seed "$seeds/gedexp_fuzz" "d${n}U" '\x0d\x80\x05' "$scratch/db/SEED.EDB"  # /CU /FP, small disk
    # On a small disk (fuzz/disk_env.h): volumes of 512 bytes on new
    # diskettes; 2 KB and a key that changes nothing; no key at all.
    seed "$seeds/gedexp_fuzz" "d${n}v" '\0\x80\x05' "$scratch/db/SEED.EDB"
    seed "$seeds/gedexp_fuzz" "d${n}w" '\x10\x80\x8e' "$scratch/db/SEED.EDB"
    seed "$seeds/gedexp_fuzz" "d${n}k" '\0\x80\xcd' "$scratch/db/SEED.EDB"
    # The interrupt key at the 4th console text; at the 16th on that small disk.
    seed "$seeds/gedexp_fuzz" "d${n}i" '\0\x40' "$scratch/db/SEED.EDB"
    seed "$seeds/gedexp_fuzz" "d${n}j" '\0\xe0\x05' "$scratch/db/SEED.EDB"
  fi
done

# The files beside a database: SUBDATA.HDR, memorandum, texts.
"$build/tools/edbtool" subdata "$scratch/SUBDATA.HDR" --name "Ann Clerk" --addr "1 Main St" \
  --addr "Salem" --phone 555-0142 --stake Salem --stake-number 42 >/dev/null
sep=$'\n~~FILE~~\n'
{
  printf '\x18'  # /MMEMO.TXT /DAA7
  cat "$scratch/SUBDATA.HDR"
  printf '%s' "${sep}Family papers kept since 1890${sep}"
  printf '%s' "A note of the first individual"$'\n'"with a second line"$'\n\n'".a dot line"$'\n'"next paragraph"
  printf '%s' "${sep}A source text"$'\n'"${sep}The text of a title record"$'\n'
} >"$seeds/gedexp_files_fuzz.seed"
mkdir -p "$seeds/gedexp_files_fuzz" && mv "$seeds/gedexp_files_fuzz.seed" "$seeds/gedexp_files_fuzz/s1"

mkdir -p "$seeds/lexicon_fuzz"
cp "$build/data/LEXICON.OVL" "$seeds/lexicon_fuzz/default"
printf 'NULL\nAND\nTHE\nTHE\n' >"$scratch/words.txt"
"$build/tools/edbtool" lexicon "$scratch/words.txt" "$seeds/lexicon_fuzz/small" >/dev/null

# One value per line; the first byte of a coder seed is its selector.
values() {  # values TARGET FILE
  mkdir -p "$seeds/$1"
  local i=0 line
  while IFS= read -r line; do
    i=$((i + 1))
    printf '\0%s' "$line" >"$seeds/$1/v$i"
    printf '\x81%s' "$line" >"$seeds/$1/w$i"  # initial caps, end of input / expanded memory
  done <"$2"
}
values date_fuzz fuzz/seeds/dates.txt
values place_fuzz fuzz/seeds/places.txt
values name_fuzz fuzz/seeds/names.txt

# ---------------------------------------------------------------- runs
# Longer inputs find little more and run far slower.
max_len() {
  case $1 in
    gedexp_fuzz) echo 16384 ;;
    gedimp_fuzz | reader_fuzz | gedexp_files_fuzz | lexicon_fuzz) echo 8192 ;;
    *) echo 512 ;;
  esac
}
dict() {
  case $1 in
    gedimp_fuzz | reader_fuzz) echo "-dict=$root/fuzz/gedcom.dict" ;;
    date_fuzz) echo "-dict=$root/fuzz/date.dict" ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts="$build/artifacts"
logs="$build/logs"
mkdir -p "$artifacts" "$logs"
failed=()
summary=()
for t in "${targets[@]}"; do
  bin="$build/fuzz/$t"
  [ -x "$bin" ] || { echo "fuzz.sh: no target $t" >&2; exit 1; }
  # The kept crash inputs first: each must run clean.
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    echo "=== $t: regressions"
    if ! "$bin" -timeout=10 -artifact_prefix="$artifacts/$t-" "$root"/fuzz/regressions/"$t"/* \
        >"$logs/$t.regressions.log" 2>&1; then
      tail -40 "$logs/$t.regressions.log"
      failed+=("$t (regression)")
      continue
    fi
  fi
  echo "=== $t: fuzzing for ${seconds}s"
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$seeds/$t"
  start=$(date +%s)
  status=0
  # shellcheck disable=SC2046
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$t")" \
    $(dict "$t") -print_final_stats=1 -artifact_prefix="$artifacts/$t-" \
    "$corpus" "$seeds/$t" >"$logs/$t.log" 2>&1 || status=$?
  took=$(($(date +%s) - start))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$logs/$t.log" | tail -1)
  if [ "$status" -ne 0 ]; then
    grep -E -A30 'ERROR|WARNING: libFuzzer|runtime error|deadly|Timeout' "$logs/$t.log" | head -60
    ls -1 "$artifacts"/"$t"-* 2>/dev/null || true
    failed+=("$t")
    summary+=("$(printf '%-20s %4ss %10s runs  %-9s FAILED (exit %s, log %s)' \
      "$t" "$took" "${runs:-?}" "$cov" "$status" "$logs/$t.log")")
  else
    summary+=("$(printf '%-20s %4ss %10s runs  %-9s ok' "$t" "$took" "${runs:-?}" "$cov")")
  fi
done

echo "=== fuzzing summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "=== fuzzing FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "=== fuzzing passed"
