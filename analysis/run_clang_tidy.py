#!/usr/bin/env python3
"""Runs clang-tidy (the repository's .clang-tidy) on the module's own source
files as the build compiles them, and fails on any finding.

usage: run_clang_tidy.py CLANG_TIDY BUILD_DIR SOURCE_DIR

The files are those of compile_commands.json under the module's folders.
Options of gcc's that clang does not know are left out of the copy of the
compilation database clang-tidy reads.
"""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

MODULE_FOLDERS = ("host/", "module/", "radio/", "slats/", "kernel/substitute/")
GCC_ONLY_OPTIONS = {"-fno-gnu-unique"}


def module_entries(build_dir, source_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as database:
        entries = json.load(database)
    chosen = {}
    for entry in entries:
        relative = os.path.relpath(entry["file"], source_dir)
        if relative.startswith(MODULE_FOLDERS):
            words = entry.get("arguments") or entry["command"].split()
            entry = {"directory": entry["directory"], "file": entry["file"],
                     "arguments": [w for w in words if w not in GCC_ONLY_OPTIONS]}
            chosen[entry["file"]] = entry
    return list(chosen.values())


def main():
    clang_tidy, build_dir, source_dir = sys.argv[1:4]
    entries = module_entries(build_dir, source_dir)
    if not entries:
        print("no module files in the compilation database", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as database_dir:
        with open(os.path.join(database_dir, "compile_commands.json"), "w") as database:
            json.dump(entries, database)

        def check(entry):
            return subprocess.run([clang_tidy, "--quiet", "-p", database_dir, entry["file"]],
                                  capture_output=True, text=True, cwd=source_dir)

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(check, entries))
    failed = 0
    for entry, result in zip(entries, results):
        if result.returncode != 0 or "warning:" in result.stdout or "error:" in result.stdout:
            failed += 1
            print(result.stdout + result.stderr)
    print(f"clang-tidy: {len(entries)} files, {failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
