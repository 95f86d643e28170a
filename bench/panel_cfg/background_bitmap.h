// A window's background bitmap, a BMP beside the panel.cfg, read with
// gdk-pixbuf (every BMP the simulator's panels use: 1 to 32 bits a pixel,
// palettes, RLE).
#pragma once

#include <string>

#include "substitute_host/bitmap.h"

// The file a panel.cfg names, `name` with `\` or `/` between folders,
// under `folder`: each part matched in any case when no file has it
// exactly, as on Windows. Empty when there is none.
std::string find_beside(const std::string &folder, const std::string &name);

// False with the reader's reason when the file is not a picture it reads.
bool read_background_bitmap(const std::string &path, Bitmap &bitmap,
                            std::string &error);
