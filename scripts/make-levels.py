#!/usr/bin/env python3
"""Writes the game's ten levels and their scenery from the tables in this file.

    python3 scripts/make-levels.py          # rewrites the files below
    python3 scripts/make-levels.py --check  # exits 1 when a written file differs from the tables

To change a level, edit the tables (PALETTES, SCENERY, CARS, LEVELS) and rerun; then check with
`roadblaze --validate content` and play it with `roadblaze --debug-level game_level_N`. The files it
writes are committed content, but never edit them by hand: the next run overwrites them.

  content/templates/game_level_<1..10>.json         the levels: sky, light, road, waves, convoy
  content/templates/game_road_straight_<palette>    a straight road piece with that palette's roadside
  content/templates/game_road_turn_<palette>        the turn piece with that palette's roadside
  content/templates/game_scenery_<name>.json        roadside objects made of primitive meshes

The road pieces of a palette are the shared pieces (game_road_straight, game_road_turn) recoloured,
with their lamps and trees replaced by the palette's roadside. Roadside objects are children of the
piece's Model, the object the road turns after the corner, so they scroll, recycle and turn with
the piece. Only Python's standard library is used.
"""

import copy
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "content" / "templates"

# --- roadside objects ------------------------------------------------------------------------------
# name -> parts: (part name, mesh, position, scale, rotation or None, colour role, default colour,
# emission or None). A palette recolours a role ("leaf", "wood", "rock", ...) for all its objects.
SCENERY = {
    "tree": [
        ("Trunk", "cylinder", (0, 1.2, 0), (0.4, 1.2, 0.4), None, "wood", "#6A4A2A", None),
        ("Crown", "sphere", (0, 3.4, 0), (2.6, 2.8, 2.6), None, "leaf", "#3F6B2E", None),
    ],
    "pine": [
        ("Trunk", "cylinder", (0, 0.9, 0), (0.35, 0.9, 0.35), None, "wood", "#4E3620", None),
        ("Tier 0", "cylinder", (0, 2.1, 0), (2.8, 0.45, 2.8), None, "needle", "#2C5234", None),
        ("Tier 1", "cylinder", (0, 3.1, 0), (2.1, 0.45, 2.1), None, "needle", "#2C5234", None),
        ("Tier 2", "cylinder", (0, 4.1, 0), (1.4, 0.45, 1.4), None, "needle", "#2C5234", None),
        ("Top", "cylinder", (0, 5.0, 0), (0.7, 0.4, 0.7), None, "cap", "#2C5234", None),
    ],
    "bush": [
        ("Blob A", "sphere", (0, 0.45, 0), (1.8, 1.1, 1.6), None, "leaf", "#3F6B2E", None),
        ("Blob B", "sphere", (0.8, 0.35, 0.4), (1.2, 0.8, 1.1), None, "leaf", "#3F6B2E", None),
    ],
    "dead_tree": [
        ("Trunk", "cylinder", (0, 2.2, 0), (0.3, 2.2, 0.3), None, "bark", "#3A3028", None),
        ("Branch A", "box", (0.55, 3.5, 0), (0.14, 1.6, 0.14), (0, 0, -35), "bark", "#3A3028", None),
        ("Branch B", "box", (-0.5, 2.9, 0.2), (0.12, 1.3, 0.12), (20, 0, 40), "bark", "#3A3028", None),
    ],
    "cactus": [
        ("Stem", "capsule", (0, 1.7, 0), (0.6, 1.7, 0.6), None, "cactus", "#4E7A3A", None),
        ("Elbow L", "capsule", (-0.45, 1.5, 0), (0.3, 0.35, 0.3), (0, 0, 90), "cactus", "#4E7A3A", None),
        ("Arm L", "capsule", (-0.72, 2.05, 0), (0.32, 0.6, 0.32), None, "cactus", "#4E7A3A", None),
        ("Elbow R", "capsule", (0.42, 2.2, 0), (0.28, 0.3, 0.28), (0, 0, 90), "cactus", "#4E7A3A", None),
        ("Arm R", "capsule", (0.66, 2.6, 0), (0.3, 0.5, 0.3), None, "cactus", "#4E7A3A", None),
    ],
    "rock": [
        ("Rock A", "sphere", (0, 0.3, 0), (3.0, 1.7, 2.4), (0, 20, 8), "rock", "#7E7A72", None),
        ("Rock B", "sphere", (1.4, 0.2, 0.9), (1.6, 1.1, 1.4), (10, -30, 0), "rock", "#7E7A72", None),
    ],
    "boulder": [
        ("Block A", "box", (0, 0.6, 0), (2.2, 1.8, 1.9), (8, 30, 12), "rock", "#7E7A72", None),
        ("Block B", "box", (1.5, 0.3, -0.6), (1.2, 1.0, 1.1), (-6, 10, 20), "rock", "#7E7A72", None),
    ],
    "dune": [
        ("Sand", "sphere", (0, -0.4, 0), (18, 3.6, 9), None, "sand", "#D8B47A", None),
    ],
    "mesa": [
        ("Pillar", "box", (0, 6, 0), (8, 12, 7), (0, 12, 0), "cliff", "#A85A36", None),
        ("Band", "box", (0, 8.5, 0), (8.2, 0.8, 7.2), (0, 12, 0), "band", "#C8845A", None),
        ("Cap", "box", (0, 12.3, 0), (8.8, 0.6, 7.8), (0, 12, 0), "band", "#C8845A", None),
        ("Ledge", "box", (3.5, 2.5, 2.0), (5, 5, 5), (0, 40, 0), "cliff", "#A85A36", None),
    ],
    "pole": [
        ("Post", "cylinder", (0, 3.8, 0), (0.22, 3.8, 0.22), None, "wood", "#5E442C", None),
        ("Bar", "box", (0, 7.0, 0), (0.14, 0.14, 2.4), None, "wood", "#5E442C", None),
        ("Cap L", "box", (0, 7.15, -1.0), (0.12, 0.18, 0.12), None, "metal", "#C8C8C0", None),
        ("Cap R", "box", (0, 7.15, 1.0), (0.12, 0.18, 0.12), None, "metal", "#C8C8C0", None),
    ],
    "lamp": [  # its arm reaches along +Z: on the left of the road (z < 0) it leans over the road
        ("Post", "cylinder", (0, 2.5, 0), (0.18, 2.5, 0.18), None, "metal", "#7A7F86", None),
        ("Arm", "box", (0, 4.9, 0.9), (0.12, 0.12, 1.8), None, "metal", "#7A7F86", None),
        ("Bulb", "box", (0, 4.75, 1.7), (0.45, 0.25, 0.6), None, "bulb", "#FFF2C0", "#FFE9A0"),
    ],
    "fence": [
        ("Post 0", "box", (-4, 0.6, 0), (0.15, 1.2, 0.15), None, "wood", "#6E5236", None),
        ("Post 1", "box", (0, 0.6, 0), (0.15, 1.2, 0.15), None, "wood", "#6E5236", None),
        ("Post 2", "box", (4, 0.6, 0), (0.15, 1.2, 0.15), None, "wood", "#6E5236", None),
        ("Rail Top", "box", (0, 1.0, 0), (8.4, 0.12, 0.07), None, "wood", "#6E5236", None),
        ("Rail Low", "box", (0, 0.5, 0), (8.4, 0.12, 0.07), None, "wood", "#6E5236", None),
    ],
    "billboard": [  # its face looks along +Z
        ("Post L", "cylinder", (-2.2, 2.0, 0), (0.25, 2.0, 0.25), None, "metal", "#7A7F86", None),
        ("Post R", "cylinder", (2.2, 2.0, 0), (0.25, 2.0, 0.25), None, "metal", "#7A7F86", None),
        ("Board", "box", (0, 5.0, 0), (6.2, 3.0, 0.25), None, "board", "#E8E4D8", None),
        ("Panel", "box", (0, 5.0, 0.14), (5.4, 1.0, 0.05), None, "panel", "#D0402A", None),
    ],
    "building": [  # its windows look along +Z
        ("Block", "box", (0, 4, 0), (8, 8, 7), None, "wall", "#6A6E76", None),
        ("Roof", "box", (0, 8.2, 0), (8.4, 0.4, 7.4), None, "roof", "#3A3C42", None),
        ("Windows 0", "box", (0, 2.6, 3.52), (6.4, 0.9, 0.05), None, "window", "#FFD98A", "#C89A40"),
        ("Windows 1", "box", (0, 5.2, 3.52), (6.4, 0.9, 0.05), None, "window", "#FFD98A", "#C89A40"),
        ("Door", "box", (2.6, 1.0, 3.52), (1.2, 2.0, 0.05), None, "roof", "#3A3C42", None),
    ],
    "house": [  # its door looks along +Z
        ("Block", "box", (0, 1.8, 0), (6, 3.6, 5), None, "wall", "#C8B89A", None),
        ("Roof", "box", (0, 3.6, 0), (6.4, 2.6, 2.6), (45, 0, 0), "roof", "#8A3A2A", None),
        ("Door", "box", (1.6, 1.0, 2.52), (1.0, 2.0, 0.05), None, "wood", "#5E442C", None),
        ("Window", "box", (-1.4, 2.0, 2.52), (1.4, 1.0, 0.05), None, "window", "#FFD98A", "#C89A40"),
    ],
    "tank": [
        ("Tank", "cylinder", (0, 2.6, 0), (4.2, 2.6, 4.2), None, "metal", "#8A9098", None),
        ("Dome", "sphere", (0, 5.2, 0), (4.2, 1.2, 4.2), None, "metal", "#8A9098", None),
        ("Stripe", "cylinder", (0, 3.6, 0), (4.26, 0.25, 4.26), None, "panel", "#D0402A", None),
        ("Ladder", "box", (2.15, 2.6, 0), (0.1, 5.2, 0.5), None, "roof", "#3A3C42", None),
    ],
    "reeds": [
        ("Reed 0", "box", (0, 0.7, 0), (0.07, 1.4, 0.07), (6, 0, 4), "reed", "#8A8A4A", None),
        ("Reed 1", "box", (0.3, 0.6, 0.2), (0.07, 1.2, 0.07), (-5, 0, -8), "reed", "#8A8A4A", None),
        ("Reed 2", "box", (-0.25, 0.8, 0.15), (0.07, 1.6, 0.07), (0, 0, 10), "reed", "#8A8A4A", None),
        ("Reed 3", "box", (0.1, 0.5, -0.3), (0.07, 1.0, 0.07), (8, 0, 0), "reed", "#8A8A4A", None),
    ],
    "pond": [
        ("Water", "box", (0, 0.0, 0), (14, 0.06, 8), (0, 10, 0), "water", "#3A5A66", "#0E1E24"),
    ],
    "lava_rock": [
        ("Rock A", "sphere", (0, 0.3, 0), (3.0, 1.7, 2.4), (0, 20, 8), "rock", "#2A2220", None),
        ("Rock B", "sphere", (1.4, 0.2, 0.9), (1.6, 1.1, 1.4), (10, -30, 0), "rock", "#2A2220", None),
        ("Glow", "box", (0.3, 0.05, -0.2), (2.2, 0.1, 0.35), (0, 35, 0), "lava", "#FF6A1A", "#FF4A0A"),
    ],
    "basalt": [
        ("Column A", "cylinder", (0, 2.5, 0), (1.4, 2.5, 1.4), None, "rock", "#2E2A2A", None),
        ("Column B", "cylinder", (1.3, 1.6, 0.5), (1.3, 1.6, 1.3), None, "rock", "#2E2A2A", None),
        ("Column C", "cylinder", (-0.6, 3.4, 1.1), (1.2, 3.4, 1.2), None, "rock", "#2E2A2A", None),
        ("Ember", "sphere", (0.6, 0.1, -1.2), (1.0, 0.25, 0.8), None, "lava", "#FF6A1A", "#FF4A0A"),
    ],
    "snowdrift": [
        ("Drift", "sphere", (0, -0.3, 0), (7, 1.8, 4), None, "snow", "#F2F6FA", None),
    ],
}

# --- palettes --------------------------------------------------------------------------------------
# The look of a level: sun, ambient, fog (the sky is the fog's colour, so the horizon melts into
# it), the ground and the road, the colours of the roadside roles, and what stands beside the road.
# Roadside layout, in the piece's own frame (the road runs along X, the player looks towards -X):
# ("at", object, x, z, yaw) puts one object there; ("row", object, spacing along the road, first x,
# z, yaw, scale) repeats it along one side; ("scatter", object, count, |z| from, |z| to, smallest
# scale, largest scale) strews it on both sides (on the turn piece: anywhere clear of the bend).
# Spacings divide the piece's 105.6 so rows run on without a seam. Objects are SCENERY keys, or
# PROPS keys for things that can be shot.
# A palette with "pieces": None keeps the shared road pieces as they are.
PALETTES = {
    "meadow": {
        "sun": {"color": "#FFF4E0", "rotation": [50, -60, 0], "intensity": 1.1},
        "ambient": "#7C8AA0", "fog": "#9CC4E4", "fog_range": [40, 190], "ground": "#4F7A3A",
        "pieces": None,
    },
    "autumn": {
        "sun": {"color": "#FFD29A", "rotation": [26, -35, 0], "intensity": 1.15},
        "ambient": "#8A7A6E", "fog": "#E6C596", "fog_range": [35, 170], "ground": "#8C7A3C",
        "road": {"asphalt": "#3E3C3A", "kerb": "#C8C0B0", "edge": "#E8E2D4", "lane": "#F2D04A"},
        "roles": {"leaf": "#C8642A", "wood": "#5A3E26"},
        "straight": [
            ("at", "prop_crate", 30, 8.6, 20),
            ("row", "pole", 35.2, -44, -10.5, 0, 1.0),
            ("row", "fence", 26.4, -40, 11.5, 0, 1.0),
            ("scatter", "tree", 6, 16, 34, 0.9, 1.4),
            ("scatter", "bush", 4, 13, 26, 0.8, 1.3),
        ],
        "turn": [
            ("at", "prop_crate", -13, -7.5, 15),
            ("at", "prop_crate", -13.5, -6.2, 50),
            ("scatter", "tree", 8, 0, 0, 0.9, 1.5),
            ("scatter", "bush", 5, 0, 0, 0.8, 1.3),
            ("scatter", "house", 2, 0, 0, 1.0, 1.1),
        ],
        "tints": {"tree": [{"leaf": "#D89A2A"}, {"leaf": "#B83A22"}, {}]},
    },
    "desert": {
        "sun": {"color": "#FFF0D2", "rotation": [62, -80, 0], "intensity": 1.1},
        "ambient": "#94806A", "fog": "#E4CFA4", "fog_range": [45, 210], "ground": "#B8965E",
        "road": {"asphalt": "#57524C", "kerb": "#D8CCB0", "edge": "#EDE6D6", "lane": "#F0F0E8"},
        "roles": {"rock": "#B08A5E", "sand": "#DCBC84", "wood": "#7A5A3A"},
        "straight": [
            ("at", "prop_barrels", -20, -8.6, 0),
            ("at", "prop_crate", 36, 8.6, 30),
            ("row", "pole", 52.8, -30, -10.5, 0, 1.0),
            ("scatter", "cactus", 7, 10, 30, 0.8, 1.5),
            ("scatter", "rock", 4, 11, 32, 0.6, 1.2),
            ("scatter", "dune", 2, 34, 44, 0.8, 1.2),
        ],
        "turn": [
            ("at", "prop_barrels", -13, -7.5, 0),
            ("at", "prop_barrel", -13, 7, 0),
            ("scatter", "cactus", 8, 0, 0, 0.8, 1.5),
            ("scatter", "rock", 5, 0, 0, 0.7, 1.3),
            ("scatter", "dune", 3, 0, 0, 0.8, 1.2),
        ],
    },
    "dusk": {
        "sun": {"color": "#FF9A5C", "rotation": [10, -115, 0], "intensity": 1.0},
        "ambient": "#5E4E6C", "fog": "#C4786C", "fog_range": [30, 160], "ground": "#3E4630",
        "road": {"asphalt": "#34343A", "kerb": "#A8A4A8", "edge": "#D8D4D8", "lane": "#F2C04A"},
        "roles": {"leaf": "#2E4A2E", "bulb": "#FFD08A", "panel": "#2A8AC8"},
        "straight": [
            ("at", "prop_roadblock", 24, 8.6, 90),
            ("row", "lamp", 35.2, -35, -9.5, 0, 1.0),
            ("row", "lamp", 35.2, -17.4, 9.5, 180, 1.0),
            ("row", "billboard", 105.6, 10, -16, 0, 1.0),
            ("scatter", "tree", 4, 18, 34, 0.9, 1.3),
            ("scatter", "bush", 4, 12, 24, 0.8, 1.2),
        ],
        "turn": [
            ("at", "prop_roadblock", -12, -6.5, 0),
            ("at", "prop_barrel", -12.5, 7, 0),
            ("scatter", "tree", 8, 0, 0, 0.9, 1.4),
            ("scatter", "bush", 5, 0, 0, 0.8, 1.3),
        ],
    },
    "night": {
        "sun": {"color": "#9CAEFF", "rotation": [42, 30, 0], "intensity": 0.75},
        "ambient": "#404A70", "fog": "#1E2642", "fog_range": [25, 150], "ground": "#2C2E36",
        "road": {"asphalt": "#2A2A2E", "kerb": "#7A7A80", "edge": "#C8C8C8", "lane": "#E8C040"},
        "roles": {"wall": "#3E424C", "roof": "#22242A", "window": "#FFD47A", "bulb": "#FFE8B0"},
        "straight": [
            ("at", "prop_roadblock", -8, -8.6, 90),
            ("at", "prop_barrels", 42, 8.6, 0),
            ("row", "lamp", 26.4, -40, -9.5, 0, 1.0),
            ("row", "lamp", 26.4, -27, 9.5, 180, 1.0),
            ("row", "building", 26.4, -44, -19, 0, 1.0),
            ("row", "building", 26.4, -36, 20, 180, 1.0),
        ],
        "turn": [
            ("at", "prop_roadblock", -12, -6.5, 0),
            ("at", "prop_roadblock", -12, 6.5, 0),
            ("scatter", "building", 7, 0, 0, 0.9, 1.5),
            ("scatter", "tank", 2, 0, 0, 0.9, 1.1),
        ],
        "tints": {"building": [{}, {"window": "#8AC8FF"}, {"wall": "#4A3E3E"}]},
        "scales": {"building": [(1, 1, 1), (1, 1.6, 1), (1.2, 0.8, 1), (1, 2.2, 1)]},
    },
    "snow": {
        "sun": {"color": "#E6EEFF", "rotation": [32, -40, 0], "intensity": 0.95},
        "ambient": "#B2BED2", "fog": "#DCE4EE", "fog_range": [28, 150], "ground": "#E6ECF2",
        "road": {"asphalt": "#4A4E56", "kerb": "#F0F4F8", "edge": "#F4F4F4", "lane": "#E8C040"},
        "roles": {"cap": "#F4F8FC", "rock": "#8A9098", "needle": "#2A4A3A"},
        "straight": [
            ("at", "prop_crate", 14, -8.6, 10),
            ("row", "pole", 35.2, -44, 10.5, 0, 1.0),
            ("scatter", "pine", 8, 11, 34, 0.9, 1.6),
            ("scatter", "snowdrift", 3, 12, 28, 0.8, 1.3),
            ("scatter", "boulder", 2, 12, 30, 0.7, 1.1),
        ],
        "turn": [
            ("at", "prop_crate", -13, 7, 0),
            ("at", "prop_barrels", -13, -7.5, 0),
            ("scatter", "pine", 9, 0, 0, 0.9, 1.7),
            ("scatter", "snowdrift", 4, 0, 0, 0.8, 1.3),
            ("scatter", "house", 1, 0, 0, 1.0, 1.0),
        ],
        "tints": {"house": [{"roof": "#F4F8FC", "wall": "#8A5A3A"}]},
    },
    "canyon": {
        "sun": {"color": "#FFC48C", "rotation": [20, -150, 0], "intensity": 1.2},
        "ambient": "#8A5E50", "fog": "#E2A284", "fog_range": [40, 190], "ground": "#B0603A",
        "road": {"asphalt": "#4A3E3A", "kerb": "#C8A48A", "edge": "#E8DCD0", "lane": "#F0E0C0"},
        "roles": {"rock": "#9A4E30", "cliff": "#A0522E", "band": "#C88458"},
        "straight": [
            ("at", "prop_barrels", -30, 8.6, 0),
            ("at", "prop_barrel", 22, -8.4, 0),
            ("scatter", "mesa", 3, 24, 40, 0.8, 1.4),
            ("scatter", "boulder", 6, 10, 22, 0.7, 1.4),
            ("scatter", "rock", 4, 11, 26, 0.7, 1.2),
            ("row", "fence", 52.8, -20, -11, 0, 1.0),
        ],
        "turn": [
            ("at", "prop_barrels", -13, 7.5, 0),
            ("at", "prop_crate", -13, -7, 25),
            ("scatter", "mesa", 5, 0, 0, 0.9, 1.5),
            ("scatter", "boulder", 6, 0, 0, 0.7, 1.4),
        ],
        "tints": {"fence": [{"wood": "#7A4A30"}]},
    },
    "marsh": {
        "sun": {"color": "#D8FFEE", "rotation": [30, 60, 0], "intensity": 0.85},
        "ambient": "#5A7876", "fog": "#8EAEA6", "fog_range": [24, 130], "ground": "#3C5640",
        "road": {"asphalt": "#3A3E3E", "kerb": "#9AA49E", "edge": "#D0D8D2", "lane": "#E0D890"},
        "roles": {"bark": "#3E3A30", "reed": "#8E8A50", "water": "#3A5E62", "leaf": "#3A5A3A"},
        "straight": [
            ("at", "prop_crate", 2, 8.6, 35),
            ("scatter", "pond", 2, 16, 30, 0.8, 1.2),
            ("scatter", "dead_tree", 6, 10, 32, 0.9, 1.5),
            ("scatter", "reeds", 8, 9.5, 20, 0.8, 1.4),
            ("scatter", "bush", 3, 12, 26, 0.8, 1.2),
            ("row", "pole", 52.8, -10, -10.5, 0, 1.0),
        ],
        "turn": [
            ("at", "prop_crate", -13, -7, 10),
            ("at", "prop_barrel", -13, 7, 0),
            ("scatter", "pond", 3, 0, 0, 0.9, 1.3),
            ("scatter", "dead_tree", 8, 0, 0, 0.9, 1.5),
            ("scatter", "reeds", 8, 0, 0, 0.8, 1.4),
        ],
    },
    "storm": {
        "sun": {"color": "#B6C0CA", "rotation": [58, 10, 0], "intensity": 0.7},
        "ambient": "#4C525C", "fog": "#5C646E", "fog_range": [18, 115], "ground": "#34443A",
        "road": {"asphalt": "#2C2E32", "kerb": "#8A8E92", "edge": "#C0C4C8", "lane": "#D8C040"},
        "roles": {"leaf": "#28402E", "metal": "#5E646C", "panel": "#E8C040", "wall": "#5A5E64"},
        "straight": [
            ("at", "prop_roadblock", 30, -8.6, 90),
            ("at", "prop_barrels", -36, 8.6, 0),
            ("row", "pole", 26.4, -40, -10.5, 0, 1.0),
            ("row", "pole", 26.4, -27, 10.5, 0, 1.0),
            ("scatter", "tree", 4, 16, 34, 1.0, 1.5),
            ("scatter", "tank", 2, 22, 36, 0.8, 1.2),
            ("scatter", "fence", 3, 12, 18, 1.0, 1.0),
        ],
        "turn": [
            ("at", "prop_roadblock", -12, 6.5, 0),
            ("at", "prop_barrels", -13, -7.5, 0),
            ("scatter", "tank", 4, 0, 0, 0.9, 1.3),
            ("scatter", "tree", 6, 0, 0, 1.0, 1.5),
            ("scatter", "building", 2, 0, 0, 1.0, 1.3),
        ],
    },
    "volcano": {
        "sun": {"color": "#FF8458", "rotation": [24, -100, 0], "intensity": 1.0},
        "ambient": "#6E3A2E", "fog": "#5A2218", "fog_range": [25, 145], "ground": "#2C1E1A",
        "road": {"asphalt": "#242222", "kerb": "#5A4A44", "edge": "#A89890", "lane": "#FF8A3A"},
        "roles": {"bark": "#1A1414", "rock": "#2A2220"},
        "straight": [
            ("at", "prop_barrels", -10, 8.6, 0),
            ("at", "prop_barrels", 40, -8.6, 0),
            ("scatter", "lava_rock", 6, 10, 30, 0.8, 1.5),
            ("scatter", "basalt", 4, 14, 36, 0.9, 1.6),
            ("scatter", "dead_tree", 4, 11, 28, 0.9, 1.4),
        ],
        "turn": [
            ("at", "prop_barrels", -13, 7.5, 0),
            ("at", "prop_barrels", -13, -7.5, 0),
            ("scatter", "basalt", 6, 0, 0, 0.9, 1.7),
            ("scatter", "lava_rock", 8, 0, 0, 0.8, 1.6),
            ("scatter", "dead_tree", 4, 0, 0, 0.9, 1.4),
        ],
    },
}

# --- the cast --------------------------------------------------------------------------------------
# A car key names its template, its length (for the convoy's spacing), the soldiers aboard that a
# level may tune and whether a level's armour mix dresses them (the truck's and helicopters' crews
# wear their own). A boss gets the marker above it and keeps its own crew and guns.
CARS = {
    "sedan": {"template": "game_car_sedan", "length": 4.6, "gunners": ["Model/Gunner L", "Model/Gunner R"],
              "dress": True},
    "jeep": {"template": "game_car_jeep", "length": 4.6, "gunners": ["Model/Gunner L", "Model/Gunner R"],
             "dress": True},
    "truck": {"template": "game_car_truck", "length": 7.6,
              "gunners": ["Model/Gunner FL", "Model/Gunner FR", "Model/Gunner RL", "Model/Gunner RR"]},
    "heli": {"template": "game_helicopter", "length": 9.0, "gunners": ["Base/Gunner F", "Base/Gunner R"]},
    "boss_car": {"template": "game_car_boss", "length": 8.6, "boss": True, "marker": 5.2,
                 "gunners": ["Model/Gunner FL", "Model/Gunner FR", "Model/Gunner RL", "Model/Gunner RR"]},
    "boss_heli": {"template": "game_helicopter_boss", "length": 13.5, "boss": True, "marker": 10.0,
                  "gunners": ["Base/Gunner 1", "Base/Gunner 2", "Base/Gunner 3", "Base/Gunner 4"]},
}

# Armour a level puts on its soldiers: which pieces are worn (the soldier's own random roll is
# turned off, so the mix is exactly the level's). Soldier paths are relative to the soldier.
ARMOUR_PIECES = {"helmet": ["Head/Helmet"], "vest": ["Body/Vest"], "both": ["Head/Helmet", "Body/Vest"]}

# How fast soldiers fire, slowest first: the car's bullet settings, which it hands to its crew.
RIFLES = {"rookie": "game_EnemyRifleSlow", "regular": "EnemyRifle", "veteran": "game_EnemyRifleFast"}

# --- levels ----------------------------------------------------------------------------------------
# speed: road speed; positions: fight positions (x ahead of the player is negative, z the lane);
# waves: each a dict of "cars" (sent from the start, two at once) and "reserve" (released one per
# death), and optionally "positions", the order in which its cars take the fight positions (the
# first free one in this order; a boss gunship takes a far one, to stay within the aim's reach).
# A car is a CARS key or a dict {"car": key, "hit": chance, "rifle": RIFLES key, "armour": [one per
# gunner]}. At level scope "hit" (soldiers' hit chance) and "rifle" (their rate of fire) apply to
# every car that does not name its own, "boss_hit", "boss_rifle" and "boss_crew" (the boss crew's
# CharacterData) to bosses; "armour" dresses the soldiers of sedans and jeeps by turns, one entry
# per soldier (None: bare). Unset, a car keeps what its template says.
DEFAULT_POSITIONS = [(-14, -3.6), (-17, 3.6), (-24, -3.6), (-27, 3.6)]

LEVELS = [
    {  # 1: the first thing a person plays
        "palette": "meadow", "speed": 28, "fog": [40, 190],
        "positions": DEFAULT_POSITIONS,
        "waves": [
            {"cars": ["sedan", "sedan"]},
            {"cars": ["sedan", "sedan"], "reserve": ["sedan"]},
        ],
    },
    {  # 2: the first jeeps, their soldiers tougher and sometimes armoured
        "palette": "autumn", "speed": 30,
        "positions": DEFAULT_POSITIONS,
        "waves": [
            {"cars": ["sedan", "sedan"]},
            {"cars": ["jeep", "sedan"]},
            {"cars": ["jeep", "jeep"]},
        ],
    },
    {  # 3: the first truck, four armoured soldiers aboard
        "palette": "desert", "speed": 32,
        "positions": [(-15, -3.6), (-18, 3.6), (-25, -3.6), (-28, 3.6)],
        "hit": 0.36, "rifle": "rookie",
        "waves": [
            {"cars": ["sedan", "jeep"]},
            {"cars": ["truck", "sedan"]},
            {"cars": ["jeep", "jeep"], "reserve": ["sedan"]},
        ],
    },
    {  # 4: the first helicopter
        "palette": "dusk", "speed": 32,
        "positions": [(-16, 3.6), (-18, -3.6), (-26, 3.6), (-28, -3.6)],
        "hit": 0.38, "rifle": "rookie", "armour": [None, "helmet", None, None],
        "waves": [
            {"cars": ["jeep", "sedan"], "reserve": ["sedan"]},
            {"cars": ["heli", "jeep"]},
            {"cars": ["truck", "jeep"]},
        ],
    },
    {  # 5: the first boss, a war rig with a crew of four
        "palette": "night", "speed": 30,
        "positions": [(-15, -3.6), (-17, 3.6), (-25, -3.6), (-27, 3.6)],
        "hit": 0.38, "boss_hit": 0.22, "boss_rifle": "rookie", "boss_crew": "game_Soldier",
        "waves": [
            {"cars": ["sedan", "sedan"], "reserve": ["jeep"]},
            {"cars": ["jeep", "sedan"]},
            {"cars": ["boss_car", "sedan"]},
        ],
    },
    {  # 6: four waves, every car type but the bosses
        "palette": "snow", "speed": 34,
        "positions": [(-16, -3.6), (-19, 3.6), (-26, -3.6), (-29, 3.6)],
        "hit": 0.36, "armour": [None, "helmet", None, None],
        "waves": [
            {"cars": ["jeep", "sedan"], "reserve": ["sedan"]},
            {"cars": ["heli", "sedan"]},
            {"cars": ["truck", "sedan"]},
            {"cars": ["sedan", "sedan"]},
        ],
    },
    {  # 7
        "palette": "canyon", "speed": 34,
        "positions": [(-17, 3.6), (-19, -3.6), (-27, 3.6), (-29, -3.6)],
        "hit": 0.38,
        "waves": [
            {"cars": ["jeep", "sedan"], "reserve": ["sedan"]},
            {"cars": ["truck", "sedan"]},
            {"cars": ["heli", "sedan"]},
            {"cars": ["jeep", "sedan"]},
        ],
    },
    {  # 8
        "palette": "marsh", "speed": 32,
        "positions": [(-17, -3.6), (-20, 3.6), (-28, -3.6), (-30, 3.6)],
        "hit": 0.4, "armour": ["helmet", None, "vest", None],
        "waves": [
            {"cars": ["jeep", "jeep"]},
            {"cars": ["heli", "sedan"]},
            {"cars": ["truck", "sedan"]},
            {"cars": ["jeep", "sedan"]},
        ],
    },
    {  # 9
        "palette": "storm", "speed": 36,
        "positions": [(-18, 3.6), (-20, -3.6), (-28, 3.6), (-30, -3.6)],
        "hit": 0.4, "armour": ["helmet", None, "vest", None],
        "waves": [
            {"cars": ["jeep", "jeep"], "reserve": ["sedan"]},
            {"cars": ["truck", "sedan"]},
            {"cars": ["heli", "sedan"]},
            {"cars": ["jeep", "jeep"]},
        ],
    },
    {  # 10: the last boss, a war rig and a gunship fighting at once
        "palette": "volcano", "speed": 34,
        "positions": [(-17, -3.6), (-19, 3.6), (-28, -3.6), (-30, 3.6)],
        "hit": 0.42, "armour": ["helmet", None, None, None],
        "boss_hit": 0.18, "boss_rifle": "rookie", "boss_crew": "game_Soldier",
        "waves": [
            {"cars": ["jeep", "sedan"]},
            {"cars": ["heli", "sedan"]},
            {"cars": ["boss_car", "boss_heli"], "positions": [2, 3, 0, 1]},
        ],
    },
]

# The waiting convoy keeps beyond every weapon's reach (a car shot before its wave sends it would
# never be counted): the first car stands this far ahead, the others behind it in turn in the two
# lanes, so that ten cars end within the fog and on the road laid ahead.
CONVOY_FRONT = -82.0
CONVOY_SPACING = 6.0  # between consecutive cars, whichever lane
CONVOY_GAP = 4.0  # bumper to bumper within a lane

# Hangs over every boss: the billboarded marker that says which car to worry about.
MARKER = "game_billboard_marker"
CONVOY_LANES = (-3.6, 3.6)

PIECE_LENGTH = 105.6


# --- writing JSON the way the content is written by hand ------------------------------------------
def dumps(value, indent=0, width=118):
    """Indent 4, but small objects and lists stay on one line, as in the hand-written content."""
    flat = json.dumps(value, separators=(", ", ": "), ensure_ascii=False)
    pad = " " * indent
    if len(flat) + indent <= width and not _has_children(value):
        return flat
    inner = " " * (indent + 4)
    if isinstance(value, dict):
        items = [f'{inner}{json.dumps(k)}: {dumps(v, indent + 4, width).lstrip()}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 4, width).lstrip() for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return flat


def _has_children(value):
    # An object with children reads better opened up, however small.
    return isinstance(value, dict) and bool(value.get("children"))


def num(x):
    """Rounded for the file: 3 decimals, and whole numbers without a fraction."""
    r = round(float(x), 3)
    return int(r) if r == int(r) else r


def vec(v):
    return [num(c) for c in v]


def rgba(colour):
    return colour if len(colour) == 9 else colour + "FF"


def material(colour, emission=None):
    m = {"_color": rgba(colour)}
    if emission:
        m["_emission"] = rgba(emission)
    return m


def mesh_renderer(mesh, colour, emission=None):
    return {"type": "MeshRenderer", "_mesh": {"mesh": mesh}, "_materials": [material(colour, emission)]}


# --- scenery ---------------------------------------------------------------------------------------
def scenery_template(name):
    children = []
    for part, mesh, pos, scale, rot, _role, colour, emission in SCENERY[name]:
        transform = {"position": vec(pos)}
        if rot:
            transform["rotation"] = vec(rot)
        transform["scale"] = vec(scale)
        children.append({"name": part, "transform": transform, "components": [mesh_renderer(mesh, colour, emission)]})
    return {"name": scenery_name(name), "children": children}


def scenery_name(name):
    return "".join(w.capitalize() for w in name.split("_"))


def scenery_overrides(name, roles):
    """Material overrides that recolour the template's parts by the palette's roles."""
    out = []
    for part, _mesh, _pos, _scale, _rot, role, colour, emission in SCENERY[name]:
        if role in roles and roles[role].upper() != colour.upper():
            out.append({"object": part, "type": "MeshRenderer", "_materials": [material(roles[role], emission)]})
    return out


def place_scenery(name, label, position, yaw, scale, roles):
    if name in PROPS:
        return place_prop(name, label, position, yaw)
    node = {"template": f"game_scenery_{name}", "name": label, "transform": {"position": vec(position)}}
    if yaw:
        node["transform"]["rotation"] = [0, num(yaw), 0]
    if isinstance(scale, (list, tuple)):
        if any(abs(s - 1) > 1e-6 for s in scale):
            node["transform"]["scale"] = vec(scale)
    elif abs(scale - 1) > 1e-6:
        node["transform"]["scale"] = num(scale)
    overrides = scenery_overrides(name, roles)
    if overrides:
        node["overrides"] = overrides
    return node


# Things beside the road that can be shot: crates and roadblocks break, barrels blow up and hurt
# whatever stands within their blast. A road piece is one rigid body for all its colliders, so
# each gets a kinematic body of its own: the hit must reach the prop, not the piece under it.
# "prop_barrels" is game_prop_barrels' group of three, laid out here barrel by barrel.
PROPS = {"prop_barrel": "game_prop_barrel", "prop_barrels": "game_prop_barrels", "prop_crate": "game_prop_crate",
         "prop_roadblock": "game_prop_roadblock"}


def place_prop(name, label, position, yaw):
    body = {"type": "Rigidbody", "_isKinematic": True, "_useGravity": False}
    transform = {"position": vec(position)}
    if yaw:
        transform["rotation"] = [0, num(yaw), 0]
    if name == "prop_barrels":  # each barrel of the group needs its own body, so no group template
        return {"name": label, "transform": transform, "children": [
            {"template": PROPS["prop_barrel"], "name": f"Barrel {c}", "transform": {"position": vec(at)},
             "components": [dict(body)]}
            for c, at in (("A", (-0.45, 0, 0)), ("B", (0.45, 0, 0.1)), ("C", (0, 0, -0.75)))]}
    return {"template": PROPS[name], "name": label, "transform": transform, "components": [body]}


# How much room an object takes (radius, for spacing) before scaling.
FOOTPRINT = {"tree": 2.0, "pine": 2.0, "bush": 1.6, "dead_tree": 1.2, "cactus": 1.2, "rock": 2.2, "boulder": 2.0,
             "dune": 9.0, "mesa": 6.0, "pole": 1.4, "lamp": 1.0, "fence": 4.5, "billboard": 3.5, "building": 6.0,
             "house": 4.5, "tank": 3.0, "reeds": 0.8, "pond": 8.0, "lava_rock": 2.2, "basalt": 2.4,
             "snowdrift": 4.5, "prop_barrel": 1.0, "prop_barrels": 1.8, "prop_crate": 1.2, "prop_roadblock": 2.0}


class Roadside:
    """Lays out one piece's roadside objects from a palette's layout, without overlaps."""

    def __init__(self, palette_name, palette, seed_tag):
        self.palette = palette
        self.roles = palette.get("roles", {})
        self.rng = random.Random(f"{palette_name}/{seed_tag}")
        self.placed = []  # (x, z, radius)
        self.nodes = []
        self.counts = {}

    def free(self, x, z, radius):
        return all(math.hypot(x - px, z - pz) >= radius + pr for px, pz, pr in self.placed)

    def add(self, name, x, z, yaw, scale):
        index = self.counts.get(name, 0)
        self.counts[name] = index + 1
        roles = dict(self.roles)
        tints = self.palette.get("tints", {}).get(name)
        if tints:
            roles.update(tints[index % len(tints)])
        scales = self.palette.get("scales", {}).get(name)
        if scales:
            shape = scales[index % len(scales)]
            scale = [shape[0] * scale, shape[1] * scale, shape[2] * scale]
        label = f"{scenery_name(name.removeprefix('prop_'))} {index}"
        self.nodes.append(place_scenery(name, label, (x, 0, z), yaw, scale, roles))
        size = scale if isinstance(scale, (int, float)) else max(scale[0], scale[2])
        self.placed.append((x, z, FOOTPRINT[name] * size))

    def at(self, name, x, z, yaw):
        self.add(name, x, z, yaw, 1.0)

    def row(self, name, spacing, first, z, yaw, scale):
        x = first
        while x < PIECE_LENGTH / 2 - 0.01:
            self.add(name, x, z, yaw, scale)
            x += spacing

    def scatter(self, name, count, zmin, zmax, smin, smax, allowed):
        for _ in range(count):
            for _attempt in range(60):
                scale = self.rng.uniform(smin, smax)
                radius = FOOTPRINT[name] * scale
                x, z = allowed(self.rng, zmin, zmax, radius)
                if x is not None and self.free(x, z, radius):
                    yaw = self.rng.uniform(0, 360) if name not in FACING else (0 if z < 0 else 180)
                    self.add(name, x, z, yaw, scale)
                    break


# Objects with a face to the road: their +Z looks at it from the left, so the right side turns round.
FACING = {"lamp", "billboard", "building", "house"}


def straight_spot(rng, zmin, zmax, radius):
    half = PIECE_LENGTH / 2 - 1.0
    x = rng.uniform(-half, half)
    z = rng.uniform(max(zmin, 8.5 + radius), max(zmax, 8.5 + radius + 0.1)) * rng.choice((-1, 1))
    return x, z


def bezier(p, t):
    u = 1 - t
    return tuple(u * u * u * p[0][i] + 3 * u * u * t * p[1][i] + 3 * u * t * t * p[2][i] + t * t * t * p[3][i]
                 for i in range(2))


class TurnGround:
    """Where the turn piece has room: away from its bend, the roads in and out and the bend sign."""

    def __init__(self, turn):
        path = next(c for c in turn["children"] if c["name"] == "PlayerPath")
        points = [(p[0], p[2]) for p in path["components"][0]["_points"][:4]]
        self.samples = [bezier(points, i / 64) for i in range(65)]

    def distance_to_road(self, x, z):
        d = min(math.hypot(x - sx, z - sz) for sx, sz in self.samples)
        if x >= 52:  # the straight road coming in, along X
            d = min(d, abs(z))
        if z >= 52:  # the straight road going out, along Z
            d = min(d, abs(x))
        return d

    def spot(self, rng, _zmin, _zmax, radius):
        x, z = rng.uniform(-60, 60), rng.uniform(-60, 60)
        if self.distance_to_road(x, z) < 10 + radius:
            return None, None
        if abs(z) < 9 + radius and -24 < x < -8:  # the bend sign straight ahead
            return None, None
        return x, z


# --- road pieces -----------------------------------------------------------------------------------
def recolour(node, road, grass):
    name = node.get("name", "")
    colour = None
    if name == "Asphalt" or name.startswith("Asphalt "):
        colour = road["asphalt"]
    elif name.startswith("Grass"):
        colour = grass
    elif name.startswith("Kerb"):
        colour = road["kerb"]
    elif name.startswith("Edge"):
        colour = road["edge"]
    elif name.startswith("Lane Mark"):
        colour = road["lane"]
    if colour:
        for component in node.get("components", []):
            if component.get("type") == "MeshRenderer":
                component["_materials"] = [material(colour)]


def roadside_piece(base_name, palette_name, palette, kind):
    piece = copy.deepcopy(json.loads((TEMPLATES / f"{base_name}.json").read_text()))
    model = next(c for c in piece["children"] if c["name"] == "Model")
    kept = [c for c in model["children"] if not c["name"].startswith(("Lamp ", "Tree "))]
    for child in kept:
        recolour(child, palette["road"], palette["ground"])
    side = Roadside(palette_name, palette, kind)
    layout = palette[kind]
    spot = straight_spot if kind == "straight" else TurnGround(piece).spot
    for entry in layout:  # what stands at its own place first, then rows, then the strewn rest
        if entry[0] == "at":
            side.at(*entry[1:])
    for entry in layout:
        if entry[0] == "row":
            side.row(*entry[1:])
    for entry in layout:
        if entry[0] == "scatter":
            side.scatter(*entry[1:], spot)
    model["children"] = kept + side.nodes
    return piece


def piece_names(palette_name):
    if PALETTES[palette_name].get("pieces", True) is None:
        return "game_road_straight", "game_road_turn"
    return f"game_road_straight_{palette_name}", f"game_road_turn_{palette_name}"


# --- levels ----------------------------------------------------------------------------------------
def ref(path, kind):
    return {"path": path, "type": kind}


def car_entry(entry):
    return {"car": entry} if isinstance(entry, str) else dict(entry)


class Convoy:
    """Lays the waiting cars out ahead of the player, front first, in two lanes by turns."""

    def __init__(self):
        self.front = CONVOY_FRONT
        self.lane_rear = {lane: None for lane in CONVOY_LANES}
        self.count = 0

    def slot(self, length):
        lane = CONVOY_LANES[self.count % 2]
        self.count += 1
        x = self.front
        rear = self.lane_rear[lane]
        if rear is not None:  # a car length and a gap behind the last car of its own lane
            x = min(x, rear - CONVOY_GAP - length / 2)
        self.lane_rear[lane] = x - length / 2
        self.front = x - CONVOY_SPACING
        return (x, lane, length)


def convoy_and_waves(level):
    """The convoy's cars (front first, reserves asleep) and the waves that send them.

    Every car sent from the start waits in a slot of its own; a reserve wakes in the slot of one
    of its wave's start cars, which has left for its fight position by then (reserve k wakes at
    the wave's (k + 1)-th death, start car k leaves at the (k - 1)-th), so reserves never drive
    in from the back of the convoy."""
    cars, waves = [], []
    convoy = Convoy()
    soldier = 0
    armour_cycle = level.get("armour")

    def place(entry_, slot, active):
        nonlocal soldier
        label = f"Car {len(cars) + 1}"
        x, z, _length = slot
        car = CARS[entry_["car"]]
        node = {"template": car["template"], "name": label, "transform": {"position": vec((x, 0, z))}}
        if not active:
            node["active"] = False
        overrides = []
        boss = car.get("boss", False)
        rifle = entry_.get("rifle", level.get("boss_rifle" if boss else "rifle"))
        if rifle:
            overrides.append({"type": "RoadCar", "_bulletData": {"asset": RIFLES[rifle]}})
        hit = entry_.get("hit", level.get("boss_hit" if boss else "hit"))
        crew = level.get("boss_crew") if boss else None
        armour = entry_.get("armour")
        for g, gunner in enumerate(car["gunners"]):
            enemy = {}
            if hit is not None:
                enemy["_hitChance"] = num(hit)
            if crew:
                enemy["characterData"] = {"asset": crew}
            if enemy:
                overrides.append({"object": gunner, "type": "Enemy", **enemy})
            if not car.get("dress"):
                continue
            if armour or armour_cycle:  # the soldier's own roll would add to the level's mix
                overrides.append({"object": gunner, "type": "Armor", "_noArmor": True})
            worn = armour[g] if armour else (armour_cycle[soldier % len(armour_cycle)] if armour_cycle else None)
            soldier += 1
            for piece in ARMOUR_PIECES.get(worn, []):
                overrides.append({"object": f"{gunner}/{piece}", "active": True})
        if overrides:
            node["overrides"] = overrides
        if "marker" in car and MARKER:
            node["children"] = [{"template": MARKER, "name": "Marker", "transform": {"position": [0, car["marker"], 0]}}]
        cars.append(node)
        return ref(f"Level/Convoy/{label}", "RoadCar")

    for w, wave in enumerate(level["waves"]):
        start_slots, start_refs = [], []
        for entry in wave["cars"]:
            entry_ = car_entry(entry)
            slot = convoy.slot(CARS[entry_["car"]]["length"])
            start_slots.append(slot)
            start_refs.append(place(entry_, slot, True))
        reserve_refs = []
        for k, entry in enumerate(wave.get("reserve", [])):
            entry_ = car_entry(entry)
            length = CARS[entry_["car"]]["length"]
            if k < len(start_slots) and length <= start_slots[k][2] + 0.5:
                slot = start_slots[k]
            else:
                slot = convoy.slot(length)
            reserve_refs.append(place(entry_, slot, False))
        order = wave.get("positions", range(len(level["positions"])))
        positions = [ref(f"Level/AttackPoints/P{i + 1}", "FightPosition") for i in order]
        waves.append({
            "name": f"Wave {w + 1}",
            "components": [{"type": "EnemyWave", "_startCars": start_refs, "_additionalCars": reserve_refs,
                            "_fightPositions": positions}],
        })
    return cars, waves


def player():
    body_part = lambda name, pos, size, side: {  # noqa: E731
        "name": name, "layer": "Player", "transform": {"position": pos},
        "components": [{"type": "BoxCollider", "_size": size}, {"type": "PlayerPart", "_side": side}],
    }
    panel = lambda name, pos, scale, colour: {  # noqa: E731
        "name": name, "transform": {"position": pos, "scale": scale},
        "components": [mesh_renderer("box", colour)],
    }
    return {
        "name": "Player",
        "transform": {"position": [0, 0, 0], "rotation": [0, -90, 0]},
        "components": [
            {"type": "DamageTakerViewable", "_hitPointsView": ref("Level/Hud/HitPointsBar", "HitPointsView"),
             "_hitUi": ref("Level/Hud/HitUI", "HitUI")},
            {"type": "PlayerAim", "_aimSpeed": 0.12, "_glueDistance": 110, "_aimDistance": 60,
             "_aimTarget": {"id": "aimTarget"}, "_bodyToRotate": {"id": "body"}, "_checkLayer": ["Enemy"],
             "_crosshair": ref("Level/Hud/CrossHair", "CrossHair"),
             "_damageCross": ref("Level/Hud/DamageCross", "DamageCross"),
             "_upMax": 3, "_downMax": -2, "_rightMax": 8, "_leftMax": -8},
            {"type": "Player", "_playerData": {"asset": "game_Player"}, "_shootTarget": {"id": "chest"},
             "_missTargets": [{"id": "missLeft"}, {"id": "missRight"}, {"id": "missHigh"}],
             "_playerHandsManager": ref("Level/Rig/Camera/Hands", "PlayerHandsManager"),
             "_enemyWavesList": ref("Level/Waves", "EnemyWavesList"), "_currentLevel": ref("Level", "Level")},
            {"type": "CameraManager", "_missionCamera": ref("Level/Player/Body/MissionRig", "CameraRig"),
             "_selectWeaponCamera": ref("Level/Player/SelectWeaponRig", "CameraRig"),
             "_victoryCamera": ref("Level/Player/VictoryRig", "CameraRig")},
        ],
        "children": [
            {"name": "Body", "id": "body", "transform": {"position": [0, 1.7, 0]},
             "children": [{"name": "MissionRig",
                           "components": [{"type": "CameraRig", "_priority": 100, "_fieldOfView": 60,
                                           "_blendTime": 1.0}]}]},
            {"name": "SelectWeaponRig", "transform": {"position": [0, 1.75, -0.3], "rotation": [8, 0, 0]},
             "components": [{"type": "CameraRig", "_priority": 1, "_fieldOfView": 55, "_blendTime": 1.0}]},
            {"name": "VictoryRig", "transform": {"position": [0, 2.6, -1.5], "rotation": [-4, 0, 0]},
             "components": [{"type": "CameraRig", "_priority": 1, "_fieldOfView": 70, "_blendTime": 1.5}]},
            {"name": "AimSpace", "transform": {"position": [0, 1.7, 0], "rotation": [0, -90, 0]},
             "children": [{"name": "AimTarget", "id": "aimTarget", "transform": {"position": [10, 0, 0]}}]},
            body_part("Left", [-0.4, 1.3, 0], [0.8, 1.0, 0.9], "Left"),
            body_part("Right", [0.4, 1.3, 0], [0.8, 1.0, 0.9], "Right"),
            body_part("Down", [0, 0.45, 0], [1.4, 0.7, 0.9], "Down"),
            {"name": "Chest", "id": "chest", "transform": {"position": [0, 1.3, 0.1]}},
            {"name": "MissLeft", "id": "missLeft", "transform": {"position": [-2.8, 1.6, -0.6]}},
            {"name": "MissRight", "id": "missRight", "transform": {"position": [2.8, 1.6, -0.6]}},
            {"name": "MissHigh", "id": "missHigh", "transform": {"position": [0.6, 3.4, -0.8]}},
            {"name": "Vehicle", "children": [
                panel("Bonnet", [0, 0.75, 1.9], [1.9, 0.55, 2.0], "#2E5A8A"),
                panel("Dash", [0, 1.05, 0.8], [1.8, 0.2, 0.35], "#1E2024"),
                panel("Door L", [-1.0, 0.75, 0], [0.1, 0.7, 1.8], "#2E5A8A"),
                panel("Door R", [1.0, 0.75, 0], [0.1, 0.7, 1.8], "#2E5A8A"),
            ]},
        ],
    }


def level_template(level):
    palette = PALETTES[level["palette"]]
    straight, turn = piece_names(level["palette"])
    fog_start, fog_end = level.get("fog", palette["fog_range"])
    cars, waves = convoy_and_waves(level)
    pieces = [{"template": straight, "name": f"Piece {i}", "transform": {"position": [num(-2 * PIECE_LENGTH + i * PIECE_LENGTH), 0, 0]}}
              for i in range(4)]
    pieces.append({"template": turn, "name": "Turn", "transform": {"position": [0, -300, 0]}})
    rig = {"template": "game_player_rig", "name": "Rig"}
    if palette["fog"].upper() != "#9CC4E4":  # the rig's camera clears to the meadow's sky
        rig["overrides"] = [{"object": "Camera", "type": "Camera", "_backgroundColor": rgba(palette["fog"])}]
    return {
        "name": "Level",
        "components": [{
            "type": "Level",
            "_player": ref("Level/Player", "Player"),
            "_playerUI": ref("Level/Rig/Canvas/RunControls", "CanvasGroup"),
            "_shopUI": ref("Level/Rig/Canvas/ShopControls", "CanvasGroup"),
            "_bulletPool": ref("Level/Rig/BulletPool", "BulletPool"),
            "_enemyWavesList": ref("Level/Waves", "EnemyWavesList"),
            "_playerHpView": ref("Level/Hud/HitPointsBar", "HitPointsView"),
            "_weaponCardsShop": ref("Level/Rig/CardsShop", "WeaponCardsShop"),
            "_weaponShopUI": ref("Level/Rig/Canvas/WeaponShop", "WeaponShopUI"),
            "_pinkAkOffer": ref("Level/Rig/Canvas/PinkOffer", "PinkAkOffer"),
        }],
        "children": [
            {"name": "Sun", "transform": {"position": [0, 30, 0], "rotation": palette["sun"]["rotation"]},
             "components": [{"type": "Light", "_color": rgba(palette["sun"]["color"]),
                             "_intensity": palette["sun"]["intensity"]}]},
            {"name": "Environment", "components": [{
                "type": "Environment", "_ambientColor": rgba(palette["ambient"]), "_fog": True,
                "_fogColor": rgba(palette["fog"]), "_fogStart": fog_start, "_fogEnd": fog_end}]},
            {"name": "Ground", "transform": {"position": [0, -0.3, 0], "scale": [1200, 0.2, 1200]},
             "components": [mesh_renderer("box", palette["ground"])]},
            {"name": "Road", "components": [{
                "type": "RoadMove",
                "_level": ref("Level", "Level"),
                "_moveSpeed": level["speed"],
                "_renewableRoad": [ref(f"Level/Road/Piece {i}", "RoadPart") for i in range(4)],
                "_minRange": 60,
                "_player": ref("Level/Player", "Player"),
                "_passiveCars": ref("Level/Convoy", "Transform"),
                "_attackPoints": ref("Level/AttackPoints", "Transform"),
                "_turn": ref("Level/Road/Turn", "RoadPart"),
            }], "children": pieces},
            rig,
            {"template": "game_hud", "name": "Hud", "children": [{"template": "economy_achievements", "name": "Achievements"}]},
            {"name": "KillRecorder", "components": [{
                "type": "KillRecorder", "_killStreakTimer": 1.0,
                "_achievementsUI": ref("Level/Hud/Achievements", "AchievementsUI")}]},
            player(),
            {"name": "Waves", "components": [{
                "type": "EnemyWavesList",
                "_enemyWaves": [ref(f"Level/Waves/Wave {i + 1}", "EnemyWave") for i in range(len(waves))],
            }], "children": waves},
            {"name": "Convoy", "children": cars},
            {"name": "AttackPoints", "children": [
                {"template": "game_fight_position", "name": f"P{i + 1}", "transform": {"position": vec((x, 0, z))}}
                for i, (x, z) in enumerate(level["positions"])]},
        ],
    }


# --- main ------------------------------------------------------------------------------------------
def outputs():
    files = {}
    for name in SCENERY:
        files[f"game_scenery_{name}.json"] = scenery_template(name)
    for palette_name in dict.fromkeys(level["palette"] for level in LEVELS):
        palette = PALETTES[palette_name]
        if palette.get("pieces", True) is None:
            continue
        straight, turn = piece_names(palette_name)
        files[f"{straight}.json"] = roadside_piece("game_road_straight", palette_name, palette, "straight")
        files[f"{turn}.json"] = roadside_piece("game_road_turn", palette_name, palette, "turn")
    for number, level in enumerate(LEVELS, start=1):
        files[f"game_level_{number}.json"] = level_template(level)
    return files


def host_levels():
    """The level list of the template manager in game_host.json (kept by hand: the host is more
    than its list)."""
    host = json.loads((TEMPLATES / "game_host.json").read_text())
    manager = next(c for c in host["components"] if c["type"] == "TemplateBasedLevelManager")
    return [entry["template"] for entry in manager["_templatesContainer"]["_levels"]]


def main(argv):
    check = "--check" in argv
    stale = []
    wanted = [f"game_level_{n}" for n in range(1, len(LEVELS) + 1)]
    if host_levels() != wanted:
        print("content/templates/game_host.json: the template manager's _levels should be " + ", ".join(wanted))
        stale.append("game_host.json")
    for file_name, tree in outputs().items():
        text = dumps(tree) + "\n"
        path = TEMPLATES / file_name
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(file_name)
        elif not path.exists() or path.read_text() != text:
            path.write_text(text)
            print(f"wrote {path.relative_to(ROOT)}")
    if stale:
        print("out of date (run scripts/make-levels.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
