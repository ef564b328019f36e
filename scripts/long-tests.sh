#!/usr/bin/env bash
# The tests too long for every run (whole engine-against-engine games and whole games against the
# computer in the match screen, minutes each), over the
# plain release build: ./scripts/long-tests.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j4 --target usi_tests syougi-usi
SYOUGI_BINARY_DIR="$PWD/$build" "$build/usi_tests" --gtest_also_run_disabled_tests \
  --gtest_filter='*.DISABLED_*'
# Whole games against the computer at every level in the match screen and on the track,
# headless.
cmake --build "$build" -j4 --target app_tests
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SYOUGI_BINARY_DIR="$PWD/$build" \
  "$build/app_tests" --gtest_also_run_disabled_tests --gtest_filter='ComputerMatch.DISABLED_*:StageGameTest.DISABLED_*'
