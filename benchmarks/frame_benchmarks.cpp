// What one frame of the radio's face costs the bench: the face drawn as the
// host draws it and encoded as PNG (render_gauge_png, as `panelbench
// render` and the live page's /face.png make it), at scale 1 against its
// goal of 1 ms, and at scale 3; and the drawing alone at scale 1, the part
// of a frame that is not the encoding.
//
// The radio is placed on the bench's panel and brought, as a pilot brings
// it, to position 0 with the power on and the frequency on the display, so
// every element of the face is drawn.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench/bench_panel.h"
#include "bench/face_renderer.h"
#include "bench/radio_controls.h"
#include "benchmarks/benchmark_options.h"
#include "kernel_control.h"
#include "substitute_host/mouse_callback.h"

namespace {

const double FRAME_GOAL_NS = 1e6;  // at scale 1
const char *const DEFAULT_OPTIONS[] = {
    "--benchmark_repetitions=10",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_min_time=0.2",
    nullptr,
};
const int SELECTOR_ROW = 3;
const int POWER_KNOB_ROW = 5;
const int ANCHOR_PX = 100;
const uint32_t SET_UP_TICK_MS = 1000;
const uint32_t AFTER_THE_TEST_MS = 6000;

BenchPanel panel;
std::string profile_folder;

void fail(const std::string &why) {
    fprintf(stderr, "frame_benchmarks: %s\n", why.c_str());
    exit(1);
}

void remove_profile() { remove_folder(profile_folder); }

void drag(GaugeInstance &radio, int row, int dx, int dy) {
    const MOUSERECT &area = radio.header->mouse_rect[row];
    call_mouse_function(radio.header, area, ANCHOR_PX, ANCHOR_PX, MOUSE_LEFTDRAG);
    call_mouse_function(radio.header, area, ANCHOR_PX + dx, ANCHOR_PX + dy,
                        MOUSE_LEFTDRAG | MOUSE_LEFTRELEASE);
}

// The radio at position 0, powered, past its display test, showing 121.50.
GaugeInstance &radio_showing_its_frequency() {
    std::string error;
    substitute_kernel_set_tick(SET_UP_TICK_MS);
    if (!make_temporary_folder("tavelo-frame-", profile_folder, error)) fail(error);
    atexit(remove_profile);
    if (!open_bench_panel(panel, default_module_path(), profile_folder, error)) fail(error);
    GaugeInstance *radio = place_or_set_up(panel, RADIO_GAUGE_NAME);
    if (!radio) fail("the module has no gauge Com_AR3201");
    for (int channel = 0; channel < MEMORY_CHANNELS; ++channel) drag(*radio, SELECTOR_ROW, SELECTOR_DRAG_PX, 0);
    drag(*radio, POWER_KNOB_ROW, 0, -POWER_DRAG_PX);
    substitute_kernel_set_tick(SET_UP_TICK_MS + AFTER_THE_TEST_MS);
    panel.host.cycle(*radio);  // ends the display test
    panel.host.cycle(*radio);
    if (radio->display_text() != "121.50")
        fail("the display shows '" + radio->display_text() + "', not the frequency");
    return *radio;
}

void frame_png(benchmark::State &state, const GaugeInstance &radio) {
    int scale = static_cast<int>(state.range(0));
    std::vector<unsigned char> png;
    std::string error;
    for (auto _ : state) {
        if (!render_gauge_png(radio, scale, png, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(png.size());
    if (scale == 1) state.counters["goal_ns"] = FRAME_GOAL_NS;
}

void frame_drawing(benchmark::State &state, const GaugeInstance &radio) {
    int width = 0, height = 0;
    if (!gauge_size(radio, width, height)) {
        state.SkipWithError("the radio has no bitmap");
        return;
    }
    for (auto _ : state) {
        cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t *cr = cairo_create(surface);
        draw_gauge(cr, radio);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        cairo_surface_destroy(surface);
    }
}

}  // namespace

int main(int argc, char **argv) {
    const GaugeInstance &radio = radio_showing_its_frequency();
    benchmark::RegisterBenchmark("radio_frame_png", [&radio](benchmark::State &state) {
        frame_png(state, radio);
    })->ArgName("scale")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("radio_frame_drawing", [&radio](benchmark::State &state) {
        frame_drawing(state, radio);
    })->Unit(benchmark::kMicrosecond);
    if (!initialise_benchmarks(argc, argv, DEFAULT_OPTIONS)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
