#!/usr/bin/env python3
"""Checks that every include under src/ stays inside the layers the build allows.

The libraries and their links are read from the top CMakeLists.txt (the `vardok_library`
declarations, `add_executable` and `target_link_libraries`), so the build is the one source of
truth: a file may include headers of its own library and of the libraries its library links,
directly or through them. Every include that reaches above prints `file:line: ...` and the
check fails.

usage: check_layers.py [PROJECT_ROOT]
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
SRC = os.path.join(ROOT, "src")


def read_cmake():
    text = open(os.path.join(ROOT, "CMakeLists.txt")).read()
    text = re.sub(r"#[^\n]*", "", text)
    dirs = {}    # library -> folders (or files) under src/ it owns
    links = {}   # target -> targets it links
    for m in re.finditer(r"vardok_library\(\s*(\w+)(.*?)\)", text, re.S):
        name, words = m.group(1), m.group(2).split()
        section, owned = None, []
        links.setdefault(name, [])
        for w in words:
            if w in ("DIRS", "EXCLUDE", "PUBLIC_LIBS"):
                section = w
            elif section == "DIRS":
                owned.append(w)
            elif section == "PUBLIC_LIBS":
                links[name].append(w)
        dirs[name] = owned
    for m in re.finditer(r"add_executable\(\s*(\w+)\s+([^)]*)\)", text):
        files = re.findall(r"\$\{CMAKE_SOURCE_DIR\}/src/(\S+)", m.group(2))
        if files:
            dirs[m.group(1)] = files
            links.setdefault(m.group(1), [])
    for m in re.finditer(r"target_link_libraries\(\s*(\w+)\s+(?:PUBLIC|PRIVATE|INTERFACE)\s+([^)]*)\)", text):
        links.setdefault(m.group(1), []).extend(m.group(2).split())
    return dirs, links


def closure(links, name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        todo.extend(links.get(n, []))
    return seen


def owner(dirs, rel):
    best, best_len = None, -1
    for lib, owned in dirs.items():
        for d in owned:
            if (rel == d or rel.startswith(d + "/")) and len(d) > best_len:
                best, best_len = lib, len(d)
    return best


def main():
    dirs, links = read_cmake()
    allowed = {lib: closure(links, lib) for lib in dirs}
    include = re.compile(r'\s*#\s*include\s+"([^"]+)"')
    faults = 0
    for folder, _, files in os.walk(SRC):
        for f in sorted(files):
            path = os.path.join(folder, f)
            rel = os.path.relpath(path, SRC)
            lib = owner(dirs, rel)
            if lib is None:
                print(f"src/{rel}: belongs to no library in CMakeLists.txt")
                faults += 1
                continue
            for n, line in enumerate(open(path, errors="replace"), 1):
                m = include.match(line)
                if not m:
                    continue
                target = m.group(1)
                if not os.path.exists(os.path.join(SRC, target)):
                    local = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                    if not os.path.exists(os.path.join(SRC, local)):
                        continue
                    target = local
                used = owner(dirs, target)
                if used is not None and used not in allowed[lib]:
                    print(f"src/{rel}:{n}: includes \"{m.group(1)}\" of {used}, "
                          f"which {lib} does not link (it may use: {', '.join(sorted(allowed[lib] & set(dirs)))})")
                    faults += 1
    if faults:
        print(f"check_layers: {faults} include(s) reach above their layer")
        return 1
    print(f"check_layers: every include under src/ stays within its layer ({len(dirs)} libraries)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
