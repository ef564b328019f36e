#!/usr/bin/env bash
# The real game window under a virtual X display, clicked with xdotool as a player clicks:
# the upper side places a stone on 5四 and the lower side answers 3六歩 (square codes 0x55
# and 0x87 -> 0x77). The moves must reach the game's move log (CSA, where the record writes a
# stone as TO), as they do when driven headless.
# Usage: tests/xvfb/match-clicks.sh BUILD_DIR. Exits 77 (skipped) without Xvfb or xdotool.
set -euo pipefail
build=${1:?build folder}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb/xdotool"; exit 77; }

work=$(mktemp -d)
display=":$((90 + RANDOM % 400))"
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 800x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The suite runs with the dummy video driver; this window must be a real one on the display.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/syougi" --data-dir "$work" --battle-type 1 --window 640x1136 \
  2>"$work/log" &
game=$!

# Waits up to 30 s for a line of the game's log: the sanitizer build starts slowly.
await() {
  for _ in $(seq 300); do
    grep -q -- "$1" "$work/log" && return 0
    sleep 0.1
  done
  echo "never saw: $1"
  cat "$work/log"
  exit 1
}

window=""
for _ in $(seq 300); do
  window=$(xdotool search --pid "$game" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game window did not appear"; cat "$work/log"; exit 1; }

# Design points (origin bottom left, 640 x 1136) to window points (origin top left).
click() {
  xdotool mousemove --window "$window" "$1" "$((1136 - $2))" click 1
  sleep 0.3
}
await "completedAnimationSequenceNamed(Start)"
sleep 0.5
click 485 1012  # the upper stone supply
click 320 692   # 5四
await "-0054TO"
sleep 0.5
click 452 467   # the lower pawn on 3七
click 452 542   # to 3六
await "+3736FU"

kill "$game"
wait "$game" 2>/dev/null || true
game=""
echo "clicked through a stone placement and a pawn move"
