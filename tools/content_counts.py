#!/usr/bin/env python3
"""Every integer of the content at the int maximum, one field at a time: the game must report it
and keep playing. Each field (array items taken as one) is set to 2147483647 in a copy of the
content and the bot plays a short headless run; a run that hangs, crashes or ends without a
level is listed. Usage: tools/content_counts.py KICKABOUT [--frames N] [--jobs J] [--value V]"""
import argparse, concurrent.futures as cf, json, os, re, shutil, subprocess, sys, tempfile, time

ap = argparse.ArgumentParser()
ap.add_argument("bin")
ap.add_argument("--content", default=os.path.join(os.path.dirname(__file__), "..", "content"))
ap.add_argument("--frames", type=int, default=1800)
ap.add_argument("--jobs", type=int, default=6)
ap.add_argument("--value", type=int, default=2147483647)
ap.add_argument("--timeout", type=float, default=60)
ap.add_argument("--only", default="")
args = ap.parse_args()

def int_paths(x, path, out):
    if isinstance(x, bool):
        return
    if isinstance(x, int):
        out.setdefault(re.sub(r"\[\d+\]", "[*]", path), path)
    elif isinstance(x, dict):
        for k, v in x.items():
            int_paths(v, f"{path}.{k}", out)
    elif isinstance(x, list):
        for i, v in enumerate(x):
            int_paths(v, f"{path}[{i}]", out)

def set_path(doc, path, value):
    parts = re.findall(r"\.([^.\[]+)|\[(\d+)\]", path)
    node = doc
    for key, idx in parts[:-1]:
        node = node[key] if key else node[int(idx)]
    key, idx = parts[-1]
    if key:
        node[key] = value
    else:
        node[int(idx)] = value

files = []
for root, _, names in os.walk(args.content):
    for n in sorted(names):
        if n.endswith(".json"):
            files.append(os.path.relpath(os.path.join(root, n), args.content))
cases = []
seen_level = False
for rel in sorted(files):
    # One level template stands for all: they share their fields.
    if rel.startswith("levels" + os.sep):
        if seen_level:
            continue
        seen_level = True
    with open(os.path.join(args.content, rel)) as f:
        doc = json.load(f)
    paths = {}
    int_paths(doc, "", paths)
    for pattern, first in paths.items():
        if args.only and args.only not in rel + first:
            continue
        cases.append((rel, first))

def run(case):
    rel, path = case
    work = tempfile.mkdtemp(prefix="ka-counts-")
    try:
        content = os.path.join(work, "content")
        shutil.copytree(args.content, content)
        with open(os.path.join(content, rel)) as f:
            doc = json.load(f)
        set_path(doc, path, args.value)
        with open(os.path.join(content, rel), "w") as f:
            json.dump(doc, f)
        cmd = [args.bin, "--headless", "--autoplay", "--frames", str(args.frames), "--content", content,
               "--data-dir", os.path.join(work, "data")]
        start = time.time()
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True)
        try:
            out, err = p.communicate(timeout=args.timeout)
            hung = False
        except subprocess.TimeoutExpired:
            hung = True
            t0 = time.time()
            p.terminate()
            try:
                out, err = p.communicate(timeout=5)
                term_s = time.time() - t0
            except subprocess.TimeoutExpired:
                p.kill()
                out, err = p.communicate()
                term_s = None
        secs = time.time() - start
        levels = out.count("level ")
        errors = [l for l in err.splitlines() if l.startswith("error")]
        result = "ok"
        if hung:
            result = "HANG (SIGTERM ended it in %s)" % ("%.2f s" % term_s if term_s is not None else "no time: killed")
        elif p.returncode not in (0,):
            result = f"EXIT {p.returncode}"
        elif levels == 0:
            result = "NO LEVEL ENDED"
        return (rel + path, result, secs, levels, len(errors), errors[:1])
    finally:
        shutil.rmtree(work, ignore_errors=True)

bad = 0
with cf.ThreadPoolExecutor(args.jobs) as ex:
    for name, result, secs, levels, nerr, first in ex.map(run, cases):
        if result != "ok":
            bad += 1
        print(f"{result:40s} {secs:6.1f}s levels={levels:3d} errors={nerr} {name} {first[0][:150] if first else ''}", flush=True)
print(f"content counts: {len(cases)} fields, {bad} not ok")
sys.exit(1 if bad else 0)
