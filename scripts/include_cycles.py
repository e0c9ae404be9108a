#!/usr/bin/env python3
"""Counts the cycles between the game's folders, read from their #include lines.

Prints each folder's dependencies and every elementary cycle between folders, and
exits with 1 when there is one: a folder may only include the folders below it.
Usage: include_cycles.py [repository root]
"""
import re
import sys
from pathlib import Path

GAME_FOLDERS = ["model", "board", "pieces", "levels", "level_ui", "front_end", "scenes"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')


def folder_graph(root):
    graph = {}
    for folder in GAME_FOLDERS:
        path = root / folder
        if not path.is_dir():
            continue
        deps = set()
        for source in sorted(path.rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            for line in source.read_text(encoding="utf-8", errors="replace").splitlines():
                match = INCLUDE.match(line)
                if match and match.group(1) in GAME_FOLDERS and match.group(1) != folder:
                    deps.add(match.group(1))
        graph[folder] = deps
    return graph


def elementary_cycles(graph):
    # Each cycle is found once, from its smallest folder in GAME_FOLDERS order.
    order = {name: i for i, name in enumerate(GAME_FOLDERS)}
    cycles = []

    def walk(start, node, path, seen):
        for nxt in sorted(graph.get(node, ()), key=order.get):
            if nxt == start:
                cycles.append(path + [start])
            elif nxt not in seen and order[nxt] > order[start]:
                walk(start, nxt, path + [nxt], seen | {nxt})

    for start in graph:
        walk(start, start, [start], {start})
    return cycles


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    graph = folder_graph(root)
    for folder, deps in graph.items():
        print(f"{folder} -> {', '.join(sorted(deps)) or '(nothing)'}")
    cycles = elementary_cycles(graph)
    print(f"{len(cycles)} cycle(s) between game folders")
    for cycle in cycles:
        print("  " + " -> ".join(cycle))
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
