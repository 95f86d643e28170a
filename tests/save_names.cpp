/*
 * Builds temporary paths and fills in expected texts by string work alone, touching no file.
 */
#include "tests/save_names.h"

#include <cstdio>

namespace {

const char FOLDER_MARK[] = "%FOLDER%";

}  // namespace

std::string temporary_path(const std::string &folder, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "StoredFrequencies.n%02d", index);
    return folder + "/" + name;
}

std::string with_folder(const std::string &pattern, const std::string &folder) {
    std::string text = pattern;
    size_t at = text.find(FOLDER_MARK);
    // Only the first mark is replaced; sizeof counts the closing null, so 9 - 1 = 8 characters go.
    if (at != std::string::npos) text.replace(at, sizeof FOLDER_MARK - 1, folder);
    return text;
}
