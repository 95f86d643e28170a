// A panel.cfg's bytes as lines of UTF-8 text. The simulator's files are
// written by Notepad and by panel tools on Windows: UTF-8 (with or without a
// byte order mark) or ANSI, that is Windows-1252, with CR LF or LF endings.
#pragma once

#include <string>
#include <vector>

// The text as UTF-8: unchanged (less its byte order mark) when it is valid
// UTF-8, otherwise read as Windows-1252.
std::string panel_text_as_utf8(const std::string &bytes);

// The text's lines, without their CR LF or LF; line 1 first.
std::vector<std::string> panel_text_lines(const std::string &utf8);
