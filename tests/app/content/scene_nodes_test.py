"""tools/scene_nodes.py refuses what the game would refuse, at the script's line."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))

from scene_nodes import Node, Prefab, Ref, ScriptError  # noqa: E402


class ComponentChecks(unittest.TestCase):
    def refused(self, add):
        with self.assertRaises(ScriptError) as caught:
            add(Node("Probe"))
        return str(caught.exception)

    def test_names_the_script_line_of_an_unknown_component_or_field(self):
        line = sys._getframe().f_lineno + 1
        message = self.refused(lambda n: n.comp("Text", fontSizee=3))
        self.assertIn("scene_nodes_test.py:%d:" % line, message)
        self.assertIn("component 'Text' has no field 'fontSizee'", message)
        self.assertIn("unknown component type 'Txt'", self.refused(lambda n: n.comp("Txt")))
        self.assertIn("has no field 'speed'", self.refused(lambda n: n.override("Text", "Label", speed=1)))

    def test_refuses_values_of_the_wrong_type(self):
        cases = [
            ("Text", {"fontSize": "big"}, "expected float"),
            ("Camera", {"cullingMask": 1.5}, "expected int"),
            ("Camera", {"cullingMask": True}, "expected int"),
            ("Text", {"color": [1, 1, 1]}, "expected 4 numbers"),
            ("Text", {"horizontalAlignment": "centre"}, "expected one of left, center, right"),
            ("Image", {"fillAmount": "full"}, "expected float"),
            ("Button", {"interactable": 1}, "expected bool"),
            ("MeshRenderer", {"mesh": "cube"}, "expected one of box"),
            ("ThirdPersonInput", {"jumpInput": {"button": "a"}}, "unknown key 'button'"),
            ("Patrolligpoints", {"waypoints": [Ref("A"), 3]}, "element 1"),
            ("Button", {"onClick": [{"target": "A", "component": "Text", "method": "Go"}]},
             "component 'Text' has no handler 'Go'"),
            ("Button", {"onClick": [{"target": "A", "component": "Animation", "method": "play", "arg": 1}]},
             "takes no argument"),
            ("Text", {"enabled": "no"}, "expected bool"),
        ]
        for type_name, fields, expected in cases:
            with self.subTest(type_name=type_name, fields=fields):
                self.assertIn(expected, self.refused(lambda n: n.comp(type_name, **fields)))

    def test_takes_what_the_game_reads(self):
        node = Node("Probe")
        node.comp("Text", text="hi", fontSize=3, color=(1, 1, 1, 1), horizontalAlignment="right", enabled=False)
        node.comp("Image", fillAmount=1, fillMethod="radial360")
        node.comp("Patrolligpoints", waypoints=[Ref("A"), "B/C"], speed=2)
        node.comp("EnemyShooter", bullet=Prefab("effects/bullet"))
        node.comp("Button", onClick=[{"target": Ref("A"), "component": "Animation", "method": "play"}])
        self.assertEqual(len(node.components), 5)


if __name__ == "__main__":
    unittest.main()
