#!/usr/bin/env python3
"""Records a bot run of two levels and replays it without the bot: the replay's event trace and
run report are the recording run's, byte for byte. Then doctored copies of the recording are
refused with one message naming the file and the JSON path, and an unwritable recording path
is refused before the run. A run stopped by a signal leaves a recording that replays as well."""
import glob
import json
import os
import shutil
import signal
import subprocess
import sys
import time


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def run(game, args, expect_ok=True):
    r = subprocess.run([game, "--headless", "--quiet"] + args, capture_output=True, text=True, timeout=600)
    if expect_ok and r.returncode != 0:
        fail("%s exited with %d:\n%s%s" % (" ".join(args), r.returncode, r.stdout, r.stderr))
    return r


def same_files(p, pairs):
    for a, b in pairs:
        if open(p(a), "rb").read() != open(p(b), "rb").read():
            la, lb = open(p(a)).read().splitlines(), open(p(b)).read().splitlines()
            first = next((i for i in range(min(len(la), len(lb))) if la[i] != lb[i]), min(len(la), len(lb)))
            fail("%s and %s differ from line %d:\n  %s\n  %s" % (a, b, first + 1, la[first] if first < len(la) else "<end>",
                                                                  lb[first] if first < len(lb) else "<end>"))


def window(game, p, seconds):
    """The bot in a real window on the virtual X server, at the window's own frame times."""
    rec = p("window.json")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    r = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 720x1280x24", game, "--autoplay", "--seed", "5", "--seconds", seconds,
                        "--record-input", rec, "--trace-events", p("w1.jsonl"), "--report", p("w1.json"), "--data-dir",
                        p("wd1"), "--quiet"], capture_output=True, text=True, timeout=600, env=env)
    if r.returncode != 0:
        fail("the window run exited with %d:\n%s%s" % (r.returncode, r.stdout, r.stderr))
    run(game, ["--input-script", rec, "--replay", "--trace-events", p("w2.jsonl"), "--report", p("w2.json"), "--data-dir", p("wd2")])
    recording = json.load(open(rec))
    if len({f["dt"] for f in recording["frames"]}) < 2 or not any(e["type"] == "down" for e in recording["events"]):
        fail("the window recording has one frame time or no touch: not a window session")
    if "PlayStart" not in open(p("w1.jsonl")).read():
        fail("the bot did not start play in the window")
    same_files(p, (("w1.jsonl", "w2.jsonl"), ("w1.json", "w2.json")))
    print("headless replay of %d window frames matches the window run" % sum(f["count"] for f in recording["frames"]))


def main():
    game, work, seconds = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    p = lambda name: os.path.join(work, name)
    if len(sys.argv) > 4 and sys.argv[4] == "--window":
        window(game, p, seconds)
        return
    rec = p("input.json")
    run(game, ["--autoplay", "--seed", "7", "--seconds", seconds, "--record-input", rec, "--trace-events", p("t1.jsonl"),
               "--report", p("r1.json"), "--data-dir", p("d1")])
    run(game, ["--seed", "7", "--seconds", seconds, "--input-script", rec, "--replay", "--trace-events", p("t2.jsonl"),
               "--report", p("r2.json"), "--data-dir", p("d2")])

    report = json.load(open(p("r1.json")))
    if len(report["levels"]) < 2 or not all(lv["completed"] for lv in report["levels"][:2]):
        fail("the recorded run did not complete two levels: %s" % [(lv["scene"], lv["completed"]) for lv in report["levels"]])
    recording = json.load(open(rec))
    if not any(e["type"] == "down" for e in recording["events"]):
        fail("the recording holds no finger down")
    same_files(p, (("t1.jsonl", "t2.jsonl"), ("r1.json", "r2.json")))
    if glob.glob(glob.escape(rec) + ".tmp*"):
        fail("the recording's temporary file was left behind")

    # A run stopped from outside still leaves its whole recording, and that replays too.
    stopped = subprocess.Popen([game, "--headless", "--quiet", "--autoplay", "--seed", "9", "--seconds", "100000", "--record-input",
                                p("stopped.json"), "--trace-events", p("s1.jsonl"), "--report", p("s1.json"), "--data-dir", p("ds1")],
                               stdout=subprocess.DEVNULL)
    time.sleep(3)
    stopped.send_signal(signal.SIGTERM)
    if stopped.wait(timeout=60) != 0:
        fail("the stopped run exited with %d" % stopped.returncode)
    run(game, ["--input-script", p("stopped.json"), "--replay", "--trace-events", p("s2.jsonl"), "--report", p("s2.json"),
               "--data-dir", p("ds2")])
    same_files(p, (("s1.jsonl", "s2.jsonl"), ("s1.json", "s2.json")))

    # Doctored recordings: each refused with the file and the place named, nothing played.
    def doctored(change):
        d = json.loads(json.dumps(recording))
        change(d)
        return d

    def put(key, value):
        return lambda d: d.__setitem__(key, value)

    cases = [
        (put("build", "other build"), "/build: recorded by build \"other build\", this is build"),
        (lambda d: d.pop("build"), "/build: missing"),
        (put("tempo", 2), "/tempo: unknown key 'tempo'"),
        (lambda d: d["frames"][0].__setitem__("speed", 1), "/frames/0/speed: unknown key 'speed'"),
        (lambda d: d["events"][0].__setitem__("pressure", 1), "/events/0/pressure: unknown key 'pressure'"),
        (put("launch", ["--level", "Level02"]), "/launch: recorded with \"--level Level02\", this run has \"\""),
        (lambda d: d.pop("seed"), "/seed: missing"),
        (put("seed", -1), "/seed: expected a whole number"),
        (lambda d: d.pop("frames"), "/frames: missing"),
        (lambda d: d["frames"][0].__setitem__("dt", "fast"), "/frames/0/dt: expected number, got string"),
        (lambda d: d["events"][-1].__setitem__("frame", 10 ** 9), "/events/%d/frame: frame 1000000000 is past the"
         % (len(recording["events"]) - 1)),
        # Runs that would wrap a 64-bit frame count round.
        (lambda d: d.__setitem__("frames", [dict(d["frames"][0], count=2 ** 53)] * 1025),
         "/frames/0/count: the frame runs add up to more than 1000000000 frames"),
    ]
    bad = p("bad.json")
    for change, message in cases:
        json.dump(doctored(change), open(bad, "w"))
        r = run(game, ["--seconds", "1", "--input-script", bad, "--replay", "--data-dir", p("d3")], expect_ok=False)
        if r.returncode == 0 or (bad + ": " + message) not in r.stderr or len(r.stderr.strip().splitlines()) != 1:
            fail("expected one message '%s: %s', got exit %d:\n%s" % (bad, message, r.returncode, r.stderr))
    # Frames of no time never reach --seconds: the replay still ends, after the frames that limit
    # allows at the shortest frame time (0.1 ms), and says so.
    json.dump(doctored(lambda d: d.update(frames=[dict(d["frames"][0], dt=0, count=10 ** 8)], events=[])), open(bad, "w"))
    try:
        r = subprocess.run([game, "--headless", "--seconds", "0.5", "--input-script", bad, "--replay", "--data-dir", p("d4")],
                           capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        fail("a replay of frames of no time ran past --seconds 0.5")
    if r.returncode != 0 or "Headless run: 5000 frames" not in r.stdout or \
            bad + ": frames too short to reach --seconds; the replay stopped after 5000 frames" not in r.stdout + r.stderr:
        fail("a replay of frames of no time did not stop after 5000 frames with a warning (exit %d):\n%s%s"
             % (r.returncode, r.stdout, r.stderr))
    r = run(game, ["--seed", "8", "--seconds", "1", "--input-script", rec, "--replay", "--data-dir", p("d3")], expect_ok=False)
    if r.returncode == 0 or rec + ": /seed: recorded with seed 7, --seed asks for 8" not in r.stderr:
        fail("a replay with another seed was not refused:\n" + r.stderr)
    r = run(game, ["--seconds", "1", "--record-input", work, "--data-dir", p("d3")], expect_ok=False)
    if r.returncode == 0 or "--record-input " + work + ": is a folder, not a file" not in r.stderr:
        fail("a recording path that cannot be written was not refused:\n" + r.stderr)
    print("replay of %d frames and %d events matches the recorded run" %
          (sum(f["count"] for f in recording["frames"]), len(recording["events"])))


main()
