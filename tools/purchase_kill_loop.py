#!/usr/bin/env python3
"""Kills the game between the confirmation of coin purchases and their credit, again and again,
and checks that every confirmed purchase is credited exactly once.

Every round starts the game headless on one data directory with purchases approved, plays a
script that opens the coin packs and buys pack after pack, and sends SIGKILL just after the
game logs a confirmation (after a random count of them, with a random short delay), so some
kills land before the credit of the purchase just confirmed and some after. The store is read
with `prefs list` at once, then the game is started again without input, and read again:
  - both reads open clean (no repair or reset reported),
  - after the restart no purchase is left "confirmed": each was credited or refused,
  - every purchase confirmed before the restart is credited after it,
  - the coins are exactly the start balance plus the coins of every credited purchase,
    so none was credited twice and none was lost.

    python3 tools/purchase_kill_loop.py --binary build/brindlecrest --kills 200 --seed 1

Exits 0 when every purchase was credited exactly once, 1 otherwise; prints a summary either way.
"""
import argparse
import json
import pathlib
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

PRODUCTS = json.loads((pathlib.Path(__file__).resolve().parent.parent / "data" / "purchase_products.json").read_text())
PACK_COINS = {p["id"]: p["coins"] for p in PRODUCTS["products"] if "coins" in p}
START_COINS = 10
ROUND_LIMIT_SECONDS = 60.0


def prefs(binary, data_dir, *args):
    return subprocess.run([binary, "prefs", *args, "--data-dir", data_dir], capture_output=True, text=True, timeout=60)


def read_store(binary, data_dir):
    done = prefs(binary, data_dir, "list")
    values = {}
    for line in done.stdout.splitlines():
        key, kind, value = (line.split("\t", 2) + ["", ""])[:3]
        values[key] = int(value) if kind == "int" else value
    return done.returncode, done.stderr.strip(), values


def ledger(values):
    """Purchase number -> (state, product)."""
    entries = {}
    for key, value in values.items():
        if key.startswith("purchase_ledger_") and key[len("purchase_ledger_"):].isdigit():
            state, _, product = str(value).partition(" ")
            entries[int(key[len("purchase_ledger_"):])] = (state, product)
    return entries


def buying_script(folder, rng):
    script = pathlib.Path(folder) / "buy.script"
    lines = ["2.5 press coins_btn"]
    time = 2.6
    for _ in range(40):
        lines.append(f"{time:.2f} press pack_{rng.randint(1, 6)}_btn")
        time += 0.05
    script.write_text("\n".join(lines) + "\n")
    return str(script)


def kill_after_confirmations(binary, data_dir, script, seed, confirmations, delay):
    """Runs the buyer and kills it `delay` seconds after its `confirmations`-th confirmation."""
    game = subprocess.Popen([binary, "--headless", "--log", "--purchases", "approve", "--seed", str(seed),
                             "--data-dir", data_dir, "--script", script],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    seen = 0
    killer = None
    timer = threading.Timer(ROUND_LIMIT_SECONDS, game.kill)
    timer.start()
    for line in game.stderr:
        if line.startswith("Purchase confirmed"):
            seen += 1
            if seen == confirmations:
                killer = threading.Timer(delay, lambda: game.send_signal(signal.SIGKILL))
                killer.start()
                break
    game.stderr.close()
    game.wait()
    timer.cancel()
    if killer:
        killer.cancel()
    return game.returncode == -signal.SIGKILL


def restart(binary, data_dir, seed):
    return subprocess.run([binary, "--headless", "--frames", "120", "--seed", str(seed), "--data-dir", data_dir],
                          capture_output=True, text=True, timeout=ROUND_LIMIT_SECONDS).returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/brindlecrest", help="the game program")
    parser.add_argument("--kills", type=int, default=200, help="how many rounds end with a SIGKILL")
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="purchase_kill_loop.")
    data_dir = str(pathlib.Path(folder) / "data")
    failures = []
    kills = pending_found = refused = 0
    try:
        prefs(args.binary, data_dir, "set", "language_selected", "1", "--type", "int")
        prefs(args.binary, data_dir, "set", "total_coins", str(START_COINS), "--type", "int")
        round_no = 0
        while kills < args.kills and round_no < args.kills * 2:
            round_no += 1
            script = buying_script(folder, rng)
            killed = kill_after_confirmations(args.binary, data_dir, script, args.seed * 100003 + round_no,
                                              rng.randint(1, 4), rng.choice([0.0, 0.0, 0.0, 0.0005, 0.001]))
            kills += killed
            status, problem, before = read_store(args.binary, data_dir)
            if status != 0 or problem:
                failures.append(f"round {round_no}: the store after the kill: {problem or status}")
            waiting = [n for n, (state, _) in ledger(before).items() if state == "confirmed"]
            pending_found += len(waiting)
            if restart(args.binary, data_dir, round_no) != 0:
                failures.append(f"round {round_no}: the restart failed")
            status, problem, after = read_store(args.binary, data_dir)
            if status != 0 or problem:
                failures.append(f"round {round_no}: the store after the restart: {problem or status}")
            entries = ledger(after)
            for n in waiting:
                if entries.get(n, ("", ""))[0] != "credited":
                    failures.append(f"round {round_no}: purchase {n} confirmed before the restart is {entries.get(n)}")
            left = [n for n, (state, _) in entries.items() if state == "confirmed"]
            if left:
                failures.append(f"round {round_no}: purchases {left} are still waiting after the restart")
            refused = sum(1 for state, _ in entries.values() if state == "refused")
            credited = sum(PACK_COINS[p] for state, p in entries.values() if state == "credited")
            if after.get("total_coins") != START_COINS + credited:
                failures.append(f"round {round_no}: {after.get('total_coins')} coins, credited purchases give "
                                f"{START_COINS + credited}")
            if failures:
                break
        purchases = len(ledger(read_store(args.binary, data_dir)[2]))
        print(f"{kills} kills in {round_no} rounds, {purchases} purchases confirmed, {pending_found} found "
              f"confirmed but not credited after a kill and finished by the restart, {refused} refused")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures or kills < args.kills else 0


if __name__ == "__main__":
    sys.exit(main())
