#!/usr/bin/env python3
"""Balance report: headless bot rounds on every level of the catalogue, several seeds and
skills, summarised from the trace; prints a table and writes docs/balance.md.

Usage: scripts/balance.py [--build build/release] [--seeds 20] [--skills 1.0,0.5]
                          [--jobs N] [--limit 240] [--out docs/balance.md]
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def find_exe(build):
    for candidate in (os.path.join(build, "src", "app", "vardok"), os.path.join(build, "vardok")):
        if os.access(candidate, os.X_OK):
            return candidate
    sys.exit(f"balance: no vardok executable under {build} (build it first)")


def catalogue_levels():
    with open(os.path.join(ROOT, "assets", "catalogues", "levels.json")) as f:
        return json.load(f)["Levels"]


def read_trace(path):
    events = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line:
                events.append(json.loads(line))
    return events


def summarise(events, limit):
    """One round from the trace: from entering play to the end of that round."""
    start = next((e["t"] for e in events if e["event"] == "state_entered" and e["state"] == "GamePlayState"), None)
    result = {"won": False, "ended": False, "time": None, "first_level_up": None, "player_level": 0,
              "enemy_level": 0, "share": None, "kills": 0, "destroyed": 0, "started": start is not None}
    if start is None:
        return result
    end = None
    for e in events:
        if e["t"] < start:
            continue
        if e["event"] == "state_entered" and e["state"] in ("RoundCompletedState", "RoundFailedState"):
            end = e["t"]
            result["won"] = e["state"] == "RoundCompletedState"
            result["ended"] = True
            break
    stop = end if end is not None else start + limit
    result["time"] = stop - start
    mine = total = 0
    for e in events:
        if e["t"] < start or e["t"] > stop:
            continue
        if e["event"] == "level_changed":
            if e["unit"] == "player":
                result["player_level"] = max(result["player_level"], e["level"])
                if e["level"] >= 1 and result["first_level_up"] is None:
                    result["first_level_up"] = e["t"] - start
            elif e["unit"] == "enemy":
                result["enemy_level"] = max(result["enemy_level"], e["level"])
        elif e["event"] == "destroyed" and e.get("destroyer"):
            total += 1
            if e["destroyer"] == "player":
                mine += 1
                if e["victim"] == "enemy":
                    result["kills"] += 1
    result["destroyed"] = mine
    result["share"] = mine / total if total else 0.0
    return result


def run_round(exe, level, seed, skill, limit, idle=False, scene=None):
    with tempfile.TemporaryDirectory(prefix="vardok-balance-") as folder:
        prefs = os.path.join(folder, "prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "prefs.json"), "w") as f:
            json.dump({"ls_current_level": level}, f)
        trace = os.path.join(folder, "trace.jsonl")
        # Loading and the start screen take about 1.3 s of the budget.
        cmd = [exe, "--headless", "--seed", str(seed), "--prefs", prefs, "--trace", trace,
               "--seconds", str(limit + 5)]
        if scene:
            cmd += ["--scene", scene]
        if idle:
            # A player who taps the start screen and then does nothing.
            script = os.path.join(folder, "tap.json")
            with open(script, "w") as f:
                json.dump([{"t": 2.0, "type": "down", "x": 540, "y": 960},
                           {"t": 2.05, "type": "up", "x": 540, "y": 960}], f)
            cmd += ["--input", script]
        else:
            cmd += ["--autoplay", "--bot-skill", str(skill), "--bot-rounds", "1"]
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        events = read_trace(trace) if os.path.exists(trace) else []
        out = summarise(events, limit)
        out["exit"] = proc.returncode
        return out


def fmt(value, digits=1):
    return "–" if value is None else f"{value:.{digits}f}"


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def row_of(name, skill, runs):
    won = [r for r in runs if r["won"]]
    return {
        "name": name, "skill": skill, "runs": len(runs), "won": len(won),
        "win_time": median([r["time"] for r in won]),
        "win_min": min((r["time"] for r in won), default=None),
        "win_max": max((r["time"] for r in won), default=None),
        "lose_time": median([r["time"] for r in runs if not r["won"]]),
        "timeouts": sum(1 for r in runs if not r["ended"]),
        "level_up": median([r["first_level_up"] for r in runs]),
        "level_up_max": max((r["first_level_up"] for r in runs if r["first_level_up"] is not None), default=None),
        "no_level_up": sum(1 for r in runs if r["first_level_up"] is None),
        "player_level": max((r["player_level"] for r in runs), default=0),
        "player_level_med": median([r["player_level"] for r in runs]),
        "enemy_level": max((r["enemy_level"] for r in runs), default=0),
        "share": median([r["share"] for r in runs]),
        "kills": median([r["kills"] for r in runs]),
    }


HEADER = ("| level | skill | won | win time s (median, range) | lose time s (median) | timeouts | "
          "first level-up s (median, max) | player level (median, max) | enemy level max | player share | enemy kills |")
RULE = "|---|---|---|---|---|---|---|---|---|---|---|"


def table_line(r):
    return (f"| {r['name']} | {r['skill']} | {r['won']}/{r['runs']} | {fmt(r['win_time'])} "
            f"({fmt(r['win_min'])}–{fmt(r['win_max'])}) | {fmt(r['lose_time'])} | {r['timeouts']} | "
            f"{fmt(r['level_up'])} ({fmt(r['level_up_max'])}{', ' + str(r['no_level_up']) + ' never' if r['no_level_up'] else ''}) | "
            f"{fmt(r['player_level_med'], 0)} ({r['player_level']}) | {r['enemy_level']} | "
            f"{fmt(None if r['share'] is None else 100 * r['share'], 0)} % | {fmt(r['kills'], 0)} |")


def checks(rows, idle, sandboxes, level_count):
    by = {(r["name"], r["skill"]): r for r in rows}
    out = []

    def check(text, ok):
        out.append(f"- [{'x' if ok else ' '}] {text}")

    l1 = by.get(("1", 1.0))
    if l1:
        check(f"skill 1.0, level 1: first level-up within 10 s (median {fmt(l1['level_up'])} s, slowest {fmt(l1['level_up_max'])} s)",
              l1["level_up_max"] is not None and l1["level_up_max"] <= 10 and l1["no_level_up"] == 0)
        inside = sum(1 for r in l1["_runs"] if r["won"] and 30 <= r["time"] <= 120)
        check(f"skill 1.0, level 1: won on ≥ 80 % of seeds in 30–120 s ({inside}/{l1['runs']})", inside >= 0.8 * l1["runs"])
        check(f"skill 1.0, level 1: player's share of destruction ≥ 50 % (median {fmt(100 * (l1['share'] or 0), 0)} %)",
              (l1["share"] or 0) >= 0.5)
    previous = l1
    for level in range(2, level_count + 1):
        r = by.get((str(level), 1.0))
        if not r:
            continue
        check(f"skill 1.0, level {level}: won on ≥ 60 % of seeds ({r['won']}/{r['runs']})", r["won"] >= 0.6 * r["runs"])
        if previous and previous["win_time"] is not None and r["win_time"] is not None:
            longer = r["win_time"] > previous["win_time"]
            more = (r["kills"] or 0) > (previous["kills"] or 0)
            check(f"skill 1.0, level {level}: takes longer or asks for more than level {level - 1} (median win "
                  f"{fmt(r['win_time'])} s against {fmt(previous['win_time'])} s; enemies the player defeats "
                  f"{fmt(r['kills'], 0)} against {fmt(previous['kills'], 0)})", longer or more)
        previous = r
    half = by.get(("1", 0.5))
    if half:
        check(f"skill 0.5, level 1: won on at least half the seeds ({half['won']}/{half['runs']})", half["won"] >= 0.5 * half["runs"])
    if idle:
        survive = min((r["time"] for r in idle), default=0)
        lost = sum(1 for r in idle if r["ended"] and not r["won"] and r["time"] <= 90)
        check(f"idle player, level 1: survives ≥ 20 s (shortest {fmt(survive)} s)", survive >= 20)
        check(f"idle player, level 1: loses within 90 s ({lost}/{len(idle)})", lost == len(idle))
    for name, runs in sandboxes.items():
        ups = [r["first_level_up"] for r in runs]
        worst = None if any(u is None for u in ups) else max(ups)
        check(f"{name}, dragging bot at skill 0.5: level-up within 20 s (slowest {fmt(worst)} s)", worst is not None and worst <= 20)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--skills", default="1.0,0.5")
    parser.add_argument("--jobs", type=int, default=max(1, min(6, os.cpu_count() or 1)))
    parser.add_argument("--limit", type=float, default=240.0, help="game seconds of play before a round counts as lost")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "balance.md"))
    parser.add_argument("--levels", type=int, default=0, help="only the first N levels (0: all)")
    args = parser.parse_args()

    exe = find_exe(args.build)
    levels = catalogue_levels()
    if args.levels:
        levels = levels[: args.levels]
    skills = [float(s) for s in args.skills.split(",") if s]
    seeds = range(1, args.seeds + 1)
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for index in range(len(levels)):
            for skill in skills:
                for seed in seeds:
                    jobs[pool.submit(run_round, exe, index, seed, skill, args.limit)] = ("level", index, skill)
        for seed in seeds:
            jobs[pool.submit(run_round, exe, 0, seed, 0.0, args.limit, True)] = ("idle", 0, None)
        for scene in ("scenes/sandbox.json", "scenes/sandbox_player.json"):
            for seed in range(1, 6):
                jobs[pool.submit(run_round, exe, 0, seed, 0.5, 60.0, False, scene)] = ("sandbox", scene, 0.5)
        results = {}
        done = 0
        for future in concurrent.futures.as_completed(jobs):
            done += 1
            key = jobs[future]
            results.setdefault(key, []).append(future.result())
            print(f"\rbalance: {done}/{len(jobs)} runs", end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)

    rows = []
    for index in range(len(levels)):
        for skill in skills:
            runs = results.get(("level", index, skill), [])
            row = row_of(str(index + 1), skill, runs)
            row["_runs"] = runs
            rows.append(row)
    idle = results.get(("idle", 0, None), [])
    sandboxes = {scene: results.get(("sandbox", scene, 0.5), []) for scene in ("scenes/sandbox.json", "scenes/sandbox_player.json")}

    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True, text=True).stdout.strip()
    dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no"], capture_output=True, text=True).stdout.strip()
    stamp = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines = [HEADER, RULE] + [table_line(r) for r in rows]
    idle_line = (f"Idle player on level 1 (taps start, then nothing), {len(idle)} seeds: lost {sum(1 for r in idle if r['ended'] and not r['won'])}, "
                 f"survived {fmt(min((r['time'] for r in idle), default=None))}–{fmt(max((r['time'] for r in idle), default=None))} s "
                 f"(median {fmt(median([r['time'] for r in idle]))} s).")
    sandbox_lines = []
    for scene, runs in sandboxes.items():
        ups = [r["first_level_up"] for r in runs]
        sandbox_lines.append(f"- `{scene}`, bot at skill 0.5, seeds 1–{len(runs)}: first level-up at "
                             + ", ".join(fmt(u) for u in sorted(ups, key=lambda u: (u is None, u or 0))) + " s")
    target_lines = checks(rows, idle, sandboxes, len(levels))

    print("\n".join(lines))
    print()
    print(idle_line)
    print("\n".join(sandbox_lines))
    print("\n".join(target_lines))

    doc = [
        "# Balance report",
        "",
        f"Written by `make balance` on {stamp} at commit `{commit}`{' (with uncommitted changes)' if dirty else ''}.",
        f"Each row: {args.seeds} seeds (1–{args.seeds}) of one round played headless by the bot (`vardok --autoplay`), "
        f"started from the level's start screen; a round not over after {args.limit:.0f} s of play counts as lost (a timeout).",
        "Times are seconds of game time from entering play. The player's share counts every destruction with a destroyer "
        "(props, crowd, enemies, the player) during the round.",
        "",
    ] + lines + ["", idle_line, ""] + sandbox_lines + ["", "## Targets", ""] + target_lines + [""]
    with open(args.out, "w") as f:
        f.write("\n".join(doc))
    print(f"balance: wrote {os.path.relpath(args.out, ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
