#!/usr/bin/env python3
"""Runs the game headless on a copy of its content holding a number past the range of a double:
in the project settings the start is refused with one message naming the file and the JSON path;
in a template the run goes on and the log names the template file and the JSON path, also in the
error of the scene that uses it."""
import os
import shutil
import subprocess
import sys

game, assets, work = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(work, ignore_errors=True)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def copy(name):
    dst = os.path.join(work, name)
    shutil.copytree(assets, dst)
    return dst


def run(assets_dir, name):
    log = os.path.join(work, name + ".log")
    r = subprocess.run([game, "--headless", "--quiet", "--seconds", "2", "--assets-dir", assets_dir,
                        "--data-dir", os.path.join(work, name + "-data"), "--log", log],
                       capture_output=True, text=True, timeout=120)
    text = open(log).read() if os.path.exists(log) else ""
    return r, text


settings = copy("settings")
path = os.path.join(settings, "ProjectSettings.json")
with open(path) as f:
    text = f.read()
with open(path, "w") as f:
    f.write(text.replace('"8": "Mergeable"', '"8": 1e400', 1))
r, _ = run(settings, "settings")
check(r.returncode == 1, f"settings: exit code {r.returncode}, expected 1: {r.stderr}")
check("ProjectSettings.json: /layers/8: number 1e400 is out of range" in r.stderr, "settings: stderr: " + r.stderr)

template = copy("template")
path = os.path.join(template, "templates", "Gates", "BulletGate.template.json")
with open(path) as f:
    text = f.read()
with open(path, "w") as f:
    f.write(text.replace('"m_IsTrigger": true', '"m_IsTrigger": 1e400', 1))
r, log = run(template, "template")
check(r.returncode == 0, f"template: exit code {r.returncode}: {r.stderr}")
# The template's own error, and those of the files using it, each name the file and the path.
fault = "BulletGate.template.json: /objects/0/components/0/fields/m_IsTrigger: number 1e400 is out of range"
told = [l for l in log.splitlines() if "1e400" in l]
check(told and all(fault in l for l in told) and any("Level01.scene.json: /objects/" in l for l in told),
      f"template: lines naming the number: {told}")
sys.exit(1 if failures else 0)
