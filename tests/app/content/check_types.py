"""Checks the game's component types against the sources and the tools.

    check_types.py GAME SOURCE_DIR list     tools/types.json is what `GAME --types` writes
    check_types.py GAME SOURCE_DIR fields   a class's public data members are its scene fields

The second reads each registered class's header and the bind() beside it:
every public data member above the line "// Run-time state, not scene
fields" is bound as a field (by its own or a base's bind), every one below
it is not, and the bound members are the fields `--types` lists.
"""

import glob
import json
import os
import re
import subprocess
import sys

MARKER = "// Run-time state, not scene fields"
ACCESS = re.compile(r"^\s*(public|private|protected):\s*$")
SKIPPED = re.compile(r"^(static|using|friend|typedef|enum|struct|class|template|virtual|explicit|constexpr|~|\[\[|"
                     r"operator)\b")
MEMBER = re.compile(r"^(?:const\s+|mutable\s+)?[\w:<>,\s\*&]+?[\s\*&>](\w+)\s*(?:=[^;]*|\{[^;]*\})?;$")


def game_types(game):
    out = subprocess.run([game, "--types"], check=True, capture_output=True, text=True).stdout
    return out, {t["name"]: t for t in json.loads(out)["types"]}


def class_body(text, name):
    m = re.search(r"^(class|struct) %s\b[^;{]*\{" % re.escape(name), text, re.M)
    if not m:
        return None, None
    depth, i = 1, m.end()
    while depth:
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return text[m.end():i - 1], m.group(1) == "struct"


def public_members(body, is_struct):
    """(name, below_marker) of each public non-static data member."""
    access = "public" if is_struct else "private"
    depth, statement, below, found = 0, "", False, []
    for line in body.split("\n"):
        stripped = line.strip()
        if depth == 0 and ACCESS.match(line):
            access = ACCESS.match(line).group(1)
            continue
        if depth == 0 and stripped.startswith(MARKER):
            below = True
        code = re.sub(r"//.*", "", stripped)
        if depth == 0:
            statement += " " + code
        depth += code.count("{") - code.count("}")
        if depth == 0 and statement.strip().endswith((";", "}")):
            s, statement = statement.strip(), ""
            if access != "public" or SKIPPED.match(s) or "(" in s.split("=")[0].split("{")[0]:
                continue
            m = MEMBER.match(s)
            if m:
                found.append((m.group(1), below))
    return found


def bound_members(sources, name):
    """The members bind() of class `name` binds, and its base class."""
    for text in sources:
        m = re.search(r"void %s::bind\(engine::Binder<%s>& binder\) \{(.*?)\n\}" % (name, name), text, re.S)
        if m:
            base = re.search(r"\.base<([\w:]+)>\(\)", m.group(1))
            fields = re.findall(r'\.field\("(\w+)", &%s::(\w+)\)' % name, m.group(1))
            return fields, base.group(1).split("::")[-1] if base else None
    return [], None


def check_fields(root, types):
    headers = {p: open(p, encoding="utf-8").read() for p in glob.glob(os.path.join(root, "src/**/*.h"), recursive=True)}
    sources = [open(p, encoding="utf-8").read() for p in glob.glob(os.path.join(root, "src/**/*.cpp"), recursive=True)]
    problems = []
    for name, t in sorted(types.items()):
        found = [(p, class_body(text, name)) for p, text in headers.items()]
        found = [(p, b) for p, b in found if b[0] is not None]
        if len(found) != 1:
            problems.append("%s: %d class definitions found" % (name, len(found)))
            continue
        path, (body, is_struct) = found[0]
        where = os.path.relpath(path, root)
        bound, chain, base = {}, [], name
        while base:
            fields, parent = bound_members(sources, base)
            chain.append(base)
            for field, member in fields:
                bound[member] = field
            base = parent
        listed = [f["name"] for f in t["fields"]]
        if sorted(bound.values()) != sorted(listed):
            problems.append("%s: bind() of %s binds %s, --types lists %s" %
                            (name, " and ".join(chain), sorted(bound.values()), sorted(listed)))
        for member, below in public_members(body, is_struct):
            if member in bound and below:
                problems.append("%s: %s is a scene field below \"%s\"" % (where, member, MARKER))
            elif member not in bound and not below:
                problems.append("%s: public member %s of %s is no scene field: bind it, make it private or put it "
                                "below \"%s\"" % (where, member, name, MARKER))
    return problems


def main(argv):
    game, root, what = argv
    text, types = game_types(game)
    if what == "list":
        path = os.path.join(root, "tools", "types.json")
        with open(path, encoding="utf-8") as f:
            committed = f.read()
        if committed.rstrip("\n") != text.rstrip("\n"):
            print("tools/types.json differs from `game --types`: run game --types > tools/types.json")
            return 1
        print("tools/types.json lists the game's %d component types" % len(types))
        return 0
    problems = check_fields(root, types)
    for p in problems:
        print(p)
    if not problems:
        print("%d component types: public members are their fields" % len(types))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
