#!/usr/bin/env bash
# The README's scripts/make-sample-media makes the sample's icons, pictures
# and sounds again: run into a directory of its own, it gives the shipped
# files byte for byte, and no other.
set -euo pipefail
source_dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$source_dir/scripts/make-sample-media" "$out" >/dev/null
made=0
for f in "$out"/*; do
    cmp "$f" "$source_dir/sample/$(basename "$f")"
    made=$((made + 1))
done
[ "$made" -eq 7 ] || { echo "made $made files, not the sample's 7" >&2; exit 1; }
