#!/usr/bin/env bash
# The tests too long for every run (whole engine-against-engine games, minutes each), over the
# plain release build: ./scripts/long-tests.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target usi_tests syougi-usi
SYOUGI_BINARY_DIR="$PWD/$build" "$build/usi_tests" --gtest_also_run_disabled_tests \
  --gtest_filter='*.DISABLED_*'
