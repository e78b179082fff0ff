#!/usr/bin/env python3
"""Kills the game again and again at random moments of missions and checks that no progress is lost.

Every round plays one level headless with the autoplay bot on one data directory and sends
SIGKILL after a random delay: during play, around the win, or on the results. After each
round the store is read with `prefs list` and checked:
  - it opens clean (the prefs command reports no repair or reset),
  - the coin balance never goes down,
  - a raised "levels_unlocked" comes with its level reward (medic kits and air strikes add
    up to what the rewards due so far give) and with the mission's coins,
  - stored stars are never lowered,
  - the ad consent, refused on the first run (--consent deny), stays refused.
Between rounds "levels_unlocked" is often set back to 1 or 5, so the levels with rewards are
won for the first time again and again, and the medic kits and air strikes are emptied, so the
bot has none to use and what a round leaves is exactly the rewards it was granted.

    python3 tools/kill_loop.py --binary build/brindlecrest --kills 1000 --seed 1

Exits 0 when nothing was lost, 1 otherwise; prints a summary either way.
"""
import argparse
import json
import os
import pathlib
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Level reward by the value of "levels_unlocked" before a first win raises it: (medic kits, air strikes).
LEVEL_REWARDS = {1: (1, 1), 5: (1, 2), 13: (1, 2), 22: (2, 1), 31: (1, 3), 45: (1, 1)}
LEVELS = len(json.loads((pathlib.Path(__file__).resolve().parent.parent / "data" / "levels.json").read_text())["levels"])
# The newest open level set before most rounds: the two with rewards (1 and 5) most often.
UNLOCK_CHOICES = [1, 1, 1, 5, 5, 5, 2, 3, 6, 8]
ROUND_LIMIT_SECONDS = 120.0


class Store:
    """The values of the store as `prefs list` prints them."""

    def __init__(self, binary, data_dir):
        self.binary = binary
        self.data_dir = data_dir

    def run(self, *args):
        return subprocess.run([self.binary, "prefs", *args, "--data-dir", self.data_dir],
                              capture_output=True, text=True, timeout=60)

    def read(self):
        done = self.run("list")
        values = {}
        for line in done.stdout.splitlines():
            key, kind, value = (line.split("\t", 2) + ["", ""])[:3]
            values[key] = int(value) if kind == "int" else value
        return done.returncode, done.stderr.strip(), values

    def set_int(self, key, value):
        done = self.run("set", key, str(value), "--type", "int")
        if done.returncode != 0:
            raise RuntimeError(f"prefs set {key} failed: {done.stderr.strip()}")


def stars(values):
    return values.get("stars_value1", "")


class Checker:
    """Keeps what the store must hold and counts every way it fell short."""

    def __init__(self):
        self.expected_medic = None
        self.expected_air = None
        self.rewards_granted = 0
        self.losses = []

    def start(self, values):
        self.expected_medic = values.get("medic_pack_count", 0)
        self.expected_air = values.get("air_strike_count", 0)

    def empty_items(self, store):
        """The bot uses medic kits and air strikes; with none to use, the items after a round
        are exactly the rewards it was granted."""
        store.set_int("medic_pack_count", 0)
        store.set_int("air_strike_count", 0)
        self.expected_medic = self.expected_air = 0

    def lose(self, round_no, what):
        self.losses.append(f"round {round_no}: {what}")

    def check(self, round_no, before, status, problem, after):
        if status != 0 or problem:
            self.lose(round_no, f"the store did not open clean (status {status}): {problem}")
            return
        if after.get("total_coins", 0) < before.get("total_coins", 0):
            self.lose(round_no, f"coins went back from {before.get('total_coins')} to {after.get('total_coins')}")
        unlocked_before = before.get("levels_unlocked", 0)
        unlocked_after = after.get("levels_unlocked", 0)
        if unlocked_after == unlocked_before + 1:
            medic, air = LEVEL_REWARDS.get(unlocked_before, (0, 0))
            self.expected_medic += medic
            self.expected_air += air
            self.rewards_granted += 1 if medic or air else 0
            if after.get("total_coins", 0) <= before.get("total_coins", 0):
                self.lose(round_no, "a level was unlocked without the mission's coins")
        elif unlocked_after != unlocked_before:
            self.lose(round_no, f"levels_unlocked went from {unlocked_before} to {unlocked_after}")
        if (after.get("medic_pack_count", 0), after.get("air_strike_count", 0)) != (self.expected_medic, self.expected_air):
            self.lose(round_no, f"items are {after.get('medic_pack_count')} medic kits and {after.get('air_strike_count')} "
                                f"air strikes, {self.expected_medic} and {self.expected_air} were due")
            self.expected_medic = after.get("medic_pack_count", 0)
            self.expected_air = after.get("air_strike_count", 0)
        if "UserConsent" in before and after.get("UserConsent") != before["UserConsent"]:
            self.lose(round_no, f"the stored consent changed from {before['UserConsent']} to {after.get('UserConsent')}")
        for position, (old, new) in enumerate(zip(stars(before), stars(after))):
            if new < old:
                self.lose(round_no, f"the stars of level {position} went down from {old} to {new}")


def game_command(binary, data_dir, level, seed, report):
    return [binary, "--headless", "--level", str(level), "--autoplay", "0.9", "--seed", str(seed),
            "--consent", "deny", "--data-dir", data_dir, "--report", report]


def reported(report):
    """Whether the mission's report line is out: the game writes it in the frame it stores the results."""
    return os.path.exists(report) and os.path.getsize(report) > 0


class Round:
    """One run of the game on a level, killed at a chosen moment unless it ends first."""

    def __init__(self, binary, data_dir, level, seed):
        self.scratch = tempfile.TemporaryDirectory(prefix="kill_loop_report.")
        self.report = os.path.join(self.scratch.name, "report.json")
        self.began = time.monotonic()
        self.game = subprocess.Popen(game_command(binary, data_dir, level, seed, self.report),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def elapsed(self):
        return time.monotonic() - self.began

    def wait_until(self, done):
        """Polls until `done()` holds or the game ends; true while the game still runs."""
        while self.game.poll() is None:
            if done():
                return True
            time.sleep(0.0002)
        return False

    def finish(self, kill):
        """Kills the game when asked and it still runs; reaps it before anything else opens the store."""
        killed = False
        if kill and self.game.poll() is None:
            self.game.send_signal(signal.SIGKILL)
            killed = True
        self.game.wait(timeout=ROUND_LIMIT_SECONDS)
        self.scratch.cleanup()
        return killed


def measure(binary, data_dir, level, seed):
    """Plays one level whole; returns the seconds until its results were stored and until it ended."""
    run = Round(binary, data_dir, level, seed)
    run.wait_until(lambda: reported(run.report))
    stored = run.elapsed()
    run.wait_until(lambda: False)
    ended = run.elapsed()
    run.finish(kill=False)
    return stored, max(ended, stored)


def play_and_kill(rng, binary, data_dir, level, seed, timing):
    """Plays one level and kills it during play, around the win or on the results, about a third
    each. Runs vary by tens of milliseconds, so the kill on the results waits for the report line
    instead of trusting the clock. True when the game was killed."""
    stored, ended = timing
    run = Round(binary, data_dir, level, seed)
    phase = rng.random()
    if phase < 0.34:
        moment = rng.uniform(0.0, stored)
        run.wait_until(lambda: run.elapsed() >= moment)
    elif phase < 0.67:
        moment = rng.uniform(stored * 0.85, stored * 1.02)
        run.wait_until(lambda: run.elapsed() >= moment)
    elif run.wait_until(lambda: reported(run.report)):
        linger = rng.uniform(0.0, max(ended - stored, 0.001))
        since = run.elapsed()
        run.wait_until(lambda: run.elapsed() - since >= linger)
    return run.finish(kill=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/brindlecrest", help="the game program")
    parser.add_argument("--kills", type=int, default=1000, help="how many rounds end with a SIGKILL")
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments, levels and game seeds")
    parser.add_argument("--data-dir", help="the data directory to use (default: a fresh temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary data directory")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="kill_loop.")
    store = Store(args.binary, data_dir)
    checker = Checker()
    # When a whole run of each level stored its results and when it ended, measured at its first round.
    timings = {}
    kills = kills_after_results = completed = rounds = 0
    started = time.monotonic()
    try:
        # The first start writes the first-run values; the checks count from there.
        subprocess.run([args.binary, "--headless", "--frames", "600", "--data-dir", data_dir],
                       capture_output=True, check=True, timeout=ROUND_LIMIT_SECONDS)
        status, problem, values = store.read()
        checker.start(values)
        while kills < args.kills:
            rounds += 1
            if rng.random() < 0.8:
                store.set_int("levels_unlocked", rng.choice(UNLOCK_CHOICES))
            checker.empty_items(store)
            status, problem, before = store.read()
            if status != 0 or problem:
                checker.lose(rounds, f"the store did not open clean before the round: {problem}")
            newest = max(1, min(before.get("levels_unlocked", 1), LEVELS))
            level = newest if rng.random() < 0.75 else rng.randint(1, LEVELS)
            seed = args.seed * 1_000_003 + rounds
            if level in timings:
                killed = play_and_kill(rng, args.binary, data_dir, level, seed, timings[level])
            else:
                timings[level] = measure(args.binary, data_dir, level, seed)
                killed = False
            status, problem, after = store.read()
            checker.check(rounds, before, status, problem, after)
            if killed:
                kills += 1
                kills_after_results += after.get("total_coins") != before.get("total_coins")
            else:
                completed += 1
    finally:
        if not args.data_dir and not args.keep:
            shutil.rmtree(data_dir, ignore_errors=True)

    print(f"kill_loop: {kills} kills ({kills_after_results} after the mission's results were stored), "
          f"{completed} rounds that ended by themselves, "
          f"{checker.rewards_granted} level rewards granted, {len(checker.losses)} losses "
          f"({time.monotonic() - started:.0f} s)")
    for loss in checker.losses[:20]:
        print("  " + loss)
    return 1 if checker.losses else 0


if __name__ == "__main__":
    sys.exit(main())
