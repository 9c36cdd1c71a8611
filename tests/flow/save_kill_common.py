"""Shared by the kill checks: a copy of the shipped content with the debug console on, game runs
with fault points (ENG_FAULT_POINTS), and reading the save."""
import json
import os
import signal
import shutil
import subprocess
import sys
import time


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def prepare(assets_src, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    assets = os.path.join(work, "assets")
    shutil.copytree(assets_src, assets)
    path = os.path.join(assets, "Resources", "Programming", "Assets", "RemoteVariables.asset.json")
    with open(path) as f:
        tuning = json.load(f)
    tuning["fields"]["m_Parameters"]["m_DebugConsole"] = True
    for out in tuning["fields"].get("m_OutPuts", []):
        if out.get("m_Key") == "Parameters":
            params = json.loads(out["m_OutPut"])
            params["m_DebugConsole"] = True
            out["m_OutPut"] = json.dumps(params)
    with open(path, "w") as f:
        json.dump(tuning, f)
    return assets


class Game:
    def __init__(self, game, assets):
        self.game, self.assets = game, assets

    def args(self, data, extra):
        return [self.game, "--headless", "--quiet", "--data-dir", data, "--assets-dir", self.assets] + extra

    def run(self, data, extra, faults=None, timeout=300):
        env = dict(os.environ)
        env.pop("ENG_FAULT_POINTS", None)
        if faults:
            env["ENG_FAULT_POINTS"] = faults
        return subprocess.run(self.args(data, extra), capture_output=True, text=True, timeout=timeout, env=env)

    def start(self, data, extra):
        env = dict(os.environ)
        env.pop("ENG_FAULT_POINTS", None)
        return subprocess.Popen(self.args(data, extra), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)


def record(data, when):
    path = os.path.join(data, "data.json")
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail(f"{when}: data.json cannot be read: {e}")


def coins(r):
    return r["m_Currencies"]["m_Coin"]["m_Value"]


def paid(r, item):
    return sum(p["m_Paid"] for p in r.get("m_ShopPaid", []) if p["m_Id"] == item)


def temp_files(data):
    return [n for n in os.listdir(data) if ".tmp" in n]


def random_kills(n, start, delay, check):
    """n runs started by start(i) -> (data, process), each killed after delay(i) seconds and checked
    by check(data, i); returns the states found (state -> kills) and how many kills came mid-write
    (a temporary file left)."""
    seen, mid_write = {}, 0
    for i in range(n):
        data, p = start(i)
        time.sleep(delay(i))
        p.send_signal(signal.SIGKILL)
        p.wait()
        mid_write += bool(temp_files(data))
        state = check(data, i)
        seen[state] = seen.get(state, 0) + 1
    return seen, mid_write
