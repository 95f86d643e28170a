// The simulator's interface as the substitute host speaks it: the PANELS
// table, whose every slot a module must not call is a trap; lookup_var,
// which writes the member a variable's type needs; and the record a mouse
// handler really receives.
#include <cstddef>
#include <cstring>

#include "substitute_host/mouse_callback.h"
#include "substitute_host/panels_traps.h"
#include "tests/module_fixture.h"

namespace {

using HostInterfaceTest = ModuleTest;

// The 80 services follow the linkage words, one pointer each.
const size_t FIRST_SERVICE_OFFSET = offsetof(PANELS, reserved1);
// service_at steps through the table one pointer at a time, so a member missing, added or padded
// between the first and last service must stop the build.
static_assert(offsetof(PANELS, is_master) ==
                  FIRST_SERVICE_OFFSET + (PANELS_SERVICES - 1) * sizeof(void *),
              "the services are one pointer each");

// Takes a service number counted from 0 at reserved1, not a PANELS word index, and does not check
// its range. The members have differing function types, so the pointer's bytes are copied instead
// of being read through a pointer of another type.
PANELS_SERVICE service_at(const PANELS &table, int service) {
    PANELS_SERVICE function;
    std::memcpy(&function,
                reinterpret_cast<const char *>(&table) + FIRST_SERVICE_OFFSET +
                    static_cast<size_t>(service) * sizeof(void *),
                sizeof function);
    return function;
}

// The slots a gauge module may call, as PANELS word indexes.
const int MODULE_SERVICE_WORDS[] = {24, 25, 26, 27, 28, 29, 31, 36, 40};

// Expects a word index: element_list_query is word 24 but service 18, because six linkage words
// come first.
bool module_may_call(int word) {
    for (int allowed : MODULE_SERVICE_WORDS)
        if (allowed == word) return true;
    return false;
}

TEST(PanelsTrapsTest, TheTableHasTheSimulatorsSlotNames) {
    const struct {
        int word;
        const char *name;
    } SLOTS[] = {
        {5, "ModuleVersion"},         {6, "reserved1"},          {24, "element_list_query"},
        {30, "element_list_erase"},   {31, "element_list_kill"}, {36, "trigger_key_event"},
        {38, "initialize_var"},       {40, "lookup_var"},        {79, "send_key_event"},
        {85, "is_master"},
    };
    for (const auto &slot : SLOTS) EXPECT_STREQ(panels_word_name(slot.word), slot.name);
    // Word 86 is the first past the table, 6 linkage words plus 80 services; it must give an empty
    // string, not null.
    EXPECT_STREQ(panels_word_name(86), "");
    EXPECT_EQ(panels_with_traps().ModuleVersion, 0x0900u);
}

TEST_F(HostInterfaceTest, EverySlotTheModuleMustNotCallIsATrapNamingIt) {
    const PANELS &table = *host.import_table().PANELSentry.fnptr;
    // A fresh table holding nothing but traps, to compare with the one the host stored in the
    // module's import table.
    const PANELS traps = panels_with_traps();
    for (int service = 0; service < PANELS_SERVICES; ++service) {
        const int word = PANELS_LINKAGE_WORDS + service;
        const char *name = panels_word_name(word);
        SCOPED_TRACE(name);
        PANELS_SERVICE function = service_at(table, service);
        // A null slot ends the test here, before anything tries to call through it.
        ASSERT_NE(function, nullptr);
        if (module_may_call(word)) {
            // An allowed slot is only compared with its trap and not called, since these services
            // need real arguments.
            EXPECT_NE(function, service_at(traps, service)) << "the host serves it";
            continue;
        }
        // The call runs in a child process, so the trap's abort does not end the test run. The
        // text is a regular expression, hence the escaped brackets; service 24 must report
        // element_list_erase and word 30.
        EXPECT_DEATH(function(), std::string("host service ") + name + " \\(PANELS word " +
                                     std::to_string(word) + "\\)");
    }
}

TEST_F(HostInterfaceTest, LookupWritesTheMemberOfTheVariablesType) {
    place_radio();
    host.com_radio().set_code(0x2150);
    host.set_variable(AIRSPEED, 72.5);
    host.set_variable(G_FORCE, 624.0);
    PANELS &table = *host.import_table().PANELSentry.fnptr;

    // A BCD variable fills `d` alone: the upper half of `n` keeps its bytes.
    MODULE_VAR frequency{COM_FREQUENCY, nullptr, VAR_TYPE_NONE, {0}, {0}};
    // Gives all eight bytes a known start, with a nonzero upper half that would reveal a write
    // wider than `d`.
    frequency.var_value.n = -1.0;  // 0xBFF0000000000000
    table.lookup_var(&frequency);
    EXPECT_EQ(frequency.var_value.d, 0x2150u);
    uint64_t bits;
    // Copying the bytes reads the whole union without converting it. With `d` in the low half, the
    // expected pattern is 0xBFF0000000002150.
    std::memcpy(&bits, &frequency.var_value, sizeof bits);
    EXPECT_EQ(bits >> 32, 0xBFF00000u);

    const struct {
        GAUGE_TOKEN id;
        double expected;
    } NUMBERS[] = {{AIRSPEED, 72.5}, {G_FORCE, 624.0}, {FLAPS_HANDLE_POS, 0.0}};
    for (const auto &number : NUMBERS) {
        SCOPED_TRACE(number.id);
        MODULE_VAR var{number.id, nullptr, VAR_TYPE_NONE, {0}, {0}};
        // 99.0 is none of the expected values, so even the unset flaps variable, which reads 0.0,
        // proves that the lookup wrote something.
        var.var_value.n = 99.0;
        table.lookup_var(&var);
        EXPECT_EQ(var.var_value.n, number.expected);
    }
    // Has to come before the next lookup, which adds a problem on purpose.
    EXPECT_TRUE(host.problems().empty()) << host.problems().front();

    MODULE_VAR unknown{static_cast<GAUGE_TOKEN>(24), nullptr, VAR_TYPE_NONE, {0}, {0}};
    unknown.var_value.n = 5.0;
    table.lookup_var(&unknown);
    EXPECT_EQ(unknown.var_value.n, 5.0) << "left as it was";
    // Guards the index on the next line, and shows that the earlier lookups added no entry.
    ASSERT_EQ(host.problems().size(), 1u);
    EXPECT_EQ(host.problems()[0], "lookup_var: this host serves no variable 24");
}

// What the last probe call received.
MOUSECALLBACK probe_received{};
FLAGS32 probe_flags = 0;

// The signature names a PIXPOINT, but the pointer leads to the start of a MOUSECALLBACK, so the
// cast reaches the other members. The record is copied because the checks run after the handler
// has returned.
BOOL FSAPI probe_mouse(PIXPOINT *point, FLAGS32 flags) {
    probe_received = *reinterpret_cast<MOUSECALLBACK *>(point);
    probe_flags = flags;
    return 1;
}

TEST_F(HostInterfaceTest, AMouseHandlerReceivesTheWholeMouseCallbackRecord) {
    GaugeInstance &radio = place_radio();
    // The outer knob's area, with the probe as its handler.
    MOUSERECT probe_rect = radio.header->mouse_rect[1];
    // Only the local copy gets the probe; the module's own mouse table keeps its handler.
    probe_rect.mouse_function = probe_mouse;
    MouseArea area = *host.area_at(radio, OUTER_KNOB.x, OUTER_KNOB.y);
    area.rect = &probe_rect;
    // A drag goes to the captured area, so setting it directly sends the event to the probe
    // without a press first.
    radio.captured = &area;
    host.mouse_drag(radio, 100, 130);
    EXPECT_EQ(probe_flags, MOUSE_LEFTDRAG);
    EXPECT_EQ(probe_received.relative_point.x, 100);
    EXPECT_EQ(probe_received.relative_point.y, 130);
    EXPECT_EQ(probe_received.user_data, radio.header) << "the gauge header";
    EXPECT_EQ(probe_received.mouse, &probe_rect) << "the area that was hit";
    EXPECT_EQ(probe_received.screen_point.x, 100);
    EXPECT_EQ(probe_received.screen_point.y, 130);
    EXPECT_EQ(probe_received.reserved, nullptr);
    // `area` and `probe_rect` are locals, so the radio must not keep a pointer to them once the
    // test returns.
    radio.captured = nullptr;
}

}  // namespace
