// The operations module_benchmarks times, each the call a host makes into a
// gauge, made in the same way into the module and into its floor
// (floor_gauges.cpp): a gauge callback from its header, an element's update
// callback from its record, a mouse handler from its area.
//
// The radio rests between operations at position 0 with the power at 1,
// past its display test, no drag under way, the power knob's anchor at
// POWER_ANCHOR_Y. An operation that moves it (a knob, the selector, the
// power knob) begins from there and brings it back when it ends.
#pragma once

#include <benchmark/benchmark.h>
#include <stdint.h>

#include <string>

#include "host/gauges.h"

enum { RADIO_CHAIN_LENGTH = 7 };
const int POWER_ANCHOR_Y = 89;

// The records the host calls into, found from a module's exports.
struct Gauges {
    GAUGESIMPORT *import_table;
    GAUGEHDR *radio;
    GAUGEHDR *slats;
    ELEMENT_HEADER *radio_chain[RADIO_CHAIN_LENGTH];  // in chain order
};

// Finds "Com_AR3201" and "Becs" in `linkage` and the radio's elements along
// its chain; false, saying why, when the shape is not the module's.
bool find_gauges(const GAUGESLINKAGE &linkage, GAUGESIMPORT *import_table, Gauges &gauges,
                 std::string &error);

struct TimedOperation {
    const char *name;
    // Before the first call and after the last of a run.
    void (*begin)(const Gauges &gauges);
    void (*call)(const Gauges &gauges, uint64_t index);  // the index-th call of the run
    void (*end)(const Gauges &gauges, uint64_t calls);
    // A timed run: begin, the calls in the benchmark's loop (each call made
    // directly there, not through `call`), end.
    void (*time)(benchmark::State &state, const Gauges &gauges);
};

extern const TimedOperation TIMED_OPERATIONS[];
extern const int TIMED_OPERATION_COUNT;
