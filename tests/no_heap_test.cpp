// The update path allocates nothing: service 7 of both gauges, every element
// callback, the lifecycle routines and every mouse handler but the store
// button's run a whole scenario while the allocation counter watches. The
// host's side of each call is a service table that records into fixed
// arrays, so that every allocation counted is the module's.
#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "kernel_control.h"
#include "substitute_host/mouse_callback.h"
#include "substitute_host/panels_traps.h"
#include "tests/allocation_counter.h"
#include "tests/module_fixture.h"

namespace {

// The host side, without a heap.
namespace quiet {

// Events past this room are dropped, since growing the array would need the heap.
const size_t EVENT_ROOM = 256;
KeyEvent events[EVENT_ROOM];
size_t event_count = 0;
// Shown as 121.50: the four digits are 2150 and the leading 1 is not stored. Key events are only
// recorded here, so tuning never changes this code.
UINT32 com_code = 0x2150;
double slat_variables[4] = {0, 1, 0, 624};  // 61, 325, 328, 351
// Paired by index with slat_variables; the two arrays must keep the same order.
const ID32 SLAT_VARIABLE_IDS[4] = {AIRSPEED, SPOILERS_HANDLE_POS, FLAPS_HANDLE_POS, G_FORCE};

ERR FSAPI trigger_key_event(ID32 id, UINT32 value) {
    if (event_count < EVENT_ROOM) events[event_count++] = {id, value};
    return 0;
}

// The frequency goes into the integer member and the slat inputs into the floating-point one. An
// id found in neither place leaves the variable as it was.
void FSAPI lookup_var(MODULE_VAR *var) {
    if (var->id == COM_FREQUENCY) {
        var->var_value.d = com_code;
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (var->id == SLAT_VARIABLE_IDS[i]) var->var_value.n = slat_variables[i];
}

// The element services do nothing, because the test walks the chain itself with
// call_element_callbacks.
void FSAPI element_list(ELEMENT_HEADER *) {}
void FSAPI element_list_install(ELEMENT_HEADER *, void *) {}
void FSAPI element_list_generate(ELEMENT_HEADER *, UINT32) {}

PANELS quiet_table() {
    // Entries not replaced below keep what panels_with_traps() put there.
    PANELS table = panels_with_traps();
    table.trigger_key_event = trigger_key_event;
    table.lookup_var = lookup_var;
    table.element_list_query = element_list;
    table.element_list_install = element_list_install;
    table.element_list_initialize = element_list;
    table.element_list_update = element_list;
    table.element_list_generate = element_list_generate;
    table.element_list_plot = element_list;
    table.element_list_kill = element_list;
    return table;
}

// Built before any test starts counting, and static so that the pointer put into the import table
// stays valid.
PANELS panels = quiet_table();

size_t count_of(ID32 id) {
    size_t count = 0;
    for (size_t i = 0; i < event_count; ++i) count += events[i].id == id;
    return count;
}

}  // namespace quiet

// Rows of the radio's mouse-area table.
enum { OUTER_KNOB_ROW = 1, INNER_KNOB_ROW = 2, SELECTOR_ROW = 3, STORE_ROW = 4, POWER_KNOB_ROW = 5 };

// The clock when the power knob is turned on. Later steps are offsets from it: 600 ms in the
// display test shows, 6000 ms in the frequency does.
const uint32_t POWER_ON_TICK_MS = 50000;
const int SELECTOR_STEP_PX = 16;
const int KNOB_STEP_PX = 11;

// Room for six characters such as "188.88" and the terminator, in static storage so that the
// string element needs no heap.
char display_text[8];

// Every value callback of the element chain from `element`, as a host's
// update does; the string element writes into display_text.
void call_element_callbacks(ELEMENT_HEADER *element) {
    // The type in the common header decides which element struct the cast may use. Other types
    // have no callback run, but their children are still visited below.
    switch (element->element_type) {
        case ELEMENT_TYPE_NEEDLE:
            reinterpret_cast<ELEMENT_NEEDLE *>(element)->update_cb(
                reinterpret_cast<ELEMENT_NEEDLE *>(element));
            break;
        case ELEMENT_TYPE_STRING: {
            auto *string = reinterpret_cast<ELEMENT_STRING *>(element);
            // The buffer must be in place before the callback, which writes its text through this
            // pointer.
            string->string = display_text;
            string->update_cb(string);
            break;
        }
        case ELEMENT_TYPE_SLIDER:
            reinterpret_cast<ELEMENT_SLIDER *>(element)->update_y_cb(
                reinterpret_cast<ELEMENT_SLIDER *>(element));
            break;
        case ELEMENT_TYPE_ICON:
            reinterpret_cast<ELEMENT_ICON *>(element)->update_cb(
                reinterpret_cast<ELEMENT_ICON *>(element));
            break;
        default:
            break;
    }
    // Children form an array ended by a null pointer, and a leaf may have no array at all. Each
    // parent's callback runs before those of its children.
    if (element->next_element)
        for (ELEMENT_HEADER **child = element->next_element; *child; ++child)
            call_element_callbacks(*child);
}

class NoHeapTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // Both gauges are placed while the host's own table is still in use; only what the tests
        // call afterwards meets the quiet one.
        radio = place_radio().header;
        slats = place_slats().header;
        import_table = static_cast<GAUGESIMPORT *>(dlsym(host.module_handle(), "ImportTable"));
        ASSERT_NE(import_table, nullptr);
        // Kept so that TearDown can put it back. From the next line on, the module's calls through
        // this entry reach the quiet services.
        host_panels = import_table->PANELSentry.fnptr;
        import_table->PANELSentry.fnptr = &quiet::panels;
        // The quiet state is global and outlives a test, so what an earlier one left is cleared.
        quiet::event_count = 0;
        quiet::slat_variables[0] = 0;
    }

    void TearDown() override {
        // Put back before the base class unloads the module, while the import table still exists.
        // The pointer is null when SetUp stopped before finding it.
        if (import_table) import_table->PANELSentry.fnptr = host_panels;
        ModuleTest::TearDown();
    }

    // What the allocation counter saw while `step` ran.
    size_t allocations_during(const std::function<void()> &step) {
        // The caller has built `step` before this point, so storage the std::function itself may
        // take is not counted.
        start_counting_allocations();
        step();
        return stop_counting_allocations();
    }

    // The row picks the handler directly, with no search by position. That is why drag_x can use
    // 100, 100 for whichever control it drags.
    SINT32 mouse(int row, int x, int y, FLAGS32 flags) {
        return call_mouse_function(radio, radio->mouse_rect[row], x, y, flags);
    }

    // Anchors a drag at x, moves it by dx and releases it.
    void drag_x(int row, int dx) {
        mouse(row, 100, 100, MOUSE_LEFTDRAG);
        mouse(row, 100 + dx, 100, MOUSE_LEFTDRAG);
        mouse(row, 100 + dx, 100, MOUSE_LEFTRELEASE);
    }

    void all_elements() { call_element_callbacks(radio->elements_list[0]); }

    void cycle_slats(double airspeed) {
        quiet::slat_variables[0] = airspeed;
        slats->gauge_callback(slats, PANEL_SERVICE_POST_UPDATE, 0);
    }

    GAUGEHDR *radio = nullptr;
    GAUGEHDR *slats = nullptr;
    GAUGESIMPORT *import_table = nullptr;
    PANELS *host_panels = nullptr;
};

TEST_F(NoHeapTest, TheCounterSeesAnAllocationMadeWhileItCounts) {
    // Calling through a volatile pointer keeps the compiler from removing the malloc and free
    // pair, which would leave nothing to count.
    void *(*volatile allocate)(size_t) = malloc;
    void *block = nullptr;
    EXPECT_EQ(allocations_during([&] { block = allocate(24); }), 1u);
    free(block);
}

TEST_F(NoHeapTest, AWholeScenarioOffTheStoreButtonAllocatesNothing) {
    struct Step {
        std::function<void()> run;
        const char *display_after;  // null: not checked
        const char *name;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The order matters, as each step starts from the module state the last one left: power comes
    // on before the displays are checked, and the selector is at 0 when the tuning knobs are
    // dragged. The array is built before counting begins.
    const Step STEPS[] = {
        {[&] { radio->gauge_callback(radio, PANEL_SERVICE_POST_UPDATE, 0); }, nullptr, "radio service 7"},
        {[&] { all_elements(); }, "", "element callbacks, power off"},
        {[&] { mouse(POWER_KNOB_ROW, 57, 27, MOUSE_LEFTDRAG); mouse(POWER_KNOB_ROW, 57, 16, MOUSE_LEFTDRAG); },
         nullptr, "power knob: on"},
        {[&] { substitute_kernel_set_tick(POWER_ON_TICK_MS + 600); all_elements(); }, "188.88", "display test"},
        {[&] { substitute_kernel_set_tick(POWER_ON_TICK_MS + 6000); all_elements(); all_elements(); },
         "121.50", "frequency display"},
        {[&] { for (int i = 0; i < 4; ++i) drag_x(SELECTOR_ROW, SELECTOR_STEP_PX); }, nullptr, "selector down to 0"},
        {[&] { drag_x(OUTER_KNOB_ROW, KNOB_STEP_PX); drag_x(INNER_KNOB_ROW, -KNOB_STEP_PX); }, nullptr, "knob drag steps"},
        {[&] { for (int i = 0; i < 5; ++i) drag_x(SELECTOR_ROW, -SELECTOR_STEP_PX); }, nullptr, "selector up past 4"},
        {[&] { mouse(POWER_KNOB_ROW, 57, 40, MOUSE_LEFTDRAG); all_elements(); }, "", "power knob: down"},
        {[&] { for (double s : {0.0, 0.0, 60.0, 90.0, 50.0, nan}) cycle_slats(s); }, nullptr, "slat cycles"},
        {[&] { radio->update_routine(); slats->update_routine(); }, nullptr, "update routines"},
        {[&] {
             // The range ends with the kill service, so this step stays last.
             for (SINT32 id = PANEL_SERVICE_POST_QUERY; id <= PANEL_SERVICE_POST_KILL; ++id) {
                 radio->gauge_callback(radio, id, 0);
                 slats->gauge_callback(slats, id, 0);
             }
         },
         nullptr, "every service but set-up"},
    };
    // Set ahead of the loop because the power-on step does not touch the clock.
    substitute_kernel_set_tick(POWER_ON_TICK_MS);
    for (const Step &step : STEPS) {
        SCOPED_TRACE(step.name);
        // Counted step by step, so a failure names the step that allocated, and the remaining
        // steps still run.
        EXPECT_EQ(allocations_during(step.run), 0u);
        if (step.display_after) EXPECT_STREQ(display_text, step.display_after);
    }
    // The scenario took the paths it names.
    EXPECT_GT(quiet::count_of(KEY_COM_RADIO_WHOLE_INC), 0u);
    // Comes from the inner knob dragged left by one step; the outer knob, dragged right, gives the
    // increment above.
    EXPECT_GT(quiet::count_of(KEY_COM_RADIO_FRACT_DEC), 0u);
    EXPECT_GE(quiet::count_of(KEY_COM_RADIO_SET), 5u) << "down to 0, then 1 to 4";
    // The slat gauge sends this on going to deployed, as its first cycle at speed 0 with the
    // handle at 1 does.
    EXPECT_GT(quiet::count_of(KEY_CABIN_NO_SMOKING_ALERT_SWITCH_TOGGLE), 0u);
}

TEST_F(NoHeapTest, TheStoreButtonMayAllocateAndTheCounterSeesTheModuleDoIt) {
    mouse(POWER_KNOB_ROW, 57, 27, MOUSE_LEFTDRAG);
    mouse(POWER_KNOB_ROW, 57, 16, MOUSE_LEFTDRAG);
    // Gives the zero counts of the scenario their meaning: the counter does see allocations made
    // inside the module, not just the test's own.
    EXPECT_GT(allocations_during([&] { mouse(STORE_ROW, 0, 0, MOUSE_LEFTSINGLE); }), 0u)
        << "the save opens the file through the C library";
    // Four slots of four bytes, showing that the press really led to a save.
    EXPECT_EQ(read_memory_file().size(), 16u);
}

}  // namespace
