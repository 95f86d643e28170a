#!/usr/bin/env python3
"""Summarises benchmark runs made in separate processes.

Each FILE is the JSON output (--benchmark_out) of one process of
module_benchmarks or frame_benchmarks. Within a process a benchmark's time
is the median of its repetitions. For every operation with a floor (a
benchmark NAME beside NAME_floor) the ratio is taken in each process, and
the table gives the median of those ratios with their min and max; for
every other benchmark the median time over the processes with their min
and max, beside its goal where it has one (a goal_ns counter).
"""

import argparse
import json
import statistics
import sys

GOAL_RATIO = 1.25
FLOOR_SUFFIX = "_floor"
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def process_times(path):
    """{name: (ns per call, goal ns or None)} of one process's JSON file."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    if not text.strip():
        return {}  # a process whose --benchmark_filter matched none of its benchmarks
    report = json.loads(text)
    repetitions = {}
    medians = {}
    goals = {}
    for run in report.get("benchmarks", []):
        name = run.get("run_name", run["name"])
        ns = run["real_time"] * NS_PER_UNIT[run.get("time_unit", "ns")]
        aggregate = run.get("aggregate_name")
        if "goal_ns" in run and aggregate in (None, "mean", "median"):
            goals[name] = run["goal_ns"]  # the spreads' rows carry 0
        if run.get("run_type") == "aggregate":
            if aggregate == "median":
                medians[name] = ns
        else:
            repetitions.setdefault(name, []).append(ns)
    for name, times in repetitions.items():
        medians.setdefault(name, statistics.median(times))
    return {name: (ns, goals.get(name)) for name, ns in medians.items()}


def is_floor(name):
    return name.endswith(FLOOR_SUFFIX)


def has_floor(name, process):
    return not is_floor(name) and name + FLOOR_SUFFIX in process


def spread(values):
    return statistics.median(values), min(values), max(values)


def ratio_rows(processes):
    """(operation, ns, floor ns, ratio median, min, max) in the first process's order."""
    rows = []
    for name in sorted(processes[0]):
        floor = name + FLOOR_SUFFIX
        if not has_floor(name, processes[0]):
            continue
        present = [p for p in processes if name in p and floor in p]
        ratios = [p[name][0] / p[floor][0] for p in present]
        ns = statistics.median(p[name][0] for p in present)
        floor_ns = statistics.median(p[floor][0] for p in present)
        rows.append((name, ns, floor_ns) + spread(ratios))
    return rows


def time_rows(processes):
    """(benchmark, goal ns or None, median ns, min, max) of those without a floor."""
    rows = []
    first = processes[0]
    for name, (_, goal) in sorted(first.items()):
        if is_floor(name) or has_floor(name, first):
            continue
        times = [p[name][0] for p in processes if name in p]
        rows.append((name, goal) + spread(times))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+", metavar="FILE",
                        help="the JSON output of one process (--benchmark_out)")
    args = parser.parse_args()
    processes = []
    for path in args.files:
        try:
            processes.append(process_times(path))
        except (OSError, ValueError, KeyError) as error:
            sys.exit(f"summarise_runs: cannot read {path}: {error}")
    if not any(processes):
        sys.exit("summarise_runs: the files hold no benchmark runs")
    with_floors = [p for p in processes if any(has_floor(name, p) for name in p)]
    with_times = [p for p in processes
                  if any(not is_floor(name) and not has_floor(name, p) for name in p)]

    ratios = ratio_rows(with_floors) if with_floors else []
    if ratios:
        count = len(with_floors)
        print(f"\nRatio to the floor: the median over {count} processes, with min and max")
        print(f"{'operation':<22} {'ns/call':>9} {'floor ns':>9} {'ratio':>6} {'min':>6} "
              f"{'max':>6} {'goal':>5} {'met':>4}")
        for name, ns, floor_ns, median, low, high in ratios:
            met = "yes" if median <= GOAL_RATIO else "no"
            print(f"{name:<22} {ns:9.2f} {floor_ns:9.2f} {median:6.2f} {low:6.2f} "
                  f"{high:6.2f} {GOAL_RATIO:5.2f} {met:>4}")
    times = time_rows(with_times) if with_times else []
    if times:
        count = len(with_times)
        print(f"\nTime per call: the median over {count} processes, with min and max")
        print(f"{'benchmark':<30} {'ms':>7} {'min':>7} {'max':>7} {'goal':>7} {'met':>4}")
        for name, goal, median, low, high in times:
            target = f"{goal / 1e6:7.3f}" if goal is not None else f"{'-':>7}"
            met = "-" if goal is None else "yes" if median <= goal else "no"
            print(f"{name:<30} {median / 1e6:7.3f} {low / 1e6:7.3f} {high / 1e6:7.3f} "
                  f"{target} {met:>4}")

if __name__ == "__main__":
    main()
