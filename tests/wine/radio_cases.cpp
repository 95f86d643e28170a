// The radio in the real DLL on the real clock: the power-on display test and
// the selector drag of a typical flight. The exact timeline at every
// millisecond is the native suite's, on its controlled clock; here the
// display is watched as the time passes.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/check.h"
#include "tests/wine/memory_file.h"
#include "tests/wine/module_session.h"
#include "tests/wine/radio_pilot.h"
#include "tests/wine/wine_cases.h"

namespace {

const char BLANK[] = "";
const char TEST_PATTERN[] = "188.88";
const DWORD TEST_PATTERN_MS = 5000;
const DWORD WATCH_LIMIT_MS = 8000;
const DWORD WATCH_INTERVAL_MS = 20;
const DWORD LATE_MS = 2000;  // how late a busy machine may show the frequency

struct DisplaySample {
    DWORD ms;  // since the watch began
    std::string text;
};

bool shows_test(const std::string &text) { return text == BLANK || text == TEST_PATTERN; }

// Cycles the radio every few milliseconds until the display shows more than
// the test's blank or pattern, or the limit passes. The last sample is the
// first one that showed more.
std::vector<DisplaySample> watch_display(RadioPilot &pilot, DWORD start_tick) {
    std::vector<DisplaySample> samples;
    for (;;) {
        std::string text = pilot.display();
        DWORD ms = GetTickCount() - start_tick;
        samples.push_back({ms, text});
        if (!shows_test(text) || ms > WATCH_LIMIT_MS) return samples;
        Sleep(WATCH_INTERVAL_MS);
    }
}

int pattern_runs(const std::vector<DisplaySample> &samples) {
    int runs = 0;
    bool lit = false;
    for (const DisplaySample &sample : samples) {
        bool now_lit = sample.text == TEST_PATTERN;
        if (now_lit && !lit) ++runs;
        lit = now_lit;
    }
    return runs;
}

}  // namespace

void power_on_blinks_the_test_pattern_then_shows_the_frequency() {
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    RadioPilot pilot(session.host, *radio);
    CHECK(pilot.select(0));  // slot 0: 121.50, never from the memory file
    CHECK_EQ(pilot.display(), std::string(BLANK));
    CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), 0.0);

    DWORD before_power = GetTickCount();
    pilot.turn_power(1);
    std::vector<DisplaySample> samples = watch_display(pilot, before_power);
    CHECK_EQ(samples.front().text, std::string(BLANK));
    CHECK(samples.front().ms < 500);
    // Lit 500-999, 1500-1999, ... 4500-4999 ms: five runs, of which a busy
    // machine that stalls this program may miss some, but not most.
    CHECK(pattern_runs(samples) >= 3);
    CHECK(pattern_runs(samples) <= 5);
    for (const DisplaySample &sample : samples) {
        CheckContext context("sample at " + std::to_string(sample.ms) + " ms: \"" + sample.text + "\"");
        if (&sample != &samples.back()) CHECK(shows_test(sample.text));
        if (sample.text == TEST_PATTERN) CHECK(sample.ms >= 500);
    }
    CHECK_EQ(samples.back().text, std::string("121.50"));
    CHECK(samples.back().ms > TEST_PATTERN_MS);
    CHECK(samples.back().ms < TEST_PATTERN_MS + LATE_MS);
    CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), -8.0);

    pilot.turn_power(1);
    CHECK_EQ(pilot.display(), std::string("121.50"));
    CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), -16.0);
    pilot.turn_power(-2);
    CHECK_EQ(pilot.display(), std::string(BLANK));
    CHECK_EQ(pilot.element_value(ELEMENT_POWER_INDICATOR), 0.0);
    session.check_no_host_problems();
}

// The pilot drags the selector 16 pixels to the left: channel 1 becomes 2,
// the host's COM radio is set to slot 2's code, the pointer turns to 30
// degrees and the knob shows its first image.
void a_selector_drag_moves_channel_frequency_pointer_and_knob() {
    remove_memory_folder();  // the memories start at 121.00, 121.00, 121.62, 125.22
    ModuleSession session;
    GaugeInstance *radio = session.place("Com_AR3201");
    if (!radio) return;
    RadioPilot pilot(session.host, *radio);
    pilot.turn_power(1);
    watch_display(pilot, GetTickCount());
    CHECK(pilot.select(1));
    CHECK_EQ(pilot.element_value(ELEMENT_SELECTOR_KNOB), 1.0);
    session.host.com_radio().set_code(0x3045);  // tuned elsewhere meanwhile
    CHECK_EQ(pilot.display(), std::string("130.45"));

    size_t mark = session.host.key_events().size();
    pilot.turn_selector(1);
    CHECK_EQ(events_since(session.host, mark), std::string("65707=0x2100"));
    CHECK_EQ(pilot.channel(), 2);
    CHECK_EQ(pilot.element_value(ELEMENT_SELECTOR_POINTER), 30.0);
    CHECK_EQ(pilot.element_value(ELEMENT_SELECTOR_KNOB), 0.0);
    CHECK_EQ(pilot.display(), std::string("121.00"));
    session.check_no_host_problems();
}
