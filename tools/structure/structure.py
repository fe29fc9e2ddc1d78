#!/usr/bin/env python3
"""The structure drawing of the source tree: each top-level folder holding code is a room, an
#include from a file of one room to a file of another is an arrow between them. Rooms are put on
floors so that arrows run down; an arrow that must run up (the rooms include each other, directly
or round a loop) is listed with the includes that make it. Circles are files that include each
other round a loop, a source and its header counting as one file. --folder draws one folder
instead: its rooms are its sub-folders and its own files (a source and its header one room), and
only the includes between them count; --nested draws the folder and every folder inside it.
--strict exits 1 when an arrow runs up (circles inside a room are listed, not refused)."""

import argparse
import itertools
import os
import re
import subprocess
import sys
from collections import defaultdict

CODE = re.compile(r"\.(c|cc|cpp|h|hpp|mm)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


SKIPPED = ("build", "Content", ".git")


def tracked_files(root):
    """The repository's code files; a tree that is no repository is walked, without build/."""
    run = subprocess.run(["git", "-C", root, "ls-files"], capture_output=True, text=True)
    if run.returncode == 0 and run.stdout:
        paths = run.stdout.split("\n")
    else:
        paths = []
        for folder, dirs, names in os.walk(root):
            rel = os.path.relpath(folder, root)
            if rel.split(os.sep)[0] in SKIPPED:
                dirs[:] = []
                continue
            paths += [os.path.normpath(os.path.join(rel, n)) for n in names]
    return [p for p in paths if CODE.search(p) and "/" in p]


def resolve(includer, name, by_suffix, files):
    local = os.path.normpath(os.path.join(os.path.dirname(includer), name))
    if local in files:
        return local
    matches = by_suffix.get(name.split("/")[-1], [])
    matches = [m for m in matches if m == name or m.endswith("/" + name)]
    if not matches:
        return None  # a system or generated header
    room = includer.split("/")[0]
    matches.sort(key=lambda m: (m.split("/")[0] != room, len(m)))
    return matches[0]


def components(nodes, edges):
    """Strongly connected components (Tarjan), each a sorted list."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            out.append(sorted(comp))

    sys.setrecursionlimit(100000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def place_on_floors(rooms, room_arrows):
    """The arrows that must run up, and each room's floor. Inside each group of rooms that include
    each other, the order that sends the fewest include lines up (every order of a small group is
    tried, a large one is ordered greedily); then each room one floor above the highest room it
    includes."""
    edges = defaultdict(set)
    for a, b in room_arrows:
        edges[a].add(b)
    up = set()
    for comp in components(rooms, edges):
        if len(comp) < 2:
            continue
        if len(comp) <= 8:
            orders = itertools.permutations(comp)  # order[0] is the lowest
        else:
            orders = [greedy_order(comp, room_arrows)]
        best = None
        for order in orders:
            place = {r: i for i, r in enumerate(order)}
            back = [(a, b) for (a, b) in room_arrows if a in place and b in place and place[a] < place[b]]
            cost = (sum(room_arrows[e] for e in back), len(back))
            if best is None or cost < best[0]:
                best = (cost, back)
        up.update(best[1])
    down = defaultdict(set)
    for a, b in room_arrows:
        if (a, b) not in up:
            down[a].add(b)
    floor = {}

    def floor_of(r):
        if r not in floor:
            floor[r] = 1 + max((floor_of(b) for b in down[r]), default=-1)
        return floor[r]

    for r in rooms:
        floor_of(r)
    return up, floor


def greedy_order(comp, room_arrows):
    """Lowest first: rooms that include nothing left in the group go down, rooms nothing left
    includes go up, else the room whose outgoing includes outweigh its incoming ones the most."""
    left = set(comp)
    weight = {e: n for e, n in room_arrows.items() if e[0] in left and e[1] in left}
    low, high = [], []
    while left:
        changed = True
        while changed:
            changed = False
            for r in sorted(left):
                if not any(a == r and b in left for (a, b) in weight):
                    low.append(r)
                    left.discard(r)
                    changed = True
                elif not any(b == r and a in left for (a, b) in weight):
                    high.append(r)
                    left.discard(r)
                    changed = True
        if left:
            def gain(r):
                out = sum(n for (a, b), n in weight.items() if a == r and b in left)
                into = sum(n for (a, b), n in weight.items() if b == r and a in left)
                return (out - into, r)
            r = max(left, key=gain)
            high.append(r)
            left.discard(r)
    return low + high[::-1]


def draw(title, rooms, room_arrows, why, module_edges, sizes, args):
    """Prints one drawing; returns the number of arrows running up."""
    up, floor = place_on_floors(rooms, room_arrows)
    floors = max(floor.values()) + 1 if floor else 0
    nodes = set(module_edges) | {b for s in module_edges.values() for b in s}
    circles = [c for c in components(nodes, module_edges) if len(c) > 1]
    print(f"{title}rooms {len(rooms)}, floors {floors}, arrows {len(room_arrows)}, arrows up {len(up)}, "
          f"circles {len(circles)}")
    if args.summary:
        for a, b in sorted(up):
            print(f"    up: {a} -> {b}: " + ", ".join(sorted(why[(a, b)])))
        return len(up)
    print()
    for level in range(floors - 1, -1, -1):
        here = sorted(r for r in rooms if floor[r] == level)
        print(f"floor {level}: " + "  ".join(here))
        for r in here:
            targets = sorted(b for (a, b) in room_arrows if a == r and (a, b) not in up)
            if targets:
                print(f"    {r} -> " + ", ".join(f"{b} ({room_arrows[(r, b)]})" for b in targets))
    if up:
        print("\narrows up:")
        for a, b in sorted(up):
            print(f"    {a} -> {b} ({room_arrows[(a, b)]} includes)")
            for edge in sorted(why[(a, b)]):
                print(f"        {edge}")
    if circles:
        print("\ncircles:")
        for c in circles:
            print("    " + " <-> ".join(c))
    largest = sorted(sizes, key=lambda ns: (-ns[0], ns[1]))
    print(f"\nlargest {'headers' if args.folder is None else 'files'}:")
    for n, f in largest[: args.headers]:
        print(f"    {n:5d} {f}")
    return len(up)


def line_count(root, f):
    with open(os.path.join(root, f), errors="replace") as handle:
        return sum(1 for _ in handle)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--headers", type=int, default=5, help="how many of the largest headers (files, with --folder) to list")
    parser.add_argument("--folder", help="draw this folder (relative to the root): its sub-folders and files are the rooms")
    parser.add_argument("--nested", action="store_true", help="with --folder: draw every folder inside it too")
    parser.add_argument("--summary", action="store_true", help="one line per drawing, with the arrows up")
    parser.add_argument("--strict", action="store_true", help="exit 1 when an arrow runs up")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    files = set(tracked_files(root))
    by_suffix = defaultdict(list)
    for f in files:
        by_suffix[f.split("/")[-1]].append(f)
    includes = {}  # file -> the repository's files it includes
    for f in sorted(files):
        with open(os.path.join(root, f), errors="replace") as handle:
            text = handle.read()
        includes[f] = sorted({t for t in (resolve(f, n, by_suffix, files) for n in INCLUDE.findall(text)) if t})

    def module(f):
        return os.path.splitext(f)[0]

    if args.folder is None:
        drawings = [("", None)]
    else:
        top = os.path.normpath(args.folder)
        drawings = [(top, top)]
        if args.nested:
            inner = sorted({os.path.dirname(f) for f in files if f.startswith(top + "/")})
            for folder in inner:
                parts = folder.split("/")
                for i in range(len(top.split("/")) + 1, len(parts) + 1):
                    sub = "/".join(parts[:i])
                    if (sub, sub) not in drawings:
                        drawings.append((sub, sub))

    up_total = 0
    for n, (title, folder) in enumerate(drawings):
        if folder is None:
            mine = files

            def room_of(f):
                return f.split("/")[0]
        else:
            depth = len(folder.split("/"))
            mine = {f for f in files if f.startswith(folder + "/")}

            def room_of(f, depth=depth):
                parts = f.split("/")
                return parts[depth] + "/" if len(parts) > depth + 1 else module(parts[depth])

        rooms = {room_of(f) for f in mine}
        room_arrows = defaultdict(int)  # (from, to) -> include lines
        why = defaultdict(set)  # (from, to) -> "file -> file"
        module_edges = defaultdict(set)
        for f in sorted(mine):
            for target in includes[f]:
                if target not in mine:
                    continue
                a, b = room_of(f), room_of(target)
                if a != b:
                    room_arrows[(a, b)] += 1
                    why[(a, b)].add(f"{f} -> {target}")
                if module(f) != module(target):
                    module_edges[module(f)].add(module(target))
        if folder is None:
            sizes = [(line_count(root, f), f) for f in mine if f.endswith((".h", ".hpp"))]
        else:
            sizes = [(line_count(root, f), f) for f in mine]
        if n:
            print("" if args.summary else "\n")
        up_total += draw(f"{title}: " if title else "", rooms, room_arrows, why, module_edges, sizes, args)
    return 1 if args.strict and up_total else 0


if __name__ == "__main__":
    sys.exit(main())
