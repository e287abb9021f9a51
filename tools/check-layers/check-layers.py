#!/usr/bin/env python3
"""Fails on an include that goes against the layers of src/.

- A folder of src/ may include only itself and the folders its library links, directly or not
  (read from src/CMakeLists.txt, so the rule is the build's own).
- The third-party libraries behind the engine layer are included only under src/platform/.
- The slicer uses only the engine's jobs, tessellator, log and plain mesh data: it builds and
  tests without a window, so nothing of the renderer or the scene reaches it.

Usage: tools/check-layers/check-layers.py [repo root]. Prints each breach as file:line and exits 1.
"""
import pathlib
import re
import sys

# Headers of the libraries the engine layer wraps (ARCHITECTURE.md); glm, nlohmann/json and the
# standard library are for everyone.
THIRD_PARTY = re.compile(
    r"<(SDL[^>]*|GL/[^>]*|GLES[^>]*|EGL/[^>]*|epoxy/[^>]*|openssl/[^>]*|curl/[^>]*|AL/[^>]*|tbb/[^>]*|oneapi/[^>]*"
    r"|ft2build\.h|freetype/[^>]*|hb\.h|hb-[^>]*|harfbuzz/[^>]*|tiny_gltf\.h|stb_[^>]*|sndfile[^>]*|linebreak[^>]*"
    r"|btBullet[^>]*|LinearMath/[^>]*|BulletCollision/[^>]*|BulletDynamics/[^>]*)>")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Engine headers a folder may use, where it may not use all of the engine layer.
ENGINE_PARTS = {
    "slicer": ("platform/jobs/", "platform/tess/", "platform/render/Mesh.h", "platform/core/Log.h"),
}
SUBSYSTEM = re.compile(r"paring_subsystem\((\w+)\s+(\w+)([^)]*)\)", re.S)


def layer_map(cmake_text):
    """folder -> set of folders it may include."""
    folder_of, links = {}, {}
    for name, folder, rest in SUBSYSTEM.findall(cmake_text):
        folder_of[name] = folder
        links[name] = [d for d in rest.split() if d.startswith("paring_")]

    def closure(name, seen):
        for dep in links.get(name, []):
            if dep in folder_of and dep not in seen:
                seen.add(dep)
                closure(dep, seen)
        return seen

    return {folder_of[n]: {folder_of[d] for d in closure(n, {n})} for n in folder_of}


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    src = root / "src"
    allowed = layer_map((src / "CMakeLists.txt").read_text())
    breaches = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src)
        folder = rel.parts[0] if len(rel.parts) > 1 else None  # None: main.cpp, which may include all
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"src/{rel}:{number}"
            if kind == "<" and THIRD_PARTY.match(f"<{target}>") and folder != "platform":
                breaches.append(f"{where}: <{target}> belongs to the engine layer (src/platform/) only")
            elif kind == '"' and folder and "/" in target:
                top = target.split("/")[0]
                if top in allowed and top not in allowed.get(folder, {folder}):
                    breaches.append(f"{where}: {folder}/ may not include {target} (a layer it does not build on)")
                elif top == "platform" and folder in ENGINE_PARTS and not target.startswith(ENGINE_PARTS[folder]):
                    breaches.append(f"{where}: {folder}/ may use only {', '.join(ENGINE_PARTS[folder])} of the engine")
    for b in breaches:
        print(b)
    if breaches:
        print(f"check-layers: {len(breaches)} include(s) against the layers", file=sys.stderr)
        return 1
    print("check-layers: every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
