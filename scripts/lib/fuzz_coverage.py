#!/usr/bin/env python3
"""Source coverage of one fuzz target's corpus, from `llvm-cov export` JSON.

  llvm-cov export <binary> -instr-profile=<profdata> | fuzz_coverage.py <source root>

For each source file under src/ in which the corpus ran anything: lines and
branch outcomes run, and the functions the corpus never reached.
"""
import json
import os
import subprocess
import sys


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
        return out.stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return names


def main():
    root = os.path.realpath(sys.argv[1])
    data = json.load(sys.stdin)["data"][0]
    files = {}
    for f in data["files"]:
        path = os.path.relpath(os.path.realpath(f["filename"]), root)
        if path.startswith("src" + os.sep):
            files[path] = f
    unreached = {}
    for fn in data["functions"]:
        path = os.path.relpath(os.path.realpath(fn["filenames"][0]), root)
        if path in files and fn["count"] == 0:
            unreached.setdefault(path, []).append(fn["name"].split(":")[-1])
    for path in sorted(files):
        s = files[path]["summary"]
        if s["functions"]["covered"] == 0:
            continue
        lines, branches = s["lines"], s["branches"]
        missed = unreached.get(path, [])
        text = f"  {path}: lines {lines['covered']}/{lines['count']}, branch outcomes {branches['covered']}/{branches['count']}"
        if missed:
            short = [n.replace("(anonymous namespace)", "{anon}").split("(")[0] for n in demangle(missed)]
            text += "; never run: " + ", ".join(sorted(set(short)))
        print(text)


if __name__ == "__main__":
    main()
