#!/usr/bin/env python3
"""Renders the review pictures listed in content/shots.json headless and lays each size out on one
contact sheet: build/shots/<W>x<H>/<scene>.png and build/shots/sheet-<W>x<H>.png."""
import argparse
import concurrent.futures
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

FIELDS = ("start", "goal", "fail")


def fail(where, what):
    sys.exit(f"shots.json: {where}: {what}")


def load_scenes(path):
    try:
        with open(path) as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit(f"shots.json: cannot be read: {e}")
    sizes = doc.get("sizes")
    if not isinstance(sizes, list) or not sizes:
        fail("sizes", "a list of [width, height]")
    for i, s in enumerate(sizes):
        if not (isinstance(s, list) and len(s) == 2 and all(isinstance(v, int) and 64 <= v <= 8192 for v in s)):
            fail(f"sizes[{i}]", "[width, height], each from 64 to 8192")
    scenes = doc.get("scenes")
    if not isinstance(scenes, list) or not scenes:
        fail("scenes", "a list of scenes")
    names = set()
    for i, s in enumerate(scenes):
        if not isinstance(s, dict):
            fail(f"scenes[{i}]", "an object")
        name = s.get("name")
        if not isinstance(name, str) or not name or not all(c.isalnum() or c in "-_" for c in name):
            fail(f"scenes[{i}].name", "letters, digits, '-' and '_'")
        if name in names:
            fail(f"scenes[{i}].name", f"'{name}' is used twice")
        names.add(name)
        if not isinstance(s.get("level"), int) or s["level"] < 0:
            fail(f"scenes[{i}].level", "a level index from 0")
        shot = s.get("shot")
        if not isinstance(shot, str) or not (shot in FIELDS or shot.startswith("_")):
            fail(f"scenes[{i}].shot", "start, goal, fail or a panel field")
    columns = doc.get("sheetColumns", 6)
    if not isinstance(columns, int) or columns < 1:
        fail("sheetColumns", "a whole number from 1")
    return sizes, scenes, columns


def render(game, scene, size, out_dir):
    with tempfile.TemporaryDirectory() as tmp:
        cmd = [game, "--headless", "--autoplay", "--level", str(scene["level"]), "--size", f"{size[0]}x{size[1]}",
               "--data-dir", os.path.join(tmp, "data"), "--screenshot", os.path.join(tmp, "png"),
               "--shot", scene["shot"], "--seconds", "120", "--now", "2026-12-25T10:00:00Z"]
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        found = glob.glob(os.path.join(tmp, "png", "*-shot.png"))
        if not found:
            return f"{scene['name']} at {size[0]}x{size[1]}: no picture"
        shutil.copy(found[0], os.path.join(out_dir, scene["name"] + ".png"))
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--content", default="content")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    sizes, scenes, columns = load_scenes(os.path.join(args.content, "shots.json"))
    game = os.path.join(args.build, "app", "kickabout")
    root = os.path.join(args.build, "shots")
    problems = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = []
        for size in sizes:
            out_dir = os.path.join(root, f"{size[0]}x{size[1]}")
            shutil.rmtree(out_dir, ignore_errors=True)
            os.makedirs(out_dir)
            jobs += [pool.submit(render, game, s, size, out_dir) for s in scenes]
        problems = [p for p in (j.result() for j in jobs) if p]
    for size in sizes:
        tag = f"{size[0]}x{size[1]}"
        pictures = [os.path.join(root, tag, s["name"] + ".png") for s in scenes]
        pictures = [p for p in pictures if os.path.exists(p)]
        tile_w = 320 if size[0] >= size[1] else 180
        tile_h = tile_w * size[1] // size[0]
        cmd = ["montage"]
        for p in pictures:
            cmd += ["-label", os.path.splitext(os.path.basename(p))[0], p]
        cmd += ["-tile", f"{columns}x", "-geometry", f"{tile_w}x{tile_h}+4+4", "-pointsize", "12",
                "-background", "#202020", "-fill", "#f0f0f0", os.path.join(root, f"sheet-{tag}.png")]
        subprocess.run(cmd, check=True)
        print(f"{root}/sheet-{tag}.png: {len(pictures)} pictures")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
