// The records a host reads: Linkage, ImportTable, the gauge headers, their
// mouse areas and element chains, and the lifecycle routines.
#include <cstring>
#include <filesystem>

#include "substitute_host/resource_script_bitmaps.h"
#include "tests/declared_tables.h"
#include "tests/module_fixture.h"

namespace fs = std::filesystem;

namespace {

using ModuleDeclarationTest = ModuleTest;

// What the radio's face shows after a cycle: every element's value and the
// display's text.
std::vector<std::string> face_readout(PanelHost &host, GaugeInstance &radio) {
    // The cycle has to come first, because it refreshes the values and text read below.
    host.cycle(radio);
    std::vector<std::string> shown;
    // Each element gives one string, its value with six decimals and then its text, so comparing
    // two readouts covers the needle, icons and slider as well as the display.
    for (const ElementState &element : radio.elements)
        shown.push_back(std::to_string(element.value) + " " + element.text);
    return shown;
}

TEST_F(ModuleDeclarationTest, LinkageLeadsToBothGaugesThenANullEnd) {
    const GAUGESLINKAGE &linkage = host.linkage();
    EXPECT_EQ(linkage.ModuleID, 0x13u);
    EXPECT_EQ(linkage.ModuleVersion, 0x0900u);
    EXPECT_EQ(linkage.ModuleFlags, 0u);
    EXPECT_EQ(linkage.ModulePriority, 0u);
    // The pointers are asserted, not merely expected: a null header would otherwise be
    // dereferenced for its name below.
    ASSERT_NE(linkage.ModuleInit, nullptr);
    ASSERT_NE(linkage.ModuleDeinit, nullptr);
    ASSERT_NE(linkage.gauge_header_ptr[0], nullptr);
    ASSERT_NE(linkage.gauge_header_ptr[1], nullptr);
    EXPECT_STREQ(linkage.gauge_header_ptr[0]->gauge_name, "Com_AR3201");
    EXPECT_STREQ(linkage.gauge_header_ptr[1]->gauge_name, "Becs");
    // The null entry ends the list, so a host walking gauge_header_ptr finds exactly two gauges.
    EXPECT_EQ(linkage.gauge_header_ptr[2], nullptr);
}

// The host runs module_init on loading and module_deinit on unloading; both
// do nothing, so neither writes a memory file, makes a folder or sends.
TEST_F(ModuleDeclarationTest, LoadingAndUnloadingTheModuleWriteNothingAndSendNothing) {
    // Checked before anything else happens, so whatever is found here could only come from
    // loading.
    EXPECT_TRUE(fs::is_empty(profile)) << "loading made nothing in the profile";
    EXPECT_TRUE(host.key_events().empty());
    GaugeInstance &radio = place_radio();
    turn_power(radio, 1);
    select(radio, 3);
    // Powering up and selecting may send events of their own. The mark is taken after them, so
    // events_since(mark) holds only what unloading sends.
    size_t mark = host.key_events().size();
    uint32_t code = host.com_radio().code();
    host.unload();
    EXPECT_TRUE(events_since(mark).empty());
    EXPECT_EQ(host.com_radio().code(), code);
    EXPECT_FALSE(fs::exists(memory_file())) << "unloading saved no memories";
    EXPECT_TRUE(fs::is_empty(memory_folder())) << "only the folder the set-up made";
    // A default-made directory_iterator is the end, so the distance counts the profile's top-level
    // entries. One is the set-up's folder; a stray file beside it would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(profile), fs::directory_iterator()), 1);
}

// Their timing does not matter: called between any two actions they change
// neither what the radio shows nor where it stores.
TEST_F(ModuleDeclarationTest, InitAndDeinitCalledAtAnyTimeChangeNothing) {
    GaugeInstance &radio = place_radio();
    turn_power(radio, 2);
    select(radio, 0);
    host.com_radio().set_code(0x1955);
    select(radio, 2);
    // Moves past the five-second test and lets display() end it, so the readouts before and after
    // do not differ merely because the test was still running.
    set_tick(1000 + 6000);
    display(radio);
    const std::vector<std::string> before = face_readout(host, radio);
    size_t mark = host.key_events().size();
    // Called in the reverse of the usual order, in the middle of a session, where any resetting of
    // state would show in the readout or in the store that follows.
    host.linkage().ModuleDeinit();
    host.linkage().ModuleInit();
    EXPECT_TRUE(events_since(mark).empty());
    EXPECT_EQ(face_readout(host, radio), before);
    // The readout cannot show where a store would go, so one is made. With the selector at 2, the
    // host's code must land in the second slot.
    click_store(radio);
    // The file keeps each code as the float of its integer value: 0x1955 becomes 6485, and the
    // first slot's 8448 is 0x2100, or 121.00. The other three slots must keep their values.
    EXPECT_EQ(slots_of_file(read_memory_file()),
              (std::vector<float>{8448.0f, float(0x1955), 8546.0f, 9506.0f}));
}

TEST_F(ModuleDeclarationTest, ImportTableHoldsThePanelsEntryAndATerminator) {
    const GAUGESIMPORT &imports = host.import_table();
    EXPECT_EQ(imports.PANELSentry.fnID, 0x0Fu);
    EXPECT_NE(imports.PANELSentry.fnptr, nullptr) << "the host stores its table here";
    // The zero ID and null pointer end the table, so the entry has to follow PANELSentry and stay
    // empty after the host has filled in the first.
    EXPECT_EQ(imports.nullentry.fnID, 0u);
    EXPECT_EQ(imports.nullentry.fnptr, nullptr);
}

// When `found` is false the size and area count are not looked at. The area count is that of the
// placed instance.
struct GaugeLookupCase {
    const char *name;
    bool found;
    UINT32 default_size;
    size_t mouse_areas;
};

TEST_F(ModuleDeclarationTest, GaugesAreFoundByNameWithTheirSizeAndAreas) {
    // The failing names differ by case, by one missing character, or are empty, so the lookup must
    // compare the whole name exactly.
    static const GaugeLookupCase CASES[] = {
        {"Com_AR3201", true, 100, 5},
        {"Becs", true, 1, 0},
        {"com_ar3201", false, 0, 0},
        {"Com_AR320", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const GaugeLookupCase &c : CASES) {
        SCOPED_TRACE(c.name);
        GAUGEHDR *header = host.find_gauge(c.name);
        ASSERT_EQ(header != nullptr, c.found);
        // The assertion above has already matched the null against `found`; this skips the checks
        // that need a header.
        if (!header) continue;
        EXPECT_EQ(header->gauge_header_version, 800u);
        EXPECT_EQ(header->size_x_mm, c.default_size);
        GaugeInstance *gauge = host.place(c.name);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->areas.size(), c.mouse_areas);
    }
}

TEST_F(ModuleDeclarationTest, RadioMouseAreasAreFiveChildrenOfOneParent) {
    // The areas are a flat array read by index, so their order matters as well as their content;
    // other tests also pick an area by its index.
    const MOUSERECT *rect = host.find_gauge("Com_AR3201")->mouse_rect;
    ASSERT_NE(rect, nullptr);
    const auto &EXPECTED = EXPECTED_RADIO_AREAS;
    for (size_t i = 0; i < std::size(EXPECTED); ++i) {
        SCOPED_TRACE("area " + std::to_string(i));
        const MOUSERECT &area = rect[i];
        EXPECT_EQ(area.rect_type, EXPECTED[i].type);
        EXPECT_EQ(area.relative_box.x, EXPECTED[i].box.x);
        EXPECT_EQ(area.relative_box.y, EXPECTED[i].box.y);
        EXPECT_EQ(area.relative_box.size_x, EXPECTED[i].box.size_x);
        EXPECT_EQ(area.relative_box.size_y, EXPECTED[i].box.size_y);
        EXPECT_EQ(area.cursor, EXPECTED[i].cursor);
        EXPECT_EQ(area.mouse_flags, EXPECTED[i].flags);
        // Only the presence of a handler is compared, since the table of expected areas holds no
        // function addresses.
        EXPECT_EQ(area.mouse_function != nullptr, EXPECTED[i].has_handler);
        EXPECT_EQ(area.help_id, 0u);
        EXPECT_EQ(area.event_id, 0u);
        EXPECT_EQ(area.api_data, nullptr);
        // Every area lies on the 175 x 175 face.
        EXPECT_GE(area.relative_box.x, 0);
        // Position plus size may equal 175, because that sum is the first pixel beyond the area.
        EXPECT_LE(area.relative_box.x + area.relative_box.size_x, 175);
        EXPECT_LE(area.relative_box.y + area.relative_box.size_y, 175);
    }
}

// What one element of the radio must declare. `bitmaps` counts the images held by the placed
// instance: two for an icon, none for the string, whose resource ID is -1.
struct ElementExpectation {
    ELEMENT_TYPE_ENUM kind;
    SINT32 resource_id;
    PIXPOINT position;
    FLAGS image_flags;
    int bitmaps;
};

TEST_F(ModuleDeclarationTest, RadioElementChainIsSevenElementsEachTheOnlyChildOfTheLast) {
    // The order is part of the contract: other tests read the display as element 1 and the slider
    // as element 6. Inserting an element would shift those indexes.
    static const ElementExpectation EXPECTED[] = {
        {ELEMENT_TYPE_STATIC_IMAGE, 131, {0, 0}, 1, 1},
        {ELEMENT_TYPE_STRING, -1, {30, 70}, 7, 0},
        {ELEMENT_TYPE_ICON, 134, {96, 118}, 3, 2},
        {ELEMENT_TYPE_ICON, 132, {102, 123}, 3, 2},
        {ELEMENT_TYPE_ICON, 132, {27, 119}, 3, 2},
        {ELEMENT_TYPE_NEEDLE, 65535, {42, 134}, 3, 1},
        {ELEMENT_TYPE_SLIDER, 140, {44, 30}, 3, 1},
    };
    ResourceScriptBitmaps bitmaps;
    std::string error;
    ASSERT_TRUE(bitmaps.open(TAVELO_RESOURCE_SCRIPT, error)) << error;
    // The source is set before the radio is placed, so that the placed elements have images to
    // count.
    host.set_bitmap_source(&bitmaps);
    GaugeInstance &radio = place_radio();
    // Stops here on a different count, since the loop indexes EXPECTED by the radio's own element
    // number.
    ASSERT_EQ(radio.elements.size(), std::size(EXPECTED));
    for (size_t i = 0; i < radio.elements.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        const ElementState &state = radio.elements[i];
        const ELEMENT_HEADER &header = *state.element;
        // Depth equal to index means that each element hangs one level below the one before it;
        // two siblings would share a depth.
        EXPECT_EQ(state.depth, static_cast<int>(i));
        EXPECT_EQ(header.element_type, EXPECTED[i].kind);
        EXPECT_EQ(header.resource_id, EXPECTED[i].resource_id);
        EXPECT_EQ(header.position.x, EXPECTED[i].position.x);
        EXPECT_EQ(header.position.y, EXPECTED[i].position.y);
        EXPECT_EQ(header.image_flags, EXPECTED[i].image_flags);
        EXPECT_EQ(static_cast<int>(state.bitmaps.size()), EXPECTED[i].bitmaps);
    }
    EXPECT_TRUE(host.problems().empty()) << host.problems().front();

    // Every element record starts with its ELEMENT_HEADER, so the header pointer can be cast to
    // the full record. The kind checked in the loop above decides which record type fits each
    // index.
    const auto &display = *reinterpret_cast<const ELEMENT_STRING *>(radio.elements[1].element);
    EXPECT_EQ(display.img_size.x, 115);
    EXPECT_EQ(display.img_size.y, 26);
    // Six characters hold a text such as 188.88; with the terminator this is the seven-byte
    // capacity the display test expects.
    EXPECT_EQ(display.max_string_length, 6u);
    EXPECT_EQ(display.source_var[0].id, COM_FREQUENCY);
    EXPECT_EQ(display.source_var[1].id, MODULE_VAR_NONE);
    EXPECT_EQ(display.source_var[2].id, MODULE_VAR_NONE);
    EXPECT_EQ(display.fg_color, 0x010101u);
    EXPECT_EQ(display.bg_color, 0x000000u);
    EXPECT_EQ(display.hilite_color, 0x5C5C5Cu);
    EXPECT_STREQ(display.font_name, "Quartz");
    EXPECT_EQ(display.font_weight, 700);
    EXPECT_EQ(display.font_charset, 1u);
    EXPECT_EQ(display.draw_text_flags, 1u);
    EXPECT_EQ(display.seq, nullptr) << "no highlight list";
    EXPECT_EQ(display.char_height, 0) << "the host sizes the font to the box";
    EXPECT_NE(display.update_cb, nullptr);

    for (size_t i : {2, 3, 4}) {
        SCOPED_TRACE("icon " + std::to_string(i));
        const auto &icon = *reinterpret_cast<const ELEMENT_ICON *>(radio.elements[i].element);
        EXPECT_EQ(icon.num_icons, 2);
        EXPECT_EQ(icon.switch_type, ICON_SWITCH_TYPE_SET_CUR_ICON) << "the value is the image index";
        // Scale and offset are 0 and there is no source variable, so the image shown depends on
        // what the update callback returns.
        EXPECT_EQ(icon.scale, 0.0);
        EXPECT_EQ(icon.offset, 0);
        EXPECT_EQ(icon.source_var.id, MODULE_VAR_NONE);
        EXPECT_NE(icon.update_cb, nullptr);
    }

    const auto &needle = *reinterpret_cast<const ELEMENT_NEEDLE *>(radio.elements[5].element);
    EXPECT_EQ(needle.header.ofs.x, 10) << "the pivot inside the bitmap";
    EXPECT_EQ(needle.header.ofs.y, 10);
    EXPECT_EQ(needle.reference.x, 0);
    EXPECT_EQ(needle.reference.y, 0);
    // With neither a table nor a source variable, the callback is the needle's only declared
    // input.
    EXPECT_EQ(needle.nonlinearity_table, nullptr);
    EXPECT_EQ(needle.nonlinearity_table_size, 0u);
    EXPECT_EQ(needle.source_var.id, MODULE_VAR_NONE);
    EXPECT_NE(needle.update_cb, nullptr);

    const auto &slider = *reinterpret_cast<const ELEMENT_SLIDER *>(radio.elements[6].element);
    // The slider moves vertically only: x has no callback and a zero scale. With a y scale of 1.0
    // the callback's value counts as it is, such as -16 at power 2.
    EXPECT_EQ(slider.scale_x, 0.0);
    EXPECT_EQ(slider.update_x_cb, nullptr);
    EXPECT_EQ(slider.scale_y, 1.0);
    EXPECT_NE(slider.update_y_cb, nullptr);
}

TEST_F(ModuleDeclarationTest, ResourceScriptNamesEveryBitmapWithItsSizeAndDepth) {
    ResourceScriptBitmaps bitmaps;
    std::string error;
    ASSERT_TRUE(bitmaps.open(TAVELO_RESOURCE_SCRIPT, error)) << error;
    for (const ExpectedBitmap &e : EXPECTED_BITMAPS) {
        SCOPED_TRACE("bitmap " + std::to_string(e.id));
        Bitmap bitmap;
        // A failed load ends the test, because the size and depth below would then be read from a
        // bitmap that was not filled.
        ASSERT_TRUE(bitmaps.load(e.id, bitmap, error)) << error;
        EXPECT_EQ(bitmap.width, e.width);
        EXPECT_EQ(bitmap.height, e.height);
        EXPECT_EQ(bitmap.bits_per_pixel, e.bits);
    }
}

TEST_F(ModuleDeclarationTest, SlatGaugeHasOnePlaceholderImageAndNoAreas) {
    ResourceScriptBitmaps bitmaps;
    std::string error;
    ASSERT_TRUE(bitmaps.open(TAVELO_RESOURCE_SCRIPT, error)) << error;
    host.set_bitmap_source(&bitmaps);
    GaugeInstance &slats = place_slats();
    ASSERT_EQ(slats.elements.size(), 1u);
    const ELEMENT_HEADER &placeholder = *slats.elements[0].element;
    EXPECT_EQ(placeholder.element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(placeholder.resource_id, 141);
    EXPECT_EQ(placeholder.image_flags, 1);
    // The single image is also the end of the chain, so the gauge has nothing else to draw.
    EXPECT_EQ(placeholder.next_element, nullptr);
    // A gauge without areas has a null mouse_rect, not an empty table, and the placed instance
    // must turn that into an empty list.
    EXPECT_EQ(slats.header->mouse_rect, nullptr);
    EXPECT_TRUE(slats.areas.empty());
}

// True when the `size` bytes at `field` are all 0.
bool zero(const void *field, size_t size) {
    // Comparing bytes lets one function serve numbers, pointers, handles and whole structures. It
    // is stricter than comparing with 0: a double of -0.0 has its sign bit set and would fail. A
    // size of 0 gives true.
    const auto *bytes = static_cast<const unsigned char *>(field);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i]) return false;
    return true;
}
// This is a macro because it needs the field itself, both to take its size, whole arrays included,
// and to print its name when the check fails.
#define EXPECT_HOST_FIELD_ZERO(record, field) \
    EXPECT_TRUE(zero(&(record).field, sizeof (record).field)) << #field " is the host's"

// Checks the fields common to all elements first, then those of the concrete record chosen by
// element_type. The casts hold only if element_type matches the record that really encloses the
// header.
void expect_host_fields_zero(const ELEMENT_HEADER &element) {
    EXPECT_HOST_FIELD_ZERO(element, previous_position);
    EXPECT_HOST_FIELD_ZERO(element, previous_element);
    EXPECT_HOST_FIELD_ZERO(element, failure_systems);
    EXPECT_HOST_FIELD_ZERO(element, aircraft_special_instrumentation);
    EXPECT_HOST_FIELD_ZERO(element, reserved);
    switch (element.element_type) {
        case ELEMENT_TYPE_STATIC_IMAGE: {
            const auto &image = reinterpret_cast<const ELEMENT_STATIC_IMAGE &>(element);
            EXPECT_HOST_FIELD_ZERO(image, image_data);
            EXPECT_HOST_FIELD_ZERO(image, save_buffer);
            EXPECT_HOST_FIELD_ZERO(image, hdc);
            EXPECT_HOST_FIELD_ZERO(image, hbmp);
            break;
        }
        case ELEMENT_TYPE_NEEDLE: {
            const auto &needle = reinterpret_cast<const ELEMENT_NEEDLE &>(element);
            // Only the value inside source_var belongs to the host; its ID is the module's own
            // declaration and may be nonzero.
            EXPECT_HOST_FIELD_ZERO(needle, source_var.var_value);
            EXPECT_HOST_FIELD_ZERO(needle, readout_goal);
            EXPECT_HOST_FIELD_ZERO(needle, theta);
            EXPECT_HOST_FIELD_ZERO(needle, needle_data);
            EXPECT_HOST_FIELD_ZERO(needle, texture_handle);
            EXPECT_HOST_FIELD_ZERO(needle, save_position);
            EXPECT_HOST_FIELD_ZERO(needle, save_size);
            break;
        }
        case ELEMENT_TYPE_STRING: {
            const auto &string = reinterpret_cast<const ELEMENT_STRING &>(element);
            EXPECT_HOST_FIELD_ZERO(string, save_var);
            EXPECT_HOST_FIELD_ZERO(string, source_var_cb);
            EXPECT_HOST_FIELD_ZERO(string, string);
            EXPECT_HOST_FIELD_ZERO(string, string_old);
            EXPECT_HOST_FIELD_ZERO(string, hfont);
            EXPECT_HOST_FIELD_ZERO(string, char_width);
            EXPECT_HOST_FIELD_ZERO(string, save_global_seq);
            EXPECT_HOST_FIELD_ZERO(string, use_user_color);
            break;
        }
        case ELEMENT_TYPE_SLIDER: {
            const auto &slider = reinterpret_cast<const ELEMENT_SLIDER &>(element);
            EXPECT_HOST_FIELD_ZERO(slider, slider_data);
            EXPECT_HOST_FIELD_ZERO(slider, previous_x);
            EXPECT_HOST_FIELD_ZERO(slider, previous_y);
            break;
        }
        case ELEMENT_TYPE_ICON: {
            const auto &icon = reinterpret_cast<const ELEMENT_ICON &>(element);
            EXPECT_HOST_FIELD_ZERO(icon, switch_count);
            EXPECT_HOST_FIELD_ZERO(icon, cur_icon);
            EXPECT_HOST_FIELD_ZERO(icon, dst_icon);
            EXPECT_HOST_FIELD_ZERO(icon, picon_data);
            break;
        }
        default:
            // An element kind without a case here fails instead of passing unchecked, so a new
            // kind in either gauge needs its own list of fields.
            ADD_FAILURE() << "an element of kind " << element.element_type;
    }
}

// Each element names its own gauge's header, as the simulator's element
// records do, and leaves the host's fields 0; so do the gauge headers.
TEST_F(ModuleDeclarationTest, ElementsNameTheirGaugeAndLeaveTheHostsFieldsZero) {
    // The gauges are looked up but not placed in this test, so the records are examined before a
    // placement can fill in the host's fields.
    for (GAUGEHDR *gauge : {host.find_gauge("Com_AR3201"), host.find_gauge("Becs")}) {
        ASSERT_NE(gauge, nullptr);
        SCOPED_TRACE(gauge->gauge_name);
        EXPECT_EQ(gauge->x_adjust, 0.0f);
        EXPECT_EQ(gauge->y_adjust, 0.0f);
        EXPECT_HOST_FIELD_ZERO(*gauge, position);
        EXPECT_HOST_FIELD_ZERO(*gauge, size);
        EXPECT_HOST_FIELD_ZERO(*gauge, parameters);
        EXPECT_HOST_FIELD_ZERO(*gauge, user_area);
        EXPECT_HOST_FIELD_ZERO(*gauge, flags);
        EXPECT_HOST_FIELD_ZERO(*gauge, guid);
        EXPECT_HOST_FIELD_ZERO(*gauge, serialize_callback);
        EXPECT_HOST_FIELD_ZERO(*gauge, original_position);
        int elements = 0;
        // elements_list points to a list whose first entry is the root. The walk follows only the
        // first child of each element and ends at a null next_element or a null first entry, which
        // suits a chain without siblings.
        for (ELEMENT_HEADER *element = *gauge->elements_list; element;
             element = element->next_element ? element->next_element[0] : nullptr) {
            // The increment inside the trace is also the count checked after the loop; removing
            // the trace would leave it at 0.
            SCOPED_TRACE("element " + std::to_string(++elements));
            EXPECT_EQ(element->gauge_header, gauge);
            expect_host_fields_zero(*element);
        }
        // The count catches a chain cut short, which the checks inside the loop would pass without
        // noticing.
        EXPECT_EQ(elements, gauge == host.find_gauge("Becs") ? 1 : 7);
    }
}

// Each gauge's lifecycle routines once passed the radio's element list, so a
// placed slat gauge installed and updated the radio's elements.
TEST_F(ModuleDeclarationTest, EachGaugesRoutinesPassItsOwnElementList) {
    // Both gauges are alive together and take turns below, so a routine that passed the other
    // gauge's list would act on elements that belong to a live instance.
    GaugeInstance &slats = place_slats();
    GaugeInstance &radio = place_radio();
    // Several rounds cover repeated updates and drawing as well as the first ones after placement.
    for (int i = 0; i < 3; ++i) {
        host.cycle(slats);
        host.cycle(radio);
        host.draw(slats);
        host.draw(radio);
    }
    host.kill(slats);
    host.kill(radio);
    // Read after both kills, so problems noted in any phase, from placement to removal, count. The
    // message's front() is evaluated only when the check fails, so an empty list is no trouble.
    EXPECT_TRUE(host.problems().empty()) << host.problems().front();
    // Killing leaves the instances' element lists readable, and the sizes 1 and 7 show that
    // neither gauge took on the other's elements.
    EXPECT_EQ(slats.elements.size(), 1u);
    EXPECT_EQ(radio.elements.size(), 7u);
}

}  // namespace
