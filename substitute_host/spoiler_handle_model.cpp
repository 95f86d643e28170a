/*
 * Applies the spoiler event, which counts as handled even while the position is held.
 */
#include "substitute_host/spoiler_handle_model.h"

#include "host/gauges.h"

bool SpoilerHandleModel::apply(uint32_t event_id, uint32_t value) {
    if (event_id != KEY_SPOILERS_SET) return false;
    if (!held_) position_ = value;
    return true;
}
