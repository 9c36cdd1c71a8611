#!/usr/bin/env python3
"""A shop purchase killed at every step of its save, at random moments, and with its write failing
(a full disk) then working again: after each restart the save holds the coins and the item
together, both before the purchase or both after it, never one without the other."""
import os
import random
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_kill_common import Game, coins, fail, paid, prepare, random_kills, record, temp_files  # noqa: E402

game_path, assets_src, work = sys.argv[1], sys.argv[2], sys.argv[3]
game = Game(game_path, prepare(assets_src, work))
rng = random.Random(int(os.environ.get("SAVE_KILL_SEED", "20270102")))
START, ITEM, PRICE = 2000, "Skin_Red", 500
BUY = ["--debug-option", f"BuyShopItem={ITEM}", "--seconds", "2"]

base = os.path.join(work, "base")
r = game.run(base, ["--debug-option", f"CoinAmount={START}", "--debug-option", "SavePlayerData", "--seconds", "1"])
if r.returncode != 0 or coins(record(base, "the first run")) != START:
    fail(f"the first run did not save {START} coins: {r.returncode} {r.stderr}")


def fresh(name):
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(base, data)
    return data


def check_seen(data, when):
    """Before the purchase or after it, and the game agrees after a restart."""
    rec = record(data, when)
    state = (coins(rec), paid(rec, ITEM))
    if state not in ((START, 0), (START - PRICE, PRICE)):
        fail(f"{when}: coins {state[0]} with {state[1]} paid for {ITEM}: a state the player never saw")
    r = game.run(data, ["--seconds", "1"])
    if r.returncode != 0:
        fail(f"{when}: the restart exited with {r.returncode}: {r.stderr}")
    if (coins(record(data, when)), paid(record(data, when), ITEM)) != state:
        fail(f"{when}: the restart changed the save")
    if temp_files(data):
        fail(f"{when}: temporary files left after a clean run: {temp_files(data)}")
    return state


# Kills at each step: coins taken, temporary file written, renamed, saved.
for point in ["purchase/paid", "before-rename/data.json", "after-rename/data.json", "purchase/saved"]:
    data = fresh("at-" + point.replace("/", "-"))
    r = game.run(data, BUY, faults=f"kill={point}")
    if r.returncode != -signal.SIGKILL:
        fail(f"kill at {point}: the game was not killed there (exit {r.returncode}): {r.stderr}")
    state = check_seen(data, f"kill at {point}")
    after = point in ("after-rename/data.json", "purchase/saved")
    if state != ((START - PRICE, PRICE) if after else (START, 0)):
        fail(f"kill at {point}: coins {state[0]}, paid {state[1]}")
    if after:
        # Bought: the item is not on sale again.
        r = game.run(data, BUY)
        if "is bought already" not in r.stderr + r.stdout and coins(record(data, point)) != START - PRICE:
            fail(f"kill at {point}: the item could be bought twice")

# A full disk at the purchase's save: the game plays on; once space is back the next save (the
# periodic one, then the quit) holds both the coins paid and the item.
data = fresh("full-disk")
r = game.run(data, ["--debug-option", f"BuyShopItem={ITEM}", "--seconds", "70"], faults="fail=write/data.json#1")
if r.returncode != 0:
    fail(f"full disk: exit {r.returncode}: {r.stderr}")
if check_seen(data, "full disk, then space") != (START - PRICE, PRICE):
    fail("full disk: the purchase was lost once the disk had space again")
data = fresh("full-disk-kill")
r = game.run(data, BUY, faults="fail=write/data.json#1,kill=purchase/saved")
if check_seen(data, "full disk, then a kill") != (START, 0):
    fail("full disk, then a kill: the save changed without being written")

# The same on a real full disk (a small tmpfs), where mounting one is allowed.
def real_full_disk():
    mnt = os.path.join(work, "tmpfs")
    os.makedirs(mnt, exist_ok=True)
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt],
                                           capture_output=True).returncode != 0:
        return "skipped (no tmpfs mount)"
    try:
        data = os.path.join(mnt, "data")
        shutil.copytree(base, data)
        filler = os.path.join(mnt, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(fd, b"x" * 512) > 0:
                pass
        except OSError:
            pass
        os.close(fd)
        log = os.path.join(work, "full-disk.log")
        p = game.start(data, ["--debug-option", f"BuyShopItem={ITEM}", "--seconds", "100000", "--log", log])
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not (os.path.exists(log) and "Can't Save" in open(log).read()):
            time.sleep(0.005)
        if "Can't Save" not in open(log).read():
            p.kill()
            fail("real full disk: the purchase's save did not fail")
        os.remove(filler)
        # The next periodic save finds space again.
        while time.monotonic() < deadline and coins(record(data, "real full disk")) != START - PRICE:
            time.sleep(0.005)
        p.send_signal(signal.SIGTERM)
        p.wait(timeout=60)
        if check_seen(data, "real full disk, then space") != (START - PRICE, PRICE):
            fail("real full disk: the purchase was lost once the disk had space again")
        return "a real full disk too"
    finally:
        subprocess.run(["umount", mnt], capture_output=True)


full_disk = real_full_disk()

# Random kills while the game boots and buys.
t0 = time.monotonic()
game.run(fresh("timing"), BUY)
span = time.monotonic() - t0
def start_buying(i):
    data = fresh("random")
    return data, game.start(data, BUY)


n = int(os.environ.get("PURCHASE_KILLS", "40"))
seen, mid_write = random_kills(n, start_buying, lambda i: rng.uniform(0, span),
                               lambda data, i: check_seen(data, f"random kill {i}"))
print(f"purchase kills: every step, a full disk ({full_disk}) and {n} random kills ({mid_write} mid-write) left "
      f"a state the player saw (coins, paid -> kills: {dict(sorted(seen.items()))})")
