/*
 * Builds a table from bitmap id to file name out of a resource script, then reads and parses one
 * file per request. open has to run before load can find anything, and a further open replaces the
 * folder and the table.
 */
#include "substitute_host/resource_script_bitmaps.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

bool ResourceScriptBitmaps::open(const std::string &script_path, std::string &error) {
    std::ifstream script(script_path);
    if (!script) {
        error = "cannot read resource script " + script_path + ": " + std::strerror(errno);
        return false;
    }
    size_t slash = script_path.find_last_of("/\\");
    // A bare "a.rc" gives ".", the current folder; "res/a.rc" gives "res".
    folder_ = slash == std::string::npos ? "." : script_path.substr(0, slash);
    files_.clear();
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        std::istringstream words(line);
        std::string id_text, kind, file;
        // Blank lines and other kinds of resource are skipped, not reported.
        if (!(words >> id_text >> kind) || kind != "BITMAP") continue;
        words >> std::ws;
        // Takes the rest of the line whole, so a quoted name may hold spaces.
        std::getline(words, file);
        size_t close = file.find('"', 1);
        char *end = nullptr;
        long id = strtol(id_text.c_str(), &end, 10);
        // A character left at `end` means the id is not a plain number, such as "12a".
        if (*end || file.empty() || file[0] != '"' || close == std::string::npos) {
            error = script_path + ":" + std::to_string(number) +
                    ": expected ID BITMAP \"file.bmp\"";
            return false;
        }
        // When an id occurs twice, the later line wins.
        files_[static_cast<int>(id)] = file.substr(1, close - 1);
    }
    return true;
}

bool ResourceScriptBitmaps::load(int id, Bitmap &bitmap, std::string &error) {
    auto found = files_.find(id);
    if (found == files_.end()) {
        error = "no bitmap " + std::to_string(id) + " in the resource script";
        return false;
    }
    std::string path = folder_ + "/" + found->second;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read bitmap " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (!parse_bitmap_file(bytes, bitmap, error)) {
        error = path + ": " + error;
        return false;
    }
    bitmap.id = id;
    return true;
}
