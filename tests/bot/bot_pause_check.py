#!/usr/bin/env python3
"""The bot's game loses focus in the run and is paused with Escape later: the bot taps RESUME
each time, as a player would, and still wins its levels.

usage: bot_pause_check.py GAME WORKDIR"""
import json
import os
import sys

from bot_run import fail, play

game, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
script = os.path.join(work, "pauses.json")
with open(script, "w") as f:
    json.dump({"events": [
        {"time": 20, "type": "focus", "state": "lost"},
        {"time": 21, "type": "focus", "state": "gained"},
        {"time": 70, "type": "key", "key": "Escape", "action": "down"},
        {"time": 70.05, "type": "key", "key": "Escape", "action": "up"}]}, f)
events, doc, _ = play(game, os.path.join(work, "run"), 200, ["--seed", "3", "--input-script", script])
paused, resumed = events.count("GamePaused"), events.count("GameResumed")
if paused != 2 or resumed != 2:
    fail("expected two pauses, each resumed; got %d GamePaused and %d GameResumed" % (paused, resumed))
won = sum(1 for l in doc["levels"] if l.get("completed") is True)
if won < 3:
    fail("the bot won %d level(s) in 200 s after the pauses" % won)
print("ok: two pauses resumed by the bot, %d levels won" % won)
