#!/bin/sh
# Batch runs measured whole, as a script runs them: screens a second with --keys --every over
# 10,000 and 100,000 one-degree turns (each waits on six screens: the prompt under the sky, the
# menu's answer key by key, the turn's), to /dev/null and through a pipe; and, with --memory,
# the peak resident memory of --keys on inputs of any size. Each time is the best of three runs.
#
# Usage: bench/batch_speed.sh [--memory] [PROGRAM]   (PROGRAM: build/noctilumen)
set -eu

memory=no
if [ "${1-}" = --memory ]; then
  memory=yes
  shift
fi
program=${1:-build/noctilumen}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The keys of N turns of one degree clockwise, after the title and the introduction.
turns() {
  printf 'xy'
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "z12\r1\r" }'
}

# The least of three elapsed times of `sh -c SCRIPT`, in seconds.
best_of_three() {
  best=
  for _ in 1 2 3; do
    /usr/bin/time -f %e -o "$scratch/time" sh -c "$1" || true
    t=$(cat "$scratch/time" | tail -n 1)
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

printf '%-44s %10s %8s %14s\n' "run" "screens" "seconds" "screens/s"
for n in 10000 100000; do
  turns "$n" >"$scratch/keys"
  screens=$("$program" --keys "$scratch/keys" --every | tr -cd '\f' | wc -c) || true
  for sink in "> /dev/null" "| cat > /dev/null"; do
    seconds=$(best_of_three "'$program' --keys '$scratch/keys' --every $sink")
    printf '%-44s %10d %8.3f %14.0f\n' "$n turns, --every $sink" "$screens" "$seconds" \
      "$(awk -v s="$screens" -v t="$seconds" 'BEGIN { print (t > 0 ? s / t : 0) }')"
  done
  seconds=$(best_of_three "'$program' --keys '$scratch/keys' > /dev/null")
  printf '%-44s %10s %8.3f\n' "$n turns, the last screen only" "-" "$seconds"
done

[ "$memory" = yes ] || exit 0

# Peak resident memory in kilobytes of `sh -c SCRIPT` and everything it waited for.
peak() {
  /usr/bin/time -f %M -o "$scratch/peak" sh -c "$1" >/dev/null 2>&1 || true
  tail -n 1 "$scratch/peak"
}

echo
printf '%-52s %10s\n' "input" "peak KB"
printf '%-52s %10s\n' "no keys at all" "$(peak "'$program' --keys /dev/null")"
printf '%-52s %10s\n' "/dev/zero for 10 s" "$(peak "timeout 10 '$program' --keys /dev/zero")"
printf '%-52s %10s\n' "/dev/zero for 10 s, --every to /dev/null" \
  "$(peak "timeout 10 '$program' --keys /dev/zero --every >/dev/null")"
printf '%-52s %10s\n' "1 GB of random bytes from a pipe (ends at a Ctrl+C)" \
  "$(peak "head -c 1G /dev/urandom | '$program' --keys -")"
printf '%-52s %10s\n' "1 GB of random bytes but byte 3 from a pipe" \
  "$(peak "head -c 1G /dev/urandom | tr -d '\\003' | '$program' --keys -")"
turns 10000000 >"$scratch/keys"
printf '%-52s %10s\n' "10 million turns" "$(peak "'$program' --keys '$scratch/keys'")"
