"""Rewrites a .glb so that the same model always gives the same bytes.

Blender's modifiers run on threads: from run to run the vertices come out in
another order and their last bits differ. Here every float is rounded (to
1e-4: a tenth of a millimetre, a ten-thousandth of a normal) and each
primitive's vertices and triangles are sorted, which leaves the model as it
was and the file the same each time. An animation channel that holds one
value all through (a joint's length, its scale) keeps a single key.
"""

import json
import struct

import numpy as np

COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
DTYPES = {5126: np.float32, 5125: np.uint32, 5123: np.uint16, 5121: np.uint8}


def read_glb(path):
    data = open(path, "rb").read()
    length = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + length])
    blob = data[20 + length + 8:]
    return doc, blob


def accessor_array(doc, blob, index):
    a = doc["accessors"][index]
    view = doc["bufferViews"][a["bufferView"]]
    width = COMPONENTS[a["type"]]
    dtype = np.dtype(DTYPES[a["componentType"]])
    start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    stride = view.get("byteStride", width * dtype.itemsize)
    rows = [np.frombuffer(blob, dtype, width, start + i * stride) for i in range(a["count"])]
    return np.array(rows, dtype=dtype).reshape(a["count"], width)


def hold_channels(doc, arrays):
    """Samplers whose every key has the same value get one key at time 0;
    then the accessors nothing uses are dropped and the rest renumbered."""
    start = None
    for anim in doc.get("animations", []):
        for sampler in anim["samplers"]:
            out = arrays[sampler["output"]]
            if sampler.get("interpolation", "LINEAR") == "CUBICSPLINE" or len(out) < 2 or not (out == out[0]).all():
                continue
            if start is None:
                start = len(doc["accessors"])
                doc["accessors"].append(dict(doc["accessors"][sampler["input"]], count=1, min=[0.0], max=[0.0]))
                arrays[start] = np.zeros((1, 1), np.float32)
            held = len(doc["accessors"])
            doc["accessors"].append(dict(doc["accessors"][sampler["output"]], count=1))
            arrays[held] = out[:1]
            sampler["input"], sampler["output"] = start, held
    used = set()
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            used.update(prim["attributes"].values())
            used.add(prim["indices"])
    for skin in doc.get("skins", []):
        if "inverseBindMatrices" in skin:
            used.add(skin["inverseBindMatrices"])
    for anim in doc.get("animations", []):
        for sampler in anim["samplers"]:
            used.update((sampler["input"], sampler["output"]))
    keep = sorted(used)
    renumber = {old: new for new, old in enumerate(keep)}
    doc["accessors"] = [doc["accessors"][i] for i in keep]
    moved = {renumber[i]: arrays[i] for i in keep}
    arrays.clear()
    arrays.update(moved)
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            prim["attributes"] = {k: renumber[v] for k, v in prim["attributes"].items()}
            prim["indices"] = renumber[prim["indices"]]
    for skin in doc.get("skins", []):
        if "inverseBindMatrices" in skin:
            skin["inverseBindMatrices"] = renumber[skin["inverseBindMatrices"]]
    for anim in doc.get("animations", []):
        for sampler in anim["samplers"]:
            sampler["input"], sampler["output"] = renumber[sampler["input"]], renumber[sampler["output"]]


def canonical(path):
    doc, blob = read_glb(path)
    arrays = {}  # accessor index -> new array
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            names = sorted(prim["attributes"])
            attrs = {n: accessor_array(doc, blob, prim["attributes"][n]) for n in names}
            for n in names:
                if attrs[n].dtype == np.float32:
                    attrs[n] = (np.round(attrs[n], 4) + 0.0).astype(np.float32)  # no -0
            indices = accessor_array(doc, blob, prim["indices"]).reshape(-1)
            # One key per vertex: its attributes in name order.
            keys = np.concatenate([attrs[n].astype(np.float64) for n in names], axis=1)
            order = np.lexsort(keys.T[::-1])
            where = np.empty_like(order)
            where[order] = np.arange(len(order))
            for n in names:
                arrays[prim["attributes"][n]] = attrs[n][order]
            tris = where[indices].reshape(-1, 3)
            # Each triangle from its lowest index, winding kept; then sorted.
            first = np.argmin(tris, axis=1)
            tris = np.array([np.roll(t, -f) for t, f in zip(tris, first)])
            tris = tris[np.lexsort(tris.T[::-1])]
            arrays[prim["indices"]] = tris.reshape(-1, 1).astype(DTYPES[doc["accessors"][prim["indices"]]["componentType"]])
    for i, a in enumerate(doc["accessors"]):
        if i not in arrays:
            arr = accessor_array(doc, blob, i)
            arrays[i] = (np.round(arr, 4) + 0.0).astype(np.float32) if arr.dtype == np.float32 else arr
    hold_channels(doc, arrays)
    # One buffer view per accessor, packed in accessor order.
    out = bytearray()
    views = []
    for i, a in enumerate(doc["accessors"]):
        while len(out) % 4:
            out.append(0)
        raw = np.ascontiguousarray(arrays[i]).tobytes()
        view = {"buffer": 0, "byteOffset": len(out), "byteLength": len(raw)}
        old = doc["bufferViews"][a["bufferView"]]
        if "target" in old:
            view["target"] = old["target"]
        views.append(view)
        out += raw
        a["bufferView"] = i
        a.pop("byteOffset", None)
        if "min" in a:
            a["min"] = [float(x) for x in arrays[i].min(axis=0)]
            a["max"] = [float(x) for x in arrays[i].max(axis=0)]
    while len(out) % 4:
        out.append(0)
    doc["bufferViews"] = views
    doc["buffers"] = [{"byteLength": len(out)}]
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    text += b" " * (-len(text) % 4)
    glb = struct.pack("<4sII", b"glTF", 2, 12 + 8 + len(text) + 8 + len(out))
    glb += struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(out), b"BIN\0") + bytes(out)
    open(path, "wb").write(glb)
