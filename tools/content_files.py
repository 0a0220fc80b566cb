"""The generated content files: stable JSON text under content/, and the command line every
content script shares (write, --out DIR, --check).
"""

import argparse
import filecmp
import json
import os
import sys
import tempfile

from scene_nodes import ScriptError

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


def num(x):
    """Rounded numbers, whole ones written as integers, so files stay stable."""
    if isinstance(x, bool) or x is None or isinstance(x, str):
        return x
    if isinstance(x, int):
        return x
    if isinstance(x, float):
        v = round(x, 4)
        if v == int(v) and abs(v) < 1e9:
            return int(v)
        return v
    if isinstance(x, (list, tuple)):
        return [num(e) for e in x]
    if isinstance(x, dict):
        return {k: num(v) for k, v in x.items()}
    raise TypeError("cannot write %r" % (x,))


def dumps(v, indent=0):
    compact = json.dumps(v, separators=(", ", ": "))
    if not isinstance(v, (list, dict)) or not v or len(compact) + indent <= 100:
        return compact
    pad = " " * (indent + 1)
    end = " " * indent
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dumps(e, indent + 1) for e in v) + "\n" + end + "]"
    items = (pad + json.dumps(k) + ": " + dumps(e, indent + 1) for k, e in v.items())
    return "{\n" + ",\n".join(items) + "\n" + end + "}"


class Output:
    def __init__(self, root):
        self.root = root
        self.files = {}

    def put(self, rel, data):
        assert rel not in self.files, rel
        self.files[rel] = dumps(num(data)) + "\n"

    def write(self):
        for rel, text in sorted(self.files.items()):
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)


def check(script, generate, owned_folders):
    """Compares content/ with a fresh run of `generate`; 1 with what differs."""
    with tempfile.TemporaryDirectory() as tmp:
        files = generate(tmp)
        problems = []
        for rel in files:
            committed = os.path.join(CONTENT, rel)
            if not os.path.exists(committed):
                problems.append("missing: content/" + rel)
            elif not filecmp.cmp(committed, os.path.join(tmp, rel), shallow=False):
                problems.append("differs: content/" + rel)
        for folder in owned_folders:
            here = os.path.join(CONTENT, folder)
            for dirpath, _, names in os.walk(here):
                for n in names:
                    rel = os.path.relpath(os.path.join(dirpath, n), CONTENT).replace(os.sep, "/")
                    if rel not in files:
                        problems.append("not written by the generator: content/" + rel)
    for p in problems:
        print(p)
    if problems:
        print("content/ is out of date: run " + script)
        return 1
    print("content/ matches %s (%d files)" % (script, len(files)))
    return 0


def run(argv, doc, script, generate, owned_folders=()):
    """The command line of a content script: `generate(root)` writes its files
    under root and returns their names. Folders in owned_folders hold only
    files the script writes; --check names any other."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--out", help="write under this folder instead of content/")
    parser.add_argument("--check", action="store_true", help="compare content/ with a fresh run")
    args = parser.parse_args(argv)
    try:
        if args.check:
            return check(script, generate, owned_folders)
        files = generate(args.out or CONTENT)
    except ScriptError as e:
        print("%s: error: %s" % (script, e), file=sys.stderr)
        return 1
    print("wrote %d files under %s" % (len(files), args.out or CONTENT))
    return 0
