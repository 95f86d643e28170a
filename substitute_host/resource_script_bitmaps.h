// The module's bitmaps as a native build finds them: the resource script
// names each bitmap's file, beside the script.
#pragma once

#include <map>
#include <string>

#include "substitute_host/bitmap.h"

class ResourceScriptBitmaps : public BitmapSource {
public:
    // Reads the script's lines of the form `ID BITMAP "file.bmp"`; a line it
    // cannot use is an error naming the line.
    bool open(const std::string &script_path, std::string &error);
    bool load(int id, Bitmap &bitmap, std::string &error) override;

private:
    std::string folder_;
    std::map<int, std::string> files_;
};
