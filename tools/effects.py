"""Small effect objects the prefabs and scenes share: particle bursts and sparkles."""

from scene_nodes import rgba


def particles(node, color, end_color=None, **fields):
    """A ParticleSystem: colour fades to end_color (default: the same, clear); with no colour, the
    fields give it (colorOverLife)."""
    colors = {}
    if color is not None:
        end = end_color if end_color is not None else list(color[:3]) + [0]
        colors = dict(startColor=rgba(color) if len(color) == 3 else list(color), endColor=list(end))
    node.comp("ParticleSystem", **colors, **fields)
    return node


def sparkle(parent, color, radius=1.5, rate=6, height=1.5):
    """Small additive sparks rising around a thing worth picking up."""
    return particles(parent.child("Sparkle"), list(color) + [1], rate=rate, radius=radius, velocity=[0, height, 0],
                     spread=0.4, lifetime=1.4, startSize=0.9, endSize=0.2, additive=True, texture="@spark",
                     maxParticles=24)
