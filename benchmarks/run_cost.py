#!/usr/bin/env python3
"""What `panelbench run` costs a cycle and how its memory grows, in one run.

Writes the same scenario at two lengths (SHORT_CYCLES and LONG_CYCLES
update cycles by default: both gauges placed, the radio switched on, a knob
turned, and the airspeed ramped up and down every RAMP_EVERY_MS), runs
`panelbench run --quiet` on each in its own process ROUNDS times, and
reports:
  - the peak memory (max RSS) of each length, and the long one's over the
    short one's (at most 2x: the run keeps what its outputs need);
  - the marginal time of a cycle, (long - short) / (cycle difference), the
    fastest round of each, beside the module's own callbacks in a cycle
    (radio service 7, the slat cycle and the radio's six element callbacks),
    and their ratio (at most 10x).

The callbacks' times are read from the module_benchmarks results given
(--module-results, the JSON files scripts/bench has just written: each
callback's median over the processes of its median in each). Without them,
or when they lack a callback, module_benchmarks is run here once, and the
report says so.

    benchmarks/run_cost.py --panelbench PATH [--module-results FILE...]
                           [--module-benchmarks PATH] [--cycles SHORT LONG]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from summarise_runs import process_times

SHORT_CYCLES = 25_000
LONG_CYCLES = 400_000
ROUNDS = 3
RAMP_EVERY_MS = 20_000
CYCLE_MS = 1000 / 18
MEMORY_GOAL_RATIO = 2.0
TIME_GOAL_RATIO = 10.0
CYCLE_CALLBACKS = [
    "radio_service_7", "slat_cycle_cruise", "display_text_cb", "outer_knob_icon_cb",
    "inner_knob_icon_cb", "selector_knob_icon_cb", "selector_pointer_cb", "power_indicator_cb",
]


def scenario_text(cycles):
    """The scenario that runs `cycles` update cycles."""
    end_ms = int(cycles * CYCLE_MS)
    lines = ["0 place radio", "0 place slats", "0 set airspeed 60",
             "10 press power", "10 drag 0 -11 2", "10 release",
             "6000 press outer", "6000 drag 12 0 4", "6000 release"]
    up = True
    for at in range(RAMP_EVERY_MS, end_ms - RAMP_EVERY_MS, RAMP_EVERY_MS):
        lines.append(f"{at} ramp airspeed {300 if up else 0} {RAMP_EVERY_MS // 2}")
        up = not up
    lines.append(f"{end_ms} expect value power_indicator -8")
    return "\n".join(lines) + "\n"


def run_once(panelbench, scenario, out):
    """Wall seconds and peak RSS in bytes of one `panelbench run`."""
    started = time.perf_counter()
    child = subprocess.Popen([panelbench, "run", scenario, "--quiet", "--out", out],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"run_cost: panelbench run {scenario} failed: {child.stderr.read().decode()}")
    child.stderr.close()
    return seconds, usage.ru_maxrss * 1024


def callbacks_in_processes(paths):
    """The module's callbacks in one update cycle, in ns, from the processes'
    JSON files; with the names of the callbacks they lack (then None)."""
    processes = []
    for path in paths:
        try:
            processes.append(process_times(path))
        except (OSError, ValueError, KeyError) as error:
            sys.exit(f"run_cost: cannot read {path}: {error}")
    missing = [name for name in CYCLE_CALLBACKS if not any(name in p for p in processes)]
    if missing:
        return None, missing
    return sum(statistics.median(p[name][0] for p in processes if name in p)
               for name in CYCLE_CALLBACKS), []


def callbacks_timed_here(module_benchmarks, work):
    """The module's callbacks in one update cycle, in ns, from one process run now."""
    names = "|".join(CYCLE_CALLBACKS)
    out = os.path.join(work, "callbacks.json")
    subprocess.run(
        [module_benchmarks, f"--benchmark_filter=^({names})$", "--benchmark_repetitions=5",
         f"--benchmark_out={out}", "--benchmark_out_format=json"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    callbacks, missing = callbacks_in_processes([out])
    if missing:
        sys.exit(f"run_cost: module_benchmarks gave no median for {', '.join(missing)}")
    return callbacks


def callbacks_ns(arguments, work):
    """The module's callbacks in a cycle, in ns, and where their times come from."""
    if arguments.module_results:
        callbacks, missing = callbacks_in_processes(arguments.module_results)
        count = len(arguments.module_results)
        if not missing:
            return callbacks, f"the medians of {count} module_benchmarks processes"
        why = f"the module_benchmarks results given ({count} files) lack {', '.join(missing)}"
    else:
        why = "no module_benchmarks results given"
    if not arguments.module_benchmarks:
        sys.exit(f"run_cost: {why}, and no --module-benchmarks to time them")
    return (callbacks_timed_here(arguments.module_benchmarks, work),
            f"module_benchmarks run here once ({why})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--panelbench", required=True)
    parser.add_argument("--module-results", nargs="+", metavar="FILE",
                        help="the JSON output (--benchmark_out) of module_benchmarks processes")
    parser.add_argument("--module-benchmarks", metavar="PATH",
                        help="the program, run here when no results give the callbacks")
    parser.add_argument("--cycles", nargs=2, type=int, metavar=("SHORT", "LONG"),
                        default=(SHORT_CYCLES, LONG_CYCLES),
                        help=f"the two lengths of the run (default {SHORT_CYCLES} {LONG_CYCLES})")
    arguments = parser.parse_args()
    short_cycles, long_cycles = arguments.cycles
    if not 0 < short_cycles < long_cycles:
        parser.error("--cycles needs a short length above 0 and a longer one")
    with tempfile.TemporaryDirectory(prefix="tavelo-run-cost-") as work:
        callbacks, callbacks_source = callbacks_ns(arguments, work)
        measured = {}
        for cycles in (short_cycles, long_cycles):
            path = os.path.join(work, f"run-{cycles}.scenario")
            with open(path, "w", encoding="utf-8") as file:
                file.write(scenario_text(cycles))
            rounds = [run_once(arguments.panelbench, path, os.path.join(work, f"out-{cycles}"))
                      for _ in range(ROUNDS)]
            measured[cycles] = (min(seconds for seconds, _ in rounds),
                                max(peak for _, peak in rounds))
    (short_s, short_peak), (long_s, long_peak) = measured[short_cycles], measured[long_cycles]
    marginal_ns = (long_s - short_s) * 1e9 / (long_cycles - short_cycles)
    memory_ratio = long_peak / short_peak
    time_ratio = marginal_ns / callbacks
    print(f"panelbench run, fastest of {ROUNDS}: {short_cycles} cycles {short_s:.3f} s, "
          f"{long_cycles} cycles {long_s:.3f} s")
    print(f"peak memory: {short_peak / 1e6:.1f} MB at {short_cycles} cycles, "
          f"{long_peak / 1e6:.1f} MB at {long_cycles}: {memory_ratio:.2f}x "
          f"(goal at most {MEMORY_GOAL_RATIO:g}x)")
    print(f"marginal time a cycle: {marginal_ns:.0f} ns; the module's callbacks in a cycle: "
          f"{callbacks:.1f} ns: {time_ratio:.1f}x (goal at most {TIME_GOAL_RATIO:g}x)")
    print(f"the callbacks' times: {callbacks_source}")


if __name__ == "__main__":
    main()
