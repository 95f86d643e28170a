// Text from files and command lines as a message may show it on a
// terminal: every byte outside printable ASCII (controls, DEL, and the
// bytes of non-ASCII characters) written as \xHH, so no message can move
// the cursor, ring the bell or hide a character.
#pragma once

#include <string>

std::string printable_text(const std::string &text);
