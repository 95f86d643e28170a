// A panel.cfg as the simulator reads it: sections of `key=value` lines.
//
// - Section and key names are matched in any case; spaces around them, and
//   around `=`, do not count.
// - A line whose first characters are `//` or `;` is a comment, and so is
//   whatever follows `//` or `;` after a value; blank lines and lines
//   without `=` are passed over.
// - Every key keeps its line number, for messages of the form FILE:LINE.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct PanelKey {
    std::string name;   // lower case
    std::string value;  // trimmed, its comment removed
    int line = 0;
};

struct PanelSection {
    std::string name;  // as written, between the brackets
    int line = 0;
    std::vector<PanelKey> keys;  // in file order, repeats included
    // The first key of that name (lower case), or null.
    const PanelKey *find(const std::string &key_name) const;
};

struct PanelCfg {
    std::string path;  // as given, for messages
    std::vector<PanelSection> sections;
    // The first section of that name, in any case, or null.
    const PanelSection *find(const std::string &section_name) const;
};

// Far more than any panel's; a longer file, or a device with no end, is
// no panel.cfg.
inline constexpr size_t MAX_PANEL_CFG_BYTES = 16u << 20;

// Reads the file, UTF-8 or Windows-1252 (panel_text.h). False with
// "PATH: REASON" when it cannot be read or is longer than the limit.
bool read_panel_cfg(const std::string &path, PanelCfg &cfg, std::string &error);

// Reads the text of a panel.cfg that `path` names in messages.
void parse_panel_cfg(const std::string &bytes, const std::string &path, PanelCfg &cfg);

// "PATH:LINE: MESSAGE".
std::string panel_message(const PanelCfg &cfg, int line, const std::string &message);

std::string lower_case(const std::string &text);
std::string trimmed(const std::string &text);
