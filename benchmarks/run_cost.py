#!/usr/bin/env python3
"""What `panelbench run` costs a cycle and how its memory grows, in one run.

Writes the same scenario at two lengths (SHORT_CYCLES and LONG_CYCLES
update cycles: both gauges placed, the radio switched on, a knob turned,
and the airspeed ramped up and down every RAMP_EVERY_MS), runs
`panelbench run --quiet` on each in its own process ROUNDS times, and
reports:
  - the peak memory (max RSS) of each length, and the long one's over the
    short one's (at most 2x: the run keeps what its outputs need);
  - the marginal time of a cycle, (long - short) / (cycle difference), the
    fastest round of each, beside the module's own callbacks in a cycle
    (radio service 7, the slat cycle and the radio's six element callbacks,
    from module_benchmarks in this run), and their ratio (at most 10x).

    benchmarks/run_cost.py --panelbench PATH --module-benchmarks PATH
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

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


def callbacks_ns(module_benchmarks, work):
    """The module's own callbacks in one update cycle, in ns."""
    names = "|".join(CYCLE_CALLBACKS)
    out = os.path.join(work, "callbacks.json")
    subprocess.run(
        [module_benchmarks, f"--benchmark_filter=^({names})$", "--benchmark_repetitions=5",
         f"--benchmark_out={out}", "--benchmark_out_format=json"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, encoding="utf-8") as file:
        report = json.load(file)
    medians = {run["run_name"]: run["real_time"] for run in report["benchmarks"]
               if run.get("aggregate_name") == "median" and run["time_unit"] == "ns"}
    missing = [name for name in CYCLE_CALLBACKS if name not in medians]
    if missing:
        sys.exit(f"run_cost: module_benchmarks gave no median for {', '.join(missing)}")
    return sum(medians[name] for name in CYCLE_CALLBACKS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--panelbench", required=True)
    parser.add_argument("--module-benchmarks", required=True)
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tavelo-run-cost-") as work:
        measured = {}
        for cycles in (SHORT_CYCLES, LONG_CYCLES):
            path = os.path.join(work, f"run-{cycles}.scenario")
            with open(path, "w", encoding="utf-8") as file:
                file.write(scenario_text(cycles))
            rounds = [run_once(arguments.panelbench, path, os.path.join(work, f"out-{cycles}"))
                      for _ in range(ROUNDS)]
            measured[cycles] = (min(seconds for seconds, _ in rounds),
                                max(peak for _, peak in rounds))
        callbacks = callbacks_ns(arguments.module_benchmarks, work)
    (short_s, short_peak), (long_s, long_peak) = measured[SHORT_CYCLES], measured[LONG_CYCLES]
    marginal_ns = (long_s - short_s) * 1e9 / (LONG_CYCLES - SHORT_CYCLES)
    memory_ratio = long_peak / short_peak
    time_ratio = marginal_ns / callbacks
    print(f"panelbench run, fastest of {ROUNDS}: {SHORT_CYCLES} cycles {short_s:.3f} s, "
          f"{LONG_CYCLES} cycles {long_s:.3f} s")
    print(f"peak memory: {short_peak / 1e6:.1f} MB at {SHORT_CYCLES} cycles, "
          f"{long_peak / 1e6:.1f} MB at {LONG_CYCLES}: {memory_ratio:.2f}x "
          f"(goal at most {MEMORY_GOAL_RATIO:g}x)")
    print(f"marginal time a cycle: {marginal_ns:.0f} ns; the module's callbacks in a cycle: "
          f"{callbacks:.1f} ns: {time_ratio:.1f}x (goal at most {TIME_GOAL_RATIO:g}x)")


if __name__ == "__main__":
    main()
