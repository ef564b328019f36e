#!/usr/bin/env bash
# The game's --stage option: a number that is no stage of the track, or --stage beside another
# start, is refused with exit status 2; a stage starts and runs headless.
# Usage: tests/game/stage-option.sh GAME_BINARY
set -uo pipefail
game=${1:?game binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
fail=0
for args in "--stage -1" "--stage 21" "--stage x" "--stage" "--stage 3 --battle-type 1" \
            "--stage 3 --debug" "--stage 3 --level 2" "--stage ''"; do
  eval "\"$game\" --data-dir \"$work\" --frames 1 $args" >/dev/null 2>&1
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "syougi $args: exit $status, not 2"
    fail=1
  fi
done
for stage in 0 20; do
  if ! "$game" --data-dir "$work" --stage "$stage" --frames 5 >/dev/null 2>"$work/log"; then
    echo "syougi --stage $stage did not run"
    cat "$work/log"
    fail=1
  fi
done
exit $fail
