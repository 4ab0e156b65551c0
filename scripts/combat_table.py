#!/usr/bin/env python3
"""Plays every level with the play-test bot over a few seeds and prints a table, one row a level:
level, kind of mission, enemies, wins, mean health lost, mean time, and the clock that decides.

    scripts/combat_table.py [--bin build/velmora] [--seeds 1 2 3] [--difficulty normal] [--jobs 4]

Use a Release or RelWithDebInfo build. The last lines sum up the blocks of ten levels, the timed
levels' spare clock and the sniper levels."""
import argparse
import concurrent.futures
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "content", "levels")
MISSION_CLOCK = {"Mission2": 30, "Mission4": 120}
KIND = {"Mission1": "plain", "Mission2": "vehicle", "Mission3": "sniper", "Mission4": "timed",
        "Mission5": "bomb", "Mission6": "hunt"}
LINE = re.compile(r"autoplay: level (\d+) \((.*)\) (won in|lost after) ([\d.]+) s, (\d+) health left")


def level_info(path):
    mission, countdown, enemies, in_map = "Mission1", None, 0, False
    for line in open(path, encoding="utf-8"):
        if line.strip() == "heights:":
            break  # the height rows after the map hold letters too
        if in_map:
            enemies += line.count("E") + line.count("S")
        elif line.startswith("mission:"):
            mission = line.split(":", 1)[1].strip()
        elif line.startswith("countdown:"):
            countdown = int(line.split(":", 1)[1])
        elif line.startswith("map:"):
            in_map = True
    clocks = [c for c in (MISSION_CLOCK.get(mission), countdown) if c]
    return mission, enemies, (min(clocks) if clocks else None)


def play(args, level, seed, tmp):
    data = os.path.join(tmp, f"d{level}-{seed}")
    cmd = [args.bin, "--headless", "--fresh-data", "--data-dir", data, "--autoplay", str(level),
           "--seed", str(seed), "--difficulty", args.difficulty]
    run = subprocess.run(cmd, capture_output=True, text=True)
    lines = [l for l in run.stdout.splitlines() if l.startswith("autoplay: level")]
    m = LINE.search(lines[-1]) if lines else None
    if not m:
        return level, seed, False, 100, 0.0
    return level, seed, m.group(3) == "won in", 100 - int(m.group(5)), float(m.group(4))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--bin", default=os.path.join(HERE, "..", "build", "velmora"))
    p.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3])
    p.add_argument("--difficulty", default="normal")
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--levels", type=int, nargs="*")
    args = p.parse_args()
    files = sorted(f for f in os.listdir(LEVELS) if f.endswith(".level"))
    info = {int(f[:-6]): level_info(os.path.join(LEVELS, f)) for f in files}
    levels = args.levels or sorted(info)
    results = {}
    with tempfile.TemporaryDirectory() as tmp, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(play, args, n, s, tmp) for n in levels for s in args.seeds]
        for j in jobs:
            n, s, won, lost, secs = j.result()
            results.setdefault(n, []).append((won, lost, secs))
    print(f"difficulty {args.difficulty}, seeds {' '.join(map(str, args.seeds))}")
    print("| level | mission | enemies | wins | health lost | time s | clock s |")
    print("|---|---|---|---|---|---|---|")
    blocks, spare, sniper, wins, runs, fine = {}, [], [], 0, 0, 0
    for n in levels:
        mission, enemies, clock = info[n]
        r = results[n]
        won = sum(1 for x in r if x[0])
        lost = sum(x[1] for x in r) / len(r)
        secs = sum(x[2] for x in r) / len(r)
        wins += won
        runs += len(r)
        fine += won * 3 >= len(r) * 2
        blocks.setdefault((n - 1) // 10, []).append(lost)
        if clock:
            spare += [(clock - x[2]) / clock for x in r if x[0]]
        if mission == "Mission3":
            sniper.append(lost)
        print(f"| {n} | {KIND.get(mission, mission)} | {enemies} | {won}/{len(r)} | {lost:.1f} | "
              f"{secs:.1f} | {clock or '-'} |")
    print(f"wins {wins}/{runs} ({100.0 * wins / runs:.1f}%); levels won in >= 2/3 of seeds: "
          f"{fine}/{len(levels)}")
    for b in sorted(blocks):
        v = blocks[b]
        print(f"levels {b * 10 + 1}-{b * 10 + 10}: mean health lost {sum(v) / len(v):.1f}")
    if spare:
        print(f"timed levels: mean share of the clock to spare {sum(spare) / len(spare):.2f}")
    if sniper:
        print(f"sniper levels: mean health lost {sum(sniper) / len(sniper):.1f}")


if __name__ == "__main__":
    main()
