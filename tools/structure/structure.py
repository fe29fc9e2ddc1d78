#!/usr/bin/env python3
"""The structure drawing of the source tree: each top-level folder holding code is a room, an
#include from a file of one room to a file of another is an arrow between them. Rooms are put on
floors so that arrows run down; an arrow that must run up (the rooms include each other, directly
or round a loop) is listed. Circles are files that include each other round a loop, a source
and its header counting as one file. --strict exits 1 when an arrow runs up (circles inside a room are listed, not
refused)."""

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--headers", type=int, default=5, help="how many of the largest headers to list")
    parser.add_argument("--strict", action="store_true", help="exit 1 when an arrow runs up")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    files = set(tracked_files(root))
    by_suffix = defaultdict(list)
    for f in files:
        by_suffix[f.split("/")[-1]].append(f)

    room_arrows = defaultdict(int)  # (from, to) -> include lines
    module_edges = defaultdict(set)
    rooms = set()
    for f in sorted(files):
        rooms.add(f.split("/")[0])
        with open(os.path.join(root, f), errors="replace") as handle:
            text = handle.read()
        for name in INCLUDE.findall(text):
            target = resolve(f, name, by_suffix, files)
            if target is None:
                continue
            a, b = f.split("/")[0], target.split("/")[0]
            if a != b:
                room_arrows[(a, b)] += 1
            ma, mb = os.path.splitext(f)[0], os.path.splitext(target)[0]
            if ma != mb:
                module_edges[ma].add(mb)

    # Floors: inside each group of rooms that include each other, the order that sends the fewest
    # include lines up; then each room one floor above the highest room it includes.
    edges = defaultdict(set)
    for a, b in room_arrows:
        edges[a].add(b)
    up = set()
    for comp in components(rooms, edges):
        if len(comp) < 2:
            continue
        best = None
        for order in itertools.permutations(comp):  # order[0] is the lowest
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
    floors = max(floor.values()) + 1 if floor else 0

    circles = [c for c in components(set(module_edges) | {b for s in module_edges.values() for b in s},
                                     module_edges) if len(c) > 1]

    print(f"rooms {len(rooms)}, floors {floors}, arrows {len(room_arrows)}, arrows up {len(up)}, "
          f"circles {len(circles)}")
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
    if circles:
        print("\ncircles:")
        for c in circles:
            print("    " + " <-> ".join(c))
    headers = []
    for f in files:
        if f.endswith((".h", ".hpp")):
            with open(os.path.join(root, f), errors="replace") as handle:
                headers.append((sum(1 for _ in handle), f))
    headers.sort(reverse=True)
    print("\nlargest headers:")
    for n, f in headers[: args.headers]:
        print(f"    {n:5d} {f}")
    return 1 if args.strict and up else 0


if __name__ == "__main__":
    sys.exit(main())
