#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from the kept corpus. New inputs go to a scratch
# folder (the kept corpus is only read); a crashing input is kept under the findings folder.
set -euo pipefail
fuzzer=$1 seconds=$2 corpus=$3 findings=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$findings/" "$scratch" "$corpus"
