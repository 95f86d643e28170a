// The module's declaration as a host finds it in the DLL: Linkage and
// ImportTable by GetProcAddress, the gauges by name with their default sizes
// and mouse areas, and each bitmap from the module's resources.
#include <string>

#include "substitute_host/resource_script_bitmaps.h"
#include "tests/declared_tables.h"
#include "tests/wine/check.h"
#include "tests/wine/module_session.h"
#include "tests/wine/wine_cases.h"

namespace {

// One lookup and its outcome. The size and area count are compared only for a name that must be
// found, so the zeros in the other rows are never used.
struct GaugeLookup {
    const char *name;
    bool found;
    UINT32 default_size;
    size_t mouse_areas;
};

// The last two names differ from the first two only in letter case and in a trailing space: a
// lookup that ignored case or trimmed its argument would fail here.
const GaugeLookup GAUGE_LOOKUPS[] = {
    {"Com_AR3201", true, 100, 5},
    {"Becs", true, 1, 0},
    {"com_ar3201", false, 0, 0},
    {"Becs ", false, 0, 0},
};

void check_linkage(const PanelHost &host) {
    CheckContext context("Linkage and ImportTable");
    const GAUGESLINKAGE &linkage = host.linkage();
    CHECK_EQ(linkage.ModuleID, 0x13);
    CHECK_EQ(linkage.ModuleVersion, 0x0900u);
    CHECK(linkage.ModuleInit != nullptr);
    CHECK(linkage.ModuleDeinit != nullptr);
    // The list has no count, so its end matters as much as its entries: two headers, then a null.
    CHECK(linkage.gauge_header_ptr[0] != nullptr);
    CHECK(linkage.gauge_header_ptr[1] != nullptr);
    CHECK(linkage.gauge_header_ptr[2] == nullptr);
    const GAUGESIMPORT &imports = host.import_table();
    CHECK_EQ(imports.PANELSentry.fnID, 0x0F);
    CHECK(imports.PANELSentry.fnptr != nullptr);
    CHECK_EQ(imports.nullentry.fnID, 0);
    CHECK(imports.nullentry.fnptr == nullptr);
}

// The array carries no length. The loop reads as many entries as EXPECTED_RADIO_AREAS holds, so
// the module's list must be at least that long.
void check_radio_areas(const MOUSERECT *areas) {
    if (!CHECK(areas != nullptr)) return;
    for (size_t i = 0; i < sizeof EXPECTED_RADIO_AREAS / sizeof EXPECTED_RADIO_AREAS[0]; ++i) {
        CheckContext context("radio mouse area " + std::to_string(i));
        const ExpectedArea &expected = EXPECTED_RADIO_AREAS[i];
        const MOUSERECT &area = areas[i];
        CHECK_EQ(area.rect_type, expected.type);
        CHECK_EQ(area.relative_box.x, expected.box.x);
        CHECK_EQ(area.relative_box.y, expected.box.y);
        CHECK_EQ(area.relative_box.size_x, expected.box.size_x);
        CHECK_EQ(area.relative_box.size_y, expected.box.size_y);
        CHECK_EQ(area.cursor, expected.cursor);
        CHECK_EQ(area.mouse_flags, expected.flags);
        // The handler's address depends on where the DLL is loaded, so only its presence is
        // compared.
        CHECK_EQ(area.mouse_function != nullptr, expected.has_handler);
        CHECK_EQ(area.help_id, 0);
        CHECK_EQ(area.event_id, 0);
    }
}

// Equal pixel data alone would not do, since a 2 x 8 and a 4 x 4 bitmap can hold the same run of
// pixels. Depth is left out; the caller checks it on the module's bitmap.
bool same_pixels(const Bitmap &a, const Bitmap &b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

void gauges_are_found_by_name_with_their_sizes_and_areas() {
    ModuleSession session;
    if (!session.ready()) return;
    check_linkage(session.host);
    for (const GaugeLookup &lookup : GAUGE_LOOKUPS) {
        CheckContext context(std::string("gauge \"") + lookup.name + "\"");
        GAUGEHDR *header = session.host.find_gauge(lookup.name);
        // For a name that must be missing the check passes with a null header, and the second
        // condition is what skips the rest of the row. A header that turns up against the table
        // fails the check and is skipped too.
        if (!CHECK_EQ(header != nullptr, lookup.found) || !header) continue;
        CHECK_EQ(header->gauge_header_version, 800u);
        CHECK_EQ(header->size_x_mm, lookup.default_size);
        GaugeInstance *gauge = session.place(lookup.name);
        // place() has already recorded a failed check for a null gauge, so here it is simply
        // passed over.
        if (gauge) CHECK_EQ(gauge->areas.size(), lookup.mouse_areas);
    }
    check_radio_areas(session.host.find_gauge("Com_AR3201")->mouse_rect);
    // No areas means a null list, in line with the count of 0 in the table.
    CHECK(session.host.find_gauge("Becs")->mouse_rect == nullptr);
    session.check_no_host_problems();
}

// Each element's bitmaps come from the module through the install routine's
// handle, in language 1033, with the sizes and depths drawn, and hold the
// very pixels of the committed .bmp files.
void bitmaps_load_from_the_module_as_drawn() {
    ModuleSession session;
    if (!session.ready()) return;
    GaugeInstance *radio = session.place("Com_AR3201");
    GaugeInstance *slats = session.place("Becs");
    // Both gauges are placed before this test, so a run in which both fail reports both.
    if (!radio || !slats) return;
    session.check_no_host_problems();
    CHECK_EQ(radio->elements.size(), 7u);
    CHECK_EQ(slats->elements.size(), 1u);
    CHECK(radio->resource_handle == session.host.module_handle());
    CHECK(slats->resource_handle == session.host.module_handle());

    // Reads through the handle the gauge holds, so the comparison below also shows that this
    // handle reaches the resources.
    ModuleBitmaps module_bitmaps(radio->resource_handle);
    ResourceScriptBitmaps committed;
    std::string error;
    if (!CHECK(committed.open(resource_script_path(), error))) return;
    for (const ExpectedBitmap &expected : EXPECTED_BITMAPS) {
        CheckContext context("bitmap " + std::to_string(expected.id));
        Bitmap from_module, from_file;
        // A bitmap that does not load ends only its own round; the others are still compared.
        if (!CHECK(module_bitmaps.load(expected.id, from_module, error))) continue;
        CHECK_EQ(from_module.id, expected.id);
        CHECK_EQ(from_module.width, expected.width);
        CHECK_EQ(from_module.height, expected.height);
        CHECK_EQ(from_module.bits_per_pixel, expected.bits);
        if (CHECK(committed.load(expected.id, from_file, error)))
            CHECK(same_pixels(from_module, from_file));
    }

    size_t loaded = 0;
    // By the breakdown below, six elements hold the nine bitmaps (1 + 6 + 1 + 1), which leaves one
    // of the seven without any. So the sum over the chain is compared, not one count per element.
    for (const ElementState &state : radio->elements) loaded += state.bitmaps.size();
    CHECK_EQ(loaded, 9u);  // face, 3 x 2 knob images, pointer, indicator
    CHECK_EQ(slats->elements[0].bitmaps.size(), 1u);
}
