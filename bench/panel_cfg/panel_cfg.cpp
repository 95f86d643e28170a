/*
 * Turns the bytes of a panel.cfg into sections of keys and looks them up again. The parser takes
 * UTF-8 lines from panel_text and makes one pass, adding each key to the section opened last. Key
 * names are lowered while parsing, section names only during lookup, so a section keeps its
 * written form for messages.
 */
#include "bench/panel_cfg/panel_cfg.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <locale>

#include "bench/input_file.h"
#include "bench/panel_cfg/panel_text.h"

namespace {

const char *const SPACES = " \t";

bool is_comment(const std::string &line) {
    return line.compare(0, 2, "//") == 0 || line.compare(0, 1, ";") == 0;
}

}  // namespace

// ASCII letters only, whatever the program's locale: names are matched as
// Windows matches them, and other bytes stay as they are.
std::string lower_case(const std::string &text) {
    return boost::algorithm::to_lower_copy(text, std::locale::classic());
}

std::string trimmed(const std::string &text) {
    return boost::algorithm::trim_copy_if(text, boost::algorithm::is_any_of(SPACES));
}

// Compares exactly: the stored names are already lower case, so a `key_name` with a capital finds
// nothing. The pointer leads into `keys` and lasts only as long as that vector is unchanged.
const PanelKey *PanelSection::find(const std::string &key_name) const {
    for (const PanelKey &key : keys)
        if (key.name == key_name) return &key;
    return nullptr;
}

const PanelSection *PanelCfg::find(const std::string &section_name) const {
    std::string wanted = lower_case(section_name);
    for (const PanelSection &section : sections)
        if (lower_case(section.name) == wanted) return &section;
    return nullptr;
}

std::string panel_message(const PanelCfg &cfg, int line, const std::string &message) {
    return cfg.path + ":" + std::to_string(line) + ": " + message;
}

void parse_panel_cfg(const std::string &bytes, const std::string &path, PanelCfg &cfg) {
    cfg.path = path;
    cfg.sections.clear();
    std::vector<std::string> lines = panel_text_lines(panel_text_as_utf8(bytes));
    for (size_t index = 0; index < lines.size(); ++index) {
        // Counted from the index, which works because panel_text_lines keeps empty lines.
        int number = static_cast<int>(index) + 1;
        std::string line = trimmed(lines[index]);
        if (line.empty() || is_comment(line)) continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) continue;
            cfg.sections.push_back({trimmed(line.substr(1, close - 1)), number, {}});
            continue;
        }
        size_t equals = line.find('=');
        // A key before the first section header has nowhere to go and is dropped.
        if (equals == std::string::npos || cfg.sections.empty()) continue;
        std::string value = line.substr(equals + 1);
        // npos is the largest size_t, so min gives the earlier marker, and npos only when there is
        // neither. `1,2 // a ; b` is cut at the `//`, and the later trim takes the space left
        // behind.
        size_t comment = std::min(value.find("//"), value.find(';'));
        if (comment != std::string::npos) value.erase(comment);
        cfg.sections.back().keys.push_back(
            {lower_case(trimmed(line.substr(0, equals))), trimmed(value), number});
    }
}

bool read_panel_cfg(const std::string &path, PanelCfg &cfg, std::string &error) {
    std::string bytes;
    if (!read_input_file(path, "panel.cfg", MAX_PANEL_CFG_BYTES, bytes, error)) return false;
    parse_panel_cfg(bytes, path, cfg);
    return true;
}
