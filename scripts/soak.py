#!/usr/bin/env python3
"""Soak: the bot plays round after round under the sanitizer build for a set time. Fails on
any sanitizer report, on live entities or scene objects growing between loads of the same
level, or on resident memory growing beyond a bound after the warm-up.

Usage: scripts/soak.py [--build build/asan] [--minutes 5] [--rss-growth-mb 64]
"""
import argparse
import collections
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer",
                   "SUMMARY: AddressSanitizer")


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "asan"))
    parser.add_argument("--minutes", type=float, default=float(os.environ.get("SOAK_MINUTES", 5)))
    parser.add_argument("--rss-growth-mb", type=float, default=64.0,
                        help="allowed growth of resident memory from the end of the warm-up to the end")
    parser.add_argument("--tolerance", type=int, default=8,
                        help="entities or scene objects a later load of a level may have above its first")
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()

    exe = os.path.join(args.build, "vardok")
    if not os.access(exe, os.X_OK):
        sys.exit(f"soak: no {exe}; build it with `make asan` (or scripts/setup.sh build/asan Debug -DVARDOK_SANITIZE=ON)")

    failures = []
    with tempfile.TemporaryDirectory(prefix="vardok-soak-") as folder:
        trace = os.path.join(folder, "trace.jsonl")
        log = os.path.join(folder, "stderr.txt")
        env = dict(os.environ)
        # Leaks are reported at exit; a small quarantine keeps the memory figures meaningful.
        env["ASAN_OPTIONS"] = "detect_leaks=1:quarantine_size_mb=16:halt_on_error=0:" + env.get("ASAN_OPTIONS", "")
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:" + env.get("UBSAN_OPTIONS", "")
        # Far more game time than the wall-clock budget allows; the run is stopped on time.
        cmd = [exe, "--headless", "--autoplay", "--seed", str(args.seed), "--seconds", "1000000",
               "--prefs", os.path.join(folder, "prefs"), "--trace", trace]
        os.makedirs(os.path.join(folder, "prefs"))
        started = time.monotonic()
        deadline = started + args.minutes * 60
        samples = []
        with open(log, "w") as err:
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
            while proc.poll() is None and time.monotonic() < deadline:
                time.sleep(1.0)
                kb = rss_kb(proc.pid)
                if kb:
                    samples.append((time.monotonic() - started, kb))
                print(f"\rsoak: {time.monotonic() - started:5.0f}/{args.minutes * 60:.0f} s, RSS {(kb or 0) / 1024:6.1f} MiB",
                      end="", file=sys.stderr, flush=True)
            if proc.poll() is None:
                # SIGINT lets the sanitizer runtime finish; a hung process is killed.
                proc.send_signal(2)
                try:
                    proc.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
                    failures.append("the game did not stop within 60 s of being asked")
            elif proc.returncode != 0:
                failures.append(f"the game exited with code {proc.returncode} before the time was up")
        print(file=sys.stderr)

        with open(log) as f:
            text = f.read()
        reports = [line for line in text.splitlines() if any(mark in line for mark in SANITIZER_MARKS)]
        if reports:
            failures.append("sanitizer reports:\n    " + "\n    ".join(reports[:20]))

        events = []
        if os.path.exists(trace):
            with open(trace) as f:
                for line in f:
                    try:
                        events.append(json.loads(line))
                    except json.JSONDecodeError:
                        pass  # the last line may be cut off by the stop
        # Each load of a level traces level_loaded (live entities and scene objects once the
        # old level is gone) in the frame of its level_spawned. End panels are cloned the first
        # time they show, so loads count only once a round has been won and one lost.
        spawned = {e["frame"]: e.get("address") for e in events if e["event"] == "level_spawned"}
        loads = collections.defaultdict(list)
        rounds = won = 0
        seen_win = seen_loss = False
        for e in events:
            if e["event"] == "level_loaded" and seen_win and seen_loss:
                loads[spawned.get(e["frame"])].append((e["entities"], e["objects"]))
            elif e["event"] == "state_entered" and e["state"] in ("RoundCompletedState", "RoundFailedState"):
                rounds += 1
                won += e["state"] == "RoundCompletedState"
                seen_win = seen_win or e["state"] == "RoundCompletedState"
                seen_loss = seen_loss or e["state"] == "RoundFailedState"
        compared = 0
        for level, counts in sorted(loads.items(), key=lambda kv: str(kv[0])):
            first, last = counts[0], counts[-1]
            peak = (max(c[0] for c in counts), max(c[1] for c in counts))
            print(f"soak: {level}: {len(counts)} loads after warm-up, entities {first[0]} -> {last[0]} (peak {peak[0]}), "
                  f"scene objects {first[1]} -> {last[1]} (peak {peak[1]})")
            if len(counts) >= 2:
                compared += 1
                if last[0] > first[0] + args.tolerance or last[1] > first[1] + args.tolerance:
                    failures.append(f"{level}: live entities or scene objects grew between loads ({first} -> {last})")
        if not compared:
            print("soak: warning: no level was loaded twice after the warm-up; run longer to compare loads", file=sys.stderr)
        if rounds < 2:
            failures.append(f"only {rounds} rounds were played; the soak proves nothing")

        if samples:
            warm = [kb for t, kb in samples if t >= 0.25 * samples[-1][0]]
            start_kb = warm[0] if warm else samples[0][1]
            end_kb = samples[-1][1]
            print(f"soak: {rounds} rounds ({won} won) in {samples[-1][0]:.0f} s; RSS after warm-up {start_kb / 1024:.1f} MiB, "
                  f"at the end {end_kb / 1024:.1f} MiB, peak {max(kb for _, kb in samples) / 1024:.1f} MiB")
            if end_kb - start_kb > args.rss_growth_mb * 1024:
                failures.append(f"RSS grew by {(end_kb - start_kb) / 1024:.1f} MiB after the warm-up (bound {args.rss_growth_mb} MiB)")

    if failures:
        print("soak: FAILED\n  " + "\n  ".join(failures), file=sys.stderr)
        sys.exit(1)
    print("soak: passed")


if __name__ == "__main__":
    main()
