/*
 * Finds a cairo font face for a family and weight and keeps it until exit. display_font looks in
 * the cache and on a miss calls open_font, which tries the named family, then the fallback family,
 * then cairo's own monospace face. The exit handler gives back the faces and empties the cache
 * before it shuts down cairo's static data and fontconfig, on which the faces depend.
 */
#include "bench/display_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace {

// A font can list several family names, so each is compared, without regard to case.
bool has_family(FcPattern *font, const std::string &family) {
    FcChar8 *name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8 *>(family.c_str())) == 0)
            return true;
    return false;
}

std::string first_family(FcPattern *font) {
    FcChar8 *name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch) return "";
    return reinterpret_cast<const char *>(name);
}

// The font fontconfig picks for the request; the caller destroys it.
FcPattern *match_font(const std::string &family, int weight) {
    FcPattern *request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    // Fontconfig has its own scale of weights: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(request, FC_WEIGHT, FcWeightFromOpenType(weight));
    // Both substitutions belong before FcFontMatch, which expects a request already filled in.
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result;
    FcPattern *font = FcFontMatch(nullptr, request, &result);
    FcPatternDestroy(request);
    return font;
}

DisplayFont open_font(const std::string &family, int weight) {
    FcPattern *font = match_font(family, weight);
    if (!font || !has_family(font, family)) {
        if (font) FcPatternDestroy(font);
        // This match is not compared with the name asked for; whatever font comes back is used.
        font = match_font(FALLBACK_DISPLAY_FAMILY, weight);
    }
    DisplayFont chosen;
    if (!font) {
        chosen.face = cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL,
                                                 CAIRO_FONT_WEIGHT_BOLD);
        chosen.family = "monospace";
        return chosen;
    }
    chosen.face = cairo_ft_font_face_create_for_pattern(font);
    // Copied out before the pattern is destroyed, as the name's bytes belong to the pattern.
    chosen.family = first_family(font);
    FcPatternDestroy(font);
    return chosen;
}

}  // namespace

namespace {

std::map<std::pair<std::string, int>, DisplayFont> &font_cache() {
    static std::map<std::pair<std::string, int>, DisplayFont> cache;
    return cache;
}

void release_fonts() {
    for (auto &entry : font_cache()) cairo_font_face_destroy(entry.second.face);
    font_cache().clear();
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace

// The cache is made before the handler is registered, so that it is
// destroyed after the handler has run, whoever calls first.
void release_fonts_at_exit() {
    font_cache();
    static bool registered = false;
    if (!registered) std::atexit(release_fonts);
    registered = true;
}

const DisplayFont &display_font(const std::string &family, int weight) {
    auto &cache = font_cache();
    release_fonts_at_exit();
    auto key = std::make_pair(family, weight);
    auto found = cache.find(key);
    // A map's entries stay in place when others are added, so the reference returned holds until
    // the exit handler clears the cache.
    if (found == cache.end()) found = cache.emplace(key, open_font(family, weight)).first;
    return found->second;
}
