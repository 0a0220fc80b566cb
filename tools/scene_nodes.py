"""The objects a generated scene or prefab file is made of.

Nodes with their components, fields that refer to other nodes or to prefab
files, and the primitive meshes; shared by the content scripts in tools/.
Every component and its fields are checked against tools/types.json, the
game's own list of its component types (`game --types`), as the script
adds them: a name or value the game would refuse fails the script at its
line.
"""

import json
import os
import sys

TYPES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "types.json")


class ScriptError(Exception):
    """A component the game would refuse, with the script line that adds it."""


def _load_types():
    with open(TYPES_FILE, encoding="utf-8") as f:
        return {t["name"]: t for t in json.load(f)["types"]}


TYPES = _load_types()


class Ref:
    """A reference field: a path from the top of the file, known once written."""

    def __init__(self, target):
        self.target = target

    def path(self):
        return self.target if isinstance(self.target, str) else self.target.path


class Prefab:
    """A template field naming a prefab file."""

    def __init__(self, name):
        self.name = name


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _binding_problem(b):
    if not isinstance(b, dict) or not all(isinstance(b.get(k), (str, Ref)) for k in ("target", "component", "method")):
        return "a binding needs \"target\", \"component\" and \"method\""
    target_type = TYPES.get(b["component"])
    if target_type is None:
        return "binding names unknown component type '%s'" % b["component"]
    methods = {m["name"]: m["arg"] for m in target_type["methods"]}
    if b["method"] not in methods:
        return "component '%s' has no handler '%s'" % (b["component"], b["method"])
    if (methods[b["method"]] == "none") == ("arg" in b):
        return "handler '%s' %s" % (b["method"], "takes no argument" if "arg" in b else "needs an \"arg\"")
    return None


def value_problem(v, type_name):
    """Why v cannot be a field of the type the game lists, or None."""
    if type_name.startswith("[") and type_name.endswith("]"):
        if not isinstance(v, (list, tuple)):
            return "expected an array (%s)" % type_name
        for i, e in enumerate(v):
            problem = value_problem(e, type_name[1:-1])
            if problem:
                return "element %d: %s" % (i, problem)
        return None
    if type_name.startswith("enum "):
        names = type_name[5:].split("|")
        return None if v in names else "expected one of %s" % ", ".join(names)
    if type_name.startswith("ref "):
        return None if v is None or isinstance(v, (str, Ref)) else "expected an object path or None"
    if type_name.startswith("{"):
        keys = type_name[1:-1].split(",")
        if not isinstance(v, dict):
            return "expected an object with %s" % ", ".join(keys)
        unknown = [k for k in v if k not in keys]
        if unknown:
            return "unknown key '%s' (expected %s)" % (unknown[0], ", ".join(keys))
        return None if all(isinstance(e, str) for e in v.values()) else "expected texts"
    if type_name.startswith("vec") or type_name == "rotation":
        n = 3 if type_name == "rotation" else int(type_name[3:])
        ok = isinstance(v, (list, tuple)) and len(v) == n and all(_number(e) for e in v)
        return None if ok else "expected %d numbers" % n
    checks = {
        "bool": lambda: isinstance(v, bool),
        "int": lambda: isinstance(v, int) and not isinstance(v, bool),
        "float": lambda: _number(v),
        "string": lambda: isinstance(v, str),
        "object": lambda: v is None or isinstance(v, (str, Ref, Prefab)),
        "controller": lambda: isinstance(v, (str, dict)),
    }
    if type_name == "event":
        if not isinstance(v, (list, tuple)):
            return "expected a list of bindings"
        return next((p for p in map(_binding_problem, v) if p), None)
    if type_name not in checks:
        return None
    return None if checks[type_name]() else "expected %s" % type_name


def _script_line():
    """file:line of the content script that called into this module."""
    frame = sys._getframe(1)
    while frame and os.path.abspath(frame.f_code.co_filename) == os.path.abspath(__file__):
        frame = frame.f_back
    if frame is None:
        return "?"
    return "%s:%d" % (os.path.relpath(frame.f_code.co_filename), frame.f_lineno)


def check_component(type_name, fields):
    """Fails with the script's line when the game has no such component,
    field, or takes no such value there."""
    t = TYPES.get(type_name)
    problem = None
    if t is None:
        problem = "unknown component type '%s'" % type_name
    else:
        known = {f["name"]: f["type"] for f in t["fields"]}
        for name, value in fields.items():
            if name == "enabled":
                problem = None if isinstance(value, bool) else "field 'enabled': expected bool"
            elif name not in known:
                problem = "component '%s' has no field '%s'" % (type_name, name)
            else:
                detail = value_problem(value, known[name])
                problem = detail and "field '%s' of %s: %s" % (name, type_name, detail)
            if problem:
                break
    if problem:
        raise ScriptError("%s: %s" % (_script_line(), problem))


def resolve(v):
    if isinstance(v, Ref):
        return v.path()
    if isinstance(v, Prefab):
        return {"prefab": v.name}
    if isinstance(v, (list, tuple)):
        return [resolve(e) for e in v]
    if isinstance(v, dict):
        return {k: resolve(e) for k, e in v.items()}
    return v


class Node:
    KEYS = ("prefab", "tag", "layer", "active", "position", "rotation", "scale")

    def __init__(self, name, **props):
        assert name and "/" not in name, name
        unknown = set(props) - set(self.KEYS)
        assert not unknown, unknown
        self.name = name
        self.parent = None
        self.props = {k: v for k, v in props.items() if v is not None}
        self.components = []
        self.children = []
        self.overrides = []

    def child(self, name, **props):
        assert all(c.name != name for c in self.children), "two children named " + name + " under " + self.path
        node = Node(name, **props)
        node.parent = self
        self.children.append(node)
        return node

    def comp(self, type_name, **fields):
        check_component(type_name, fields)
        self.components.append((type_name, fields))
        return self

    def override(self, component, path="", **fields):
        check_component(component, fields)
        self.overrides.append((path, component, fields))
        return self

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def json(self):
        d = {"name": self.name}
        for key in self.KEYS:
            if key in self.props:
                d[key] = self.props[key]
        if self.overrides:
            d["overrides"] = []
            for path, component, fields in self.overrides:
                o = {"component": component, "fields": resolve(fields)}
                if path:
                    o = {"path": path, **o}
                d["overrides"].append(o)
        if self.components:
            d["components"] = [dict(type=t, **resolve(f)) for t, f in self.components]
        if self.children:
            d["children"] = [c.json() for c in self.children]
        return d


def scene_json(roots):
    names = [r.name for r in roots]
    assert len(names) == len(set(names)), "two roots with one name"
    return {"objects": [r.json() for r in roots]}


def rgba(c):
    c = list(c)
    return c if len(c) == 4 else c + [1]


BASE_SIZE = {"box": (1, 1, 1), "sphere": (1, 1, 1), "cylinder": (1, 2, 1), "capsule": (1, 2, 1),
             "cone": (1, 1, 1), "plane": (10, 1, 10)}


def mesh(parent, name, shape, pos, size, color=None, rot=None, material=None, shadows=True, layer=None):
    """A primitive of the given outer size (x, y, z) at pos in the parent."""
    b = BASE_SIZE[shape]
    node = parent.child(name, position=list(pos), rotation=list(rot) if rot else None,
                        scale=[size[0] / b[0], size[1] / b[1], size[2] / b[2]], layer=layer)
    fields = {"mesh": shape}
    if material:
        fields["material"] = material
    if color is not None:
        fields["color"] = rgba(color)
    if not shadows:
        fields["castShadows"] = False
    node.comp("MeshRenderer", **fields)
    return node
