#!/usr/bin/env python3
"""Writes the libFuzzer dictionary for the asset, prefs and input-script targets: every key found
in the shipped assets (field names), every type name and asset path among their values, the
preference keys, plus JSON's own tokens.

usage: make_dictionary.py ASSETS_DIR > fuzz.dict
"""
import json
import os
import sys

JSON_TOKENS = ["{", "}", "[", "]", ":", ",", "\"", "true", "false", "null", "-0", "1e400", "1e-400", "0.5", "-1",
               "2147483648", "\\u0000", "\\ud800"]
WORDS = set()


PREFERENCE_KEYS = ["ls_current_level", "vibro_enabled", "c_wallet_0", "c_wallet_1", "c_wallet_2",
                   "M_LS_SHUFFLE_last_id_value_levels_collection_a", "M_LS_SHUFFLE_last_value_levels_collection_a"]
INPUT_WORDS = ["t", "type", "x", "y", "down", "move", "up"]


def walk(value, key=None):
    if isinstance(value, dict):
        for k, item in value.items():
            WORDS.add(k)
            walk(item, k)
    elif isinstance(value, list):
        for item in value:
            walk(item, key)
    elif isinstance(value, str) and len(value) <= 80 and (key == "type" or value.endswith(".json")):
        WORDS.add(value)


def main():
    root = sys.argv[1]
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith(".json"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    walk(json.load(f))
    WORDS.update(PREFERENCE_KEYS)
    WORDS.update(INPUT_WORDS)
    out = ['"%s"' % t.replace("\\", "\\\\").replace('"', '\\"') for t in JSON_TOKENS]
    out += ['"\\"%s\\""' % w.replace("\\", "\\\\").replace('"', '\\"') for w in sorted(WORDS)]
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
