#!/usr/bin/env python3
"""Many processes changing activities on one home at once, then a check of what was stored.

Runs the application (`zentrel`, fed start/stop/pause links), the intents extension (`kickvane`,
one process per change), the home-screen widget's buttons (`tickwell intent stop|pause <id>`) and
the Today widget (`dawnpane`, fed taps) side by side on one fresh home whose minimum activity
duration is None, so that every stretch, however short, is kept and nothing hides a wrong one.
With 4 processes there is one of each kind, with 8 two of each.

Afterwards it prints, per run:
  integrity            PRAGMA integrity_check
  backwards            intervals that end before they start (must be 0)
  double counts        two live intervals of one activity with the same start, or sharing a second
  lost                 intervals deleted (nothing in these runs deletes one) and activities removed
  zero-length          intervals of zero length (kept: the minimum is None)
  peak running         most activities seen running at once (a start pauses the others: 1)
  starts               starts the programs reported done, and activities stored

Minutes long; not part of the tests.

Usage: bench/concurrency.py [--bin DIR] [--ops N] [--seed S] [--procs 4 8]
  --bin    folder holding app/zentrel and extensions/{kickvane,tickwell,dawnpane}
           (default: build/release, else build/test)
  --ops    changes per process (default 300)
"""
import argparse
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

TYPES = ["Work", "Sleep", "Read", "Eat"]


def find_bin(repo, given):
    for folder in ([given] if given else [os.path.join(repo, "build", "release"),
                                          os.path.join(repo, "build", "test")]):
        if folder and os.path.exists(os.path.join(folder, "extensions", "kickvane")):
            return folder
    sys.exit("no build with app/zentrel and the extensions found; pass --bin")


class Run:
    def __init__(self, bindir, home):
        self.bin = bindir
        self.env = dict(os.environ, ZENTREL_HOME=home)
        self.db = None
        self.lock = threading.Lock()
        self.counts = {}

    def count(self, key, n=1):
        with self.lock:
            self.counts[key] = self.counts.get(key, 0) + n

    def program(self, name):
        return os.path.join(self.bin, "app" if name == "zentrel" else "extensions", name)

    def read(self, sql, args=()):
        # A plain reader, as another process would be; a busy file is read again.
        for _ in range(50):
            try:
                c = sqlite3.connect("file:%s?mode=ro" % self.db, uri=True, timeout=5)
                try:
                    return c.execute(sql, args).fetchall()
                finally:
                    c.close()
            except sqlite3.OperationalError:
                time.sleep(0.02)
        return []


def set_up(run):
    script = "tap Continue\ntab 5\ntap Settings\ntap Activities\ntap #10\ntap None\nquit\n"
    subprocess.run([run.program("zentrel")], input=script.encode(), env=run.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    for root, _, files in os.walk(run.env["ZENTREL_HOME"]):
        if "database.sqlite" in files:
            run.db = os.path.join(root, "database.sqlite")
    if not run.db:
        sys.exit("the application made no database")


def kickvane_worker(run, ops, rnd):
    for _ in range(ops):
        verb = rnd.choice(["start", "start", "stop", "pause", "resume"])
        args = [verb] + ([rnd.choice(TYPES)] if verb in ("start", "resume") else [])
        p = subprocess.run([run.program("kickvane")] + args, env=run.env, capture_output=True)
        run.count("kickvane runs")
        if b"busy" in p.stdout or b"busy" in p.stderr:
            run.count("busy")
        if p.returncode != 0:
            run.count("kickvane failures")
        elif verb == "start":
            run.count("starts done")


def tickwell_worker(run, ops, rnd):
    for _ in range(ops):
        open_ids = []
        for _ in range(100):  # a button is there only while something is open
            open_ids = [r[0] for r in run.read("SELECT guid FROM logs WHERE state IN (1, 2) AND "
                                               "is_deleted = 0")]
            if open_ids:
                break
            time.sleep(0.05)
        if not open_ids:
            continue
        verb = rnd.choice(["stop", "pause"])
        p = subprocess.run([run.program("tickwell"), "intent", verb, rnd.choice(open_ids)],
                           env=run.env, capture_output=True)
        run.count("tickwell runs")
        if b"busy" in p.stdout or b"busy" in p.stderr:
            run.count("busy")
        if p.returncode != 0:
            run.count("tickwell failures")


def fed_worker(run, name, ops, rnd, line_for):
    with tempfile.TemporaryFile() as out:
        p = subprocess.Popen([run.program(name)], stdin=subprocess.PIPE, stdout=out,
                             stderr=subprocess.DEVNULL, env=run.env)
        for i in range(ops):
            line, is_start = line_for(rnd)
            p.stdin.write((line + "\n").encode())
            p.stdin.flush()
            run.count(name + " lines")
            if is_start:
                run.count(name + " start lines")
            time.sleep(rnd.uniform(0.005, 0.05))
        p.stdin.write(b"quit\n")
        p.stdin.close()
        p.wait()
        out.seek(0)
        text = out.read().decode(errors="replace")
        run.count(name + " not taken", text.count("did not take") + text.count("nothing to tap"))
        if p.returncode != 0:
            run.count(name + " failures")


def zentrel_line(rnd):
    action = rnd.choice(["start", "start", "stop", "pause"])
    return "open zentrel2://%s/%s" % (action, rnd.choice(TYPES)), action == "start"


def dawnpane_line(rnd):
    verb = rnd.choice(["tap", "tap", "stop", "pause", "resume"])
    return (verb + " " + (rnd.choice(TYPES) if verb == "tap" else "1")), verb == "tap"


def sampler(run, stop, peak):
    while not stop.is_set():
        rows = run.read("SELECT COUNT(*) FROM logs WHERE state = 1 AND is_deleted = 0")
        if rows:
            peak[0] = max(peak[0], rows[0][0])
        time.sleep(0.05)


def one_run(bindir, procs, ops, seed):
    home = tempfile.mkdtemp(prefix="zentrel-conc-")
    run = Run(bindir, home)
    set_up(run)
    rnd = random.Random(seed)
    kinds = ["zentrel", "kickvane", "tickwell", "dawnpane"] * (procs // 4)
    threads = []
    for kind in kinds:
        r = random.Random(rnd.random())
        if kind == "kickvane":
            t = threading.Thread(target=kickvane_worker, args=(run, ops, r))
        elif kind == "tickwell":
            t = threading.Thread(target=tickwell_worker, args=(run, ops, r))
        elif kind == "zentrel":
            t = threading.Thread(target=fed_worker, args=(run, "zentrel", ops, r, zentrel_line))
        else:
            t = threading.Thread(target=fed_worker, args=(run, "dawnpane", ops, r, dawnpane_line))
        threads.append(t)
    stop, peak = threading.Event(), [0]
    watcher = threading.Thread(target=sampler, args=(run, stop, peak))
    began = time.time()
    watcher.start()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    stop.set()
    watcher.join()
    took = time.time() - began

    def one(sql):
        rows = run.read(sql)
        return rows[0][0] if rows else None

    c = run.counts
    print("== %d processes, %d changes each, seed %s, %.0f s (home %s)" % (procs, ops, seed, took,
                                                                           home))
    print("integrity      %s" % one("PRAGMA integrity_check"))
    print("backwards      %s" % one("SELECT COUNT(*) FROM time_intervals WHERE finish < start"))
    print("double counts  %s same start, %s sharing a second" % (
        one("SELECT COUNT(*) FROM time_intervals a JOIN time_intervals b ON a.log_guid = "
            "b.log_guid AND a.guid < b.guid AND a.is_deleted = 0 AND b.is_deleted = 0 AND "
            "a.start = b.start"),
        one("SELECT COUNT(*) FROM time_intervals a JOIN time_intervals b ON a.log_guid = "
            "b.log_guid AND a.guid < b.guid AND a.is_deleted = 0 AND b.is_deleted = 0 AND "
            "CAST(a.start AS INTEGER) < CAST(b.finish AS INTEGER) AND "
            "CAST(b.start AS INTEGER) < CAST(a.finish AS INTEGER)")))
    print("lost           %s intervals deleted, %s activities removed" % (
        one("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 1"),
        one("SELECT COUNT(*) FROM logs WHERE is_deleted = 1")))
    print("intervals      %s, of zero length %s" % (
        one("SELECT COUNT(*) FROM time_intervals"),
        one("SELECT COUNT(*) FROM time_intervals WHERE finish = start")))
    print("peak running   %d" % peak[0])
    print("starts         %d kickvane reported done, %d zentrel and %d dawnpane start lines; "
          "%s activities stored" % (c.get("starts done", 0), c.get("zentrel start lines", 0),
                                    c.get("dawnpane start lines", 0),
                                    one("SELECT COUNT(*) FROM logs")))
    print("exit != 0      kickvane %d of %d, tickwell %d of %d, zentrel %d, dawnpane %d "
          "(refusals not counted: %d links not taken, %d taps on nothing)" % (
              c.get("kickvane failures", 0), c.get("kickvane runs", 0),
              c.get("tickwell failures", 0), c.get("tickwell runs", 0),
              c.get("zentrel failures", 0), c.get("dawnpane failures", 0),
              c.get("zentrel not taken", 0), c.get("dawnpane not taken", 0)))
    print("busy           %d extension runs said the data was busy" % c.get("busy", 0))
    sys.stdout.flush()


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin")
    parser.add_argument("--ops", type=int, default=300)
    parser.add_argument("--seed", default="2026")
    parser.add_argument("--procs", type=int, nargs="+", default=[4, 8])
    a = parser.parse_args()
    bindir = find_bin(repo, a.bin)
    for procs in a.procs:
        if procs % 4:
            sys.exit("--procs takes multiples of 4 (one process of each kind per 4)")
        one_run(bindir, procs, a.ops, a.seed)


if __name__ == "__main__":
    main()
