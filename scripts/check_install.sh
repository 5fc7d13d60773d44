#!/usr/bin/env bash
# Installs a build into a scratch prefix, moves the prefix, and converts a
# GEDCOM file with the moved programs from another directory, ORVALE3 unset:
# they must find the installed LEXICON.OVL from their own location.
#
#   scripts/check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d /tmp/install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
for f in bin/gedimp bin/gedexp bin/edbtool share/orvale3/LEXICON.OVL \
         share/man/man1/gedimp.1 share/man/man1/gedexp.1 share/man/man1/edbtool.1; do
  [[ -f $work/first/$f ]] || fail "not installed: $f"
done
mv "$work/first" "$work/moved"
prefix=$work/moved

# The same conversion by the build's programs with ORVALE3 set is the reference.
mkdir "$work/ref" "$work/user"
cp "$source/data/sample.ged" "$work/ref/family.ged"
cp "$source/data/sample.ged" "$work/user/family.ged"
(cd "$work/ref" && ORVALE3=$build/data "$build/decoder/gedimp" family >imp.log </dev/null) ||
  fail "reference gedimp run"
(cd "$work/ref" && ORVALE3=$build/data SOURCE_DATE_EPOCH=0 "$build/encoder/gedexp" family out \
  >exp.log </dev/null) || fail "reference gedexp run"

cd "$work/user"
env -u ORVALE3 "$prefix/bin/gedimp" family.ged >imp.log </dev/null || fail "gedimp: $(tail -1 imp.log)"
cmp -s FAMILY.EDB "$work/ref/FAMILY.EDB" || fail "the installed dictionary gave another database"
cmp -s imp.log "$work/ref/imp.log" || fail "gedimp's console differs"
env -u ORVALE3 SOURCE_DATE_EPOCH=0 "$prefix/bin/gedexp" family.edb out.ged >exp.log </dev/null ||
  fail "gedexp: $(tail -2 exp.log)"
cmp -s OUT.GED "$work/ref/OUT.GED" || fail "gedexp wrote another GEDCOM file"
env -u ORVALE3 "$prefix/bin/edbtool" dump FAMILY.EDB >dump.txt || fail "edbtool dump"

# The current directory comes before the installed dictionary, and a bad one
# there is refused, not passed over.
printf 'not a dictionary' >LEXICON.OVL
out=$(env -u ORVALE3 "$prefix/bin/gedimp" family </dev/null) && fail "a bad LEXICON.OVL was taken"
[[ $out == *"FATAL -- missing or bad LEXICON.OVL"* ]] || fail "bad dictionary: $out"
rm LEXICON.OVL
# Without the installed one there is none.
rm "$prefix/share/orvale3/LEXICON.OVL"
out=$(env -u ORVALE3 "$prefix/bin/gedimp" family </dev/null) && fail "ran without a dictionary"
[[ $out == *"FATAL -- missing or bad LEXICON.OVL"* ]] || fail "no dictionary: $out"

if command -v man >/dev/null; then
  for page in gedimp gedexp edbtool; do
    MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1" >/dev/null 2>&1 || fail "man -l $page.1"
  done
fi
echo "installed, moved and run: ok"
