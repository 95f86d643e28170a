// The substitute host's element work: install walks a gauge's element chain,
// gives each string element its buffer and loads each bitmap; update calls
// every value callback in chain order.
#include "substitute_host/panel_host.h"

#include <algorithm>

namespace {

// Bytes past each string buffer that a callback must leave as they are.
const size_t STRING_GUARD_BYTES = 8;
// Differs from the zero terminator, so a terminator written just past the buffer is noticed too.
const char STRING_GUARD = '\x5A';

// Lists the chain depth first, each element ahead of its children, which fixes the order of
// loading and updating. The children are an array of pointers ended by a null; an element without
// children may have no array at all.
void collect(ELEMENT_HEADER *element, int depth, std::vector<ElementState> &out) {
    ElementState state;
    state.element = element;
    state.depth = depth;
    out.push_back(std::move(state));
    if (!element->next_element) return;
    for (ELEMENT_HEADER *const *child = element->next_element; *child; ++child)
        collect(*child, depth + 1, out);
}

// An icon's images have consecutive resource ids from its own upward, so its count comes from the
// record. The cast relies on element_type naming the record's real type and on the header being
// its first member.
int bitmap_count(const ELEMENT_HEADER *element) {
    if (element->resource_id == RESOURCE_NONE) return 0;
    if (element->element_type == ELEMENT_TYPE_ICON)
        return reinterpret_cast<const ELEMENT_ICON *>(element)->num_icons;
    return 1;
}

}  // namespace

// Starts the gauge's states afresh, so values, text and bitmaps from an earlier install are
// dropped. The root must not be null.
void PanelHost::install_elements(GaugeInstance &gauge, ELEMENT_HEADER *root) {
    gauge.elements.clear();
    collect(root, 0, gauge.elements);
    for (ElementState &state : gauge.elements) {
        if (state.element->element_type == ELEMENT_TYPE_STRING) {
            auto *string = reinterpret_cast<ELEMENT_STRING *>(state.element);
            // A max_string_length of 7 gives 8 bytes for text and terminator; the resize below
            // then appends 8 guard bytes, 16 in all.
            state.text_capacity = size_t{string->max_string_length} + 1;
            state.buffer.assign(state.text_capacity, '\0');
            state.buffer.resize(state.text_capacity + STRING_GUARD_BYTES, STRING_GUARD);
        }
        load_bitmaps(state);
    }
}

// Without a bitmap source the elements are installed without images and no problem is noted. A
// failed load adds its error and no bitmap, so state.bitmaps can be shorter than the count.
void PanelHost::load_bitmaps(ElementState &state) {
    if (!bitmaps_) return;
    int count = bitmap_count(state.element);
    for (int i = 0; i < count; ++i) {
        Bitmap bitmap;
        std::string error;
        if (bitmaps_->load(state.element->resource_id + i, bitmap, error))
            state.bitmaps.push_back(std::move(bitmap));
        else
            problems_.push_back(error);
    }
}

void PanelHost::update_elements(GaugeInstance &gauge) {
    for (ElementState &state : gauge.elements) update_element(state);
}

// An element whose callback is null keeps its previous value, and types without a case here are
// left untouched.
void PanelHost::update_element(ElementState &state) {
    ELEMENT_HEADER *element = state.element;
    switch (element->element_type) {
        case ELEMENT_TYPE_NEEDLE: {
            auto *needle = reinterpret_cast<ELEMENT_NEEDLE *>(element);
            if (needle->update_cb) state.value = needle->update_cb(needle);
            break;
        }
        case ELEMENT_TYPE_STRING:
            update_string(state);
            break;
        case ELEMENT_TYPE_SLIDER: {
            auto *slider = reinterpret_cast<ELEMENT_SLIDER *>(element);
            // The horizontal callback runs before the vertical one; value holds the scaled
            // vertical result.
            if (slider->update_x_cb) state.value_x = slider->update_x_cb(slider) * slider->scale_x;
            if (slider->update_y_cb) state.value = slider->update_y_cb(slider) * slider->scale_y;
            break;
        }
        case ELEMENT_TYPE_ICON: {
            auto *icon = reinterpret_cast<ELEMENT_ICON *>(element);
            if (icon->update_cb) state.value = icon->update_cb(icon);
            break;
        }
        default:
            break;
    }
}

// Calls the needle's callback anew instead of returning the last update's value, and does not
// store the result. Other elements, and a needle without a callback, give the stored value.
double PanelHost::read_needle(const ElementState &state) const {
    if (state.element->element_type != ELEMENT_TYPE_NEEDLE) return state.value;
    auto *needle = reinterpret_cast<ELEMENT_NEEDLE *>(state.element);
    return needle->update_cb ? needle->update_cb(needle) : state.value;
}

// Calls a string element's callback with this instance's buffer (instances
// share the record), then takes the text it wrote, watching for a text that
// overruns the buffer or lacks its terminator.
void PanelHost::update_string(ElementState &state) {
    auto *string = reinterpret_cast<ELEMENT_STRING *>(state.element);
    if (!string->update_cb || state.buffer.empty()) return;
    // Set again on each update, as the shared record may still point to another instance's buffer.
    string->string = state.buffer.data();
    state.value = string->update_cb(string);

    auto guard = state.buffer.begin() + static_cast<long>(state.text_capacity);
    if (std::any_of(guard, state.buffer.end(), [](char c) { return c != STRING_GUARD; })) {
        problems_.push_back("a string callback wrote past its " +
                            std::to_string(state.text_capacity) + "-byte buffer");
        // The guard is restored so that one overrun is not reported again on later updates.
        std::fill(guard, state.buffer.end(), STRING_GUARD);
    }
    // The search stops at the guard, so text without a terminator is reported and then taken at
    // the buffer's full capacity.
    auto end = std::find(state.buffer.begin(), guard, '\0');
    if (end == guard) problems_.push_back("a string callback left its text unterminated");
    state.text.assign(state.buffer.begin(), end);
}
