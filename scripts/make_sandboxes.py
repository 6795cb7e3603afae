#!/usr/bin/env python3
"""Writes the sandbox scenes under assets/scenes/ (seeded, so the output is stable):

  sandbox.json         an 80 x 80 city: ~150 props of every level and buses, the player,
                       four enemies with later waves, a crowd of 40 (from CrowdConfig)
  sandbox_player.json  the same city with the player and one far-off enemy (so the round
                       does not complete at once), no waves
  sandbox_waves.json   the player alone with the wave spawner: waves teleport in at once
  sandbox_stress.json  the same ground with 100 enemies, a crowd of 500 and 300 props
  props_stress.json    1,000 props on a 120 x 120 ground (drawing and collision load)
  sandbox_stress_crowd.json    the stress level with a crowd of 2,000
  sandbox_stress_enemies.json  the stress level with 400 enemies

Run it again after changing the templates' names or the layout rules below.
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")
GROUND_Y = 9.23

# Prop templates by level; buses are level 5 but any unit above level 1 crushes them.
PROPS = [
    ("templates/props/Hydrant.json", 0.5), ("templates/props/Bench.json", 1.5), ("templates/props/Tree.json", 1.5),
    ("templates/props/Car.json", 2.5), ("templates/props/Kiosk.json", 3.0), ("templates/props/House.json", 5.0),
    ("templates/props/Block.json", 6.0), ("templates/props/Tower.json", 7.0),
]
WEIGHTS = [30, 24, 20, 14, 8, 5, 3, 2]
BUS = ("templates/props/Bus.json", 3.5)


def services():
    return [
        {"name": "AppContainer", "components": [
            {"type": "AppContainer", "_soInstallers": ["configs/root/VibroSettingsInstaller.json",
                                                       "configs/root/SoundSettingsInstaller.json",
                                                       "configs/currency/CurrencyInstaller.json"]}]},
        {"template": "templates/cameras/camera_rig.json", "name": "CameraRig"},
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "DirectionalLight", "lightColor": "#fff4e0", "intensity": 1,
                         "ambientColor": "#737380"}]},
    ]


def ui_and_root(crowd_config=None):
    providers = [
        {"asset": "configs/providers/PauseProvider.json"},
        {"component": {"path": "UICore", "type": "UICoreSystemsProvider"}},
        {"asset": "configs/input/UserInputSystems.json"},
        {"asset": "configs/providers/VardokProvider.json" if crowd_config is None else crowd_config},
        {"component": {"path": "CameraRig", "type": "CameraUtilsProvider"}},
        {"asset": "configs/currency/CurrencyProvider.json"},
        {"asset": "configs/providers/UPhysicsProvider.json"},
        {"asset": "configs/providers/ViewHubProvider.json"},
    ]
    return [
        {"name": "UIRoot", "components": [{"type": "RectTransform"}, {"type": "Canvas", "SortingOrder": 0},
                                          {"type": "GraphicRaycaster"}]},
        {"name": "UICore", "components": [{"type": "UICoreSystemsProvider", "_uiRoot": "UIRoot",
                                           "_screens": "catalogues/screens.json"}]},
        {"name": "EcsRoot", "components": [{"type": "EcsStartup", "_systemProviders": providers,
                                            "_fixedUpdateSystemProviders": []}]},
        {"name": "SandboxLevel", "components": [{"type": "SandboxLevel", "_enterPlay": True}]},
    ]


def ground(size):
    return {"name": "Ground", "position": [0, GROUND_Y - 0.5, 0], "scale": [size, 1, size],
            "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#7cb86a", "castShadow": False},
                           {"type": "NavMeshSurface", "Shape": 1, "Size": [1, 1, 1], "Walkable": True}]}


def scatter(rng, count, half, keep_clear, with_buses, start=0):
    """Props on a jittered grid, none within keep_clear of the centre; bigger props need more room."""
    placed, objects, attempts = [], [], 0
    while len(objects) < count and attempts < count * 200:
        attempts += 1
        if with_buses and rng.random() < 0.06:
            path, radius = BUS
        else:
            path, radius = rng.choices(PROPS, WEIGHTS)[0]
        x, z = rng.uniform(-half + radius + 1, half - radius - 1), rng.uniform(-half + radius + 1, half - radius - 1)
        if math.hypot(x, z) < keep_clear + radius:
            continue
        if any(math.hypot(x - px, z - pz) < radius + pr + 0.8 for px, pz, pr in placed):
            continue
        placed.append((x, z, radius))
        name = os.path.splitext(os.path.basename(path))[0]
        objects.append({"template": path, "name": f"{name}{start + len(objects)}",
                        "position": [round(x, 2), GROUND_Y, round(z, 2)], "rotation": [0, rng.choice([0, 90, 180, 270]), 0]})
    return objects


def ring(count, radius, template, prefix, rng):
    out = []
    for i in range(count):
        a = 2 * math.pi * (i + rng.random() * 0.3) / count
        out.append({"template": template, "name": f"{prefix}{i}",
                    "position": [round(math.cos(a) * radius, 2), GROUND_Y, round(math.sin(a) * radius, 2)],
                    "rotation": [0, round(-math.degrees(a) - 90, 1), 0]})
    return out


def level(name, size, props, enemies, spawn_config, rng, enemy_radius):
    children = [ground(size)]
    children += scatter(rng, props, size / 2, 7, True)
    children.append({"template": "templates/units/player.json", "name": "Player", "position": [0, GROUND_Y, 0]})
    children += ring(enemies, enemy_radius, "templates/units/enemy.json", "Enemy", rng)
    components = []
    if spawn_config:
        components = [{"type": "LevelWithAdditionalSpawnerTemplate", "_spawnConfig": spawn_config}]
    return {"name": name, "components": components, "children": children}


def write(name, scene):
    with open(os.path.join(ROOT, "scenes", name), "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")


def main():
    rng = random.Random(20261223)
    write("sandbox.json", {"objects": services() + [
        level("Level", 80, 150, 4, "configs/enemy/AdditionalSpawnConfig.json", rng, 33)] + ui_and_root()})

    rng = random.Random(20261223)
    write("sandbox_player.json", {"objects": services() + [level("Level", 80, 150, 1, None, rng, 36)] + ui_and_root()})

    rng = random.Random(99)
    write("sandbox_waves.json", {"objects": services() + [
        level("Level", 80, 60, 0, "configs/enemy/AdditionalSpawnConfig.json", rng, 33)] + ui_and_root()})

    rng = random.Random(7)
    write("sandbox_stress.json", {"objects": services() + [
        level("Level", 120, 300, 100, "configs/enemy/AdditionalSpawnConfig.json", rng, 40)] +
        ui_and_root("configs/providers/VardokProviderStress.json")})

    rng = random.Random(7)
    write("sandbox_stress_crowd.json", {"objects": services() + [
        level("Level", 120, 300, 100, "configs/enemy/AdditionalSpawnConfig.json", rng, 40)] +
        ui_and_root("configs/providers/VardokProviderStressCrowd.json")})

    rng = random.Random(7)
    write("sandbox_stress_enemies.json", {"objects": services() + [
        level("Level", 120, 300, 400, "configs/enemy/AdditionalSpawnConfig.json", rng, 40)] +
        ui_and_root("configs/providers/VardokProviderStress.json")})

    rng = random.Random(1000)
    props = {"name": "Level", "components": [], "children": [ground(120)] + scatter(rng, 1000, 60, 0, True)}
    write("props_stress.json", {"objects": services() + [props]})


if __name__ == "__main__":
    main()
