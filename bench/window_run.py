#!/usr/bin/env python3
"""The game in a real window: frame times, frames per second and the cores the run keeps busy,
and the CPU an idle window (minimised, or in the background) still uses.

  bench/window_run.py BINARY play [--seconds 20] [--level 30] [--cpus 0,1] [--lp-threads 2]
  bench/window_run.py BINARY idle [--how minimise|unfocus] [--seconds 30]

DISPLAY must name a display (an Xvfb with a window manager for `idle`). Prints one JSON line.
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick  # utime, stime (this process's threads)


def window_of(pid, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "Kickabout"],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.5)
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("mode", choices=["play", "idle"])
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--level", type=int, default=30)
    ap.add_argument("--cpus")
    ap.add_argument("--lp-threads", type=int)
    ap.add_argument("--how", choices=["minimise", "unfocus"], default="minimise")
    ap.add_argument("--warmup", type=float, default=8)
    ap.add_argument("--extra", default="")
    a = ap.parse_args()

    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if a.lp_threads:
        env["LP_NUM_THREADS"] = str(a.lp_threads)
    data = tempfile.mkdtemp(prefix="ka-window-")
    cmd = [a.binary, "--data-dir", data, "--level", str(a.level), "--autoplay", "--stats"] + a.extra.split()
    if a.mode == "play":
        cmd += ["--seconds", str(a.seconds)]
    if a.cpus:
        cmd = ["taskset", "-c", a.cpus] + cmd
    start = time.time()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    result = {"mode": a.mode, "cpus": a.cpus or "all", "lp_threads": a.lp_threads}
    if a.mode == "idle":
        win = window_of(proc.pid)
        time.sleep(a.warmup)
        if win is None:
            result["error"] = "no window found"
        elif a.how == "minimise":
            subprocess.run(["xdotool", "windowminimize", win])
        else:
            # Another window takes the focus.
            other = subprocess.Popen(["xmessage", "-geometry", "200x100+0+0", "focus"], stderr=subprocess.DEVNULL)
            time.sleep(1)
            ow = subprocess.run(["xdotool", "search", "--pid", str(other.pid)], capture_output=True, text=True).stdout.split()
            if ow:
                subprocess.run(["xdotool", "windowactivate", ow[-1]])
        time.sleep(2)  # settle into the idle loop
        c0, t0 = cpu_seconds(proc.pid), time.time()
        time.sleep(a.seconds)
        c1, t1 = cpu_seconds(proc.pid), time.time()
        result.update(how=a.how, idle_seconds=round(t1 - t0, 1), idle_core_percent=round(100 * (c1 - c0) / (t1 - t0), 2))
        if a.how == "unfocus" and "other" in locals():
            other.kill()
        proc.send_signal(signal.SIGTERM)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    wall = time.time() - start
    result["cores_used"] = round((usage.ru_utime + usage.ru_stime) / wall, 2)
    stats = {}
    for line in out.splitlines():
        if line.startswith("{"):
            stats = json.loads(line)
    if stats and a.mode == "play":
        result["frame_ms"] = stats.get("frame_ms")
        result["play_frames"] = stats.get("play_frames")
        result["loading_frame_ms"] = stats.get("loading_frame_ms")
        result["fps"] = round(stats.get("frames", 0) / a.seconds, 1)
    result["exit"] = proc.returncode
    result["wall_s"] = round(wall, 1)
    print(json.dumps(result))


if __name__ == "__main__":
    sys.exit(main())
