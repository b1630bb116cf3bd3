#!/bin/sh
# run_fuzzer.sh FUZZER SEEDS SECONDS: runs FUZZER for SECONDS from the seeds,
# writing what it finds into a scratch corpus so the seeds stay as committed.
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
exec_status=0
"$1" -max_total_time="$3" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
     -artifact_prefix="$scratch/" "$scratch" "$2" || exec_status=$?
if [ "$exec_status" -ne 0 ]; then
  for f in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
    [ -e "$f" ] && { echo "failing input $f:"; od -c "$f" | head -40; }
  done
fi
exit "$exec_status"
