// The substitute host's element work: install walks a gauge's element chain,
// gives each string element its buffer and loads each bitmap; update calls
// every value callback in chain order.
#include "substitute_host/panel_host.h"

namespace {

void collect(ELEMENT_HEADER *element, int depth, std::vector<ElementState> &out) {
    ElementState state;
    state.element = element;
    state.depth = depth;
    out.push_back(std::move(state));
    if (!element->next_element) return;
    for (ELEMENT_HEADER *const *child = element->next_element; *child; ++child)
        collect(*child, depth + 1, out);
}

int bitmap_count(const ELEMENT_HEADER *element) {
    if (element->resource_id == RESOURCE_NONE) return 0;
    if (element->element_type == ELEMENT_TYPE_ICON)
        return static_cast<int>(reinterpret_cast<const ELEMENT_ICON *>(element)->image_count);
    return 1;
}

}  // namespace

void PanelHost::install_elements(GaugeInstance &gauge, ELEMENT_HEADER *root) {
    gauge.elements.clear();
    collect(root, 0, gauge.elements);
    for (ElementState &state : gauge.elements) {
        if (state.element->element_type == ELEMENT_TYPE_STRING) {
            auto *string = reinterpret_cast<ELEMENT_STRING *>(state.element);
            state.buffer.assign(string->max_chars + 1, '\0');
        }
        load_bitmaps(state);
    }
}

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

void PanelHost::update_element(ElementState &state) {
    ELEMENT_HEADER *element = state.element;
    switch (element->element_type) {
        case ELEMENT_TYPE_NEEDLE: {
            auto *needle = reinterpret_cast<ELEMENT_NEEDLE *>(element);
            if (needle->callback) state.value = needle->callback(element);
            break;
        }
        case ELEMENT_TYPE_STRING: {
            auto *string = reinterpret_cast<ELEMENT_STRING *>(element);
            if (!string->callback || state.buffer.empty()) break;
            // Instances share the record; each has its own buffer.
            string->string = state.buffer.data();
            state.value = string->callback(element);
            state.buffer.back() = '\0';
            state.text = state.buffer.data();
            break;
        }
        case ELEMENT_TYPE_SLIDER: {
            auto *slider = reinterpret_cast<ELEMENT_SLIDER *>(element);
            if (slider->callback_x) state.value_x = slider->callback_x(element) * slider->scale_x;
            if (slider->callback_y) state.value = slider->callback_y(element) * slider->scale_y;
            break;
        }
        case ELEMENT_TYPE_ICON: {
            auto *icon = reinterpret_cast<ELEMENT_ICON *>(element);
            if (icon->callback) state.value = icon->callback(element);
            break;
        }
        default:
            break;
    }
}
