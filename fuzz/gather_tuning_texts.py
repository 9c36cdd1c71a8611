#!/usr/bin/env python3
"""Writes each stored tuning text of the tuning asset to its own file, as seeds for the fuzzer."""
import json
import os
import sys

asset, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
with open(asset) as f:
    outputs = json.load(f)["fields"]["m_OutPuts"]
for entry in outputs:
    with open(os.path.join(out, entry["m_Key"] + ".json"), "w") as f:
        f.write(entry["m_OutPut"])
open(os.path.join(out, ".gathered"), "w").close()
