#!/usr/bin/env python3
"""Plays every level with the autoplay bot on a number of seeds and prints how it went.

One table row per level: pass rate, median and worst time of the passed runs, and the failed
runs by cause (the ball fell into a hole, left the ground, or the level was still not over when
the time ran out, which is the bot being tackled again and again). A summary line follows, with
the median level time of each zone.

    tools/level_report.py [--build build] [--seeds 20] [--jobs 6] [--limit 90]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESULT = re.compile(r"^level (\d+) \((.*)\): (passed|failed) after ([0-9.]+) s$")


def play(binary, content, level, seed, limit):
    with tempfile.TemporaryDirectory(prefix="kickabout-levels-") as data:
        log = os.path.join(data, "run.log")
        cmd = [binary, "--headless", "--level", str(level), "--autoplay", "--levels", "1", "--seed", str(seed),
               "--seconds", str(limit), "--data-dir", data, "--content", content, "--log", log]
        try:
            out = subprocess.run(cmd, capture_output=True, text=True, timeout=limit * 4 + 60).stdout
        except subprocess.TimeoutExpired:
            return {"outcome": "timeout", "time": None}
        for line in out.splitlines():
            m = RESULT.match(line.strip())
            if not m:
                continue
            if m.group(3) == "passed":
                return {"outcome": "passed", "time": float(m.group(4))}
            with open(log, encoding="utf-8", errors="replace") as f:
                hole = any("Hit with a hole" in l for l in f)
            return {"outcome": "hole" if hole else "out", "time": float(m.group(4))}
        return {"outcome": "timeout", "time": None}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--limit", type=float, default=90, help="seconds of game time before a run counts as stuck")
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--only", default="", help="comma-separated level indices to play (default: all)")
    args = ap.parse_args()

    built = os.path.join(args.build, "app", "kickabout")
    if not os.access(built, os.X_OK):
        print(f"level report: no game binary at {built}; build it first (make build)", file=sys.stderr)
        return 2
    # Runs use a copy, so a rebuild meanwhile does not pull the binary from under them.
    keep = tempfile.TemporaryDirectory(prefix="kickabout-levels-bin-")
    binary = os.path.join(keep.name, "kickabout")
    shutil.copy2(built, binary)
    levels = sorted(f for f in os.listdir(os.path.join(args.content, "levels")) if f.endswith(".json"))
    with open(os.path.join(args.content, "levels.json"), encoding="utf-8") as f:
        zones = json.load(f)["levelZonesNumber"]
    zone_of = [z for z, count in enumerate(zones) for _ in range(count)]
    names = []
    for name in levels:
        with open(os.path.join(args.content, "levels", name), encoding="utf-8") as f:
            names.append(json.load(f).get("levelName", name))

    picked = [int(x) for x in args.only.split(",") if x] or list(range(len(levels)))
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {pool.submit(play, binary, args.content, i, seed, args.limit): (i, seed)
                for i in picked for seed in range(1, args.seeds + 1)}
        for done in concurrent.futures.as_completed(jobs):
            runs.setdefault(jobs[done][0], []).append(done.result())

    print(f"{'#':>3} {'level':<24} {'zone':>4} {'pass':>6} {'median s':>9} {'worst s':>8} {'hole':>5} {'out':>5} {'tackle timeout':>15}")
    zone_times = {}
    low = []
    total = passed = 0
    for i in picked:
        r = runs.get(i, [])
        times = [x["time"] for x in r if x["outcome"] == "passed"]
        count = {k: sum(1 for x in r if x["outcome"] == k) for k in ("hole", "out", "timeout")}
        rate = 100.0 * len(times) / len(r) if r else 0.0
        zone = zone_of[i] if i < len(zone_of) else -1
        zone_times.setdefault(zone, []).extend(times)
        total += len(r)
        passed += len(times)
        if rate < 80:
            low.append(i)
        med = f"{statistics.median(times):.1f}" if times else "-"
        worst = f"{max(times):.1f}" if times else "-"
        print(f"{i:>3} {names[i][:24]:<24} {zone + 1:>4} {rate:>5.0f}% {med:>9} {worst:>8} "
              f"{count['hole']:>5} {count['out']:>5} {count['timeout']:>15}")
    medians = [statistics.median(zone_times[z]) if zone_times.get(z) else 0.0 for z in sorted(zone_times)]
    rising = all(a < b for a, b in zip(medians, medians[1:]))
    print(f"summary: {len(levels)} levels, {len(zones)} zones, {passed}/{total} runs passed "
          f"({100.0 * passed / max(1, total):.0f}%), levels under 80%: {len(low)}"
          f"{' ' + str(low) if low else ''}; median time by zone: "
          + ", ".join(f"{m:.1f}" for m in medians) + (" (rising)" if rising else " (not rising)"))
    return 0 if not low and rising else 1


if __name__ == "__main__":
    sys.exit(main())
