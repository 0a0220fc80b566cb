"""The objects a generated scene or prefab file is made of.

Nodes with their components, fields that refer to other nodes or to prefab
files, and the primitive meshes; shared by the content scripts in tools/.
"""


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
        self.components.append((type_name, fields))
        return self

    def override(self, component, path="", **fields):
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
