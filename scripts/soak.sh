#!/usr/bin/env bash
# The long runs `make test` only samples: the game and the store killed SOAK_KILLS times (default
# 1,000) at random moments of saves and layout drags, each reopen checked against the last
# completed save; then seeded monkey runs of MONKEY_STEPS steps (default 20,000) that quit,
# relaunch and keep playing.
#   scripts/soak.sh BUILD
set -euo pipefail

build=${1:?usage: soak.sh BUILD}
kills=${SOAK_KILLS:-1000}
steps=${MONKEY_STEPS:-20000}
seeds=${MONKEY_SEEDS:-"1 2 3 7"}
export VELMORA_TEST=1

echo "soak: the game killed $kills times during saves and layout drags"
VELMORA_SOAK_KILLS=$kills "$build/app_tests" --gtest_filter='GameCrashLoop.*' --gtest_brief=1
echo "soak: the store killed $kills times during flushes"
VELMORA_SOAK_KILLS=$kills "$build/engine_tests" --gtest_filter='PreferenceStoreCrash.*' \
  --gtest_brief=1
for seed in $seeds; do
  echo "soak: monkey, $steps steps, seed $seed"
  "$build/velmora" --headless --monkey "$steps" --seed "$seed" --log-level error \
    --data-dir "$build/soak-data/monkey-$seed" --fresh-data
done
echo "soak: passed"
