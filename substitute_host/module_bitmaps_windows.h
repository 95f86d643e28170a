// The module's bitmaps as the simulator finds them: bitmap resources of the
// module, through the resource handle passed to the install routine.
#pragma once

#include "substitute_host/bitmap.h"

class ModuleBitmaps : public BitmapSource {
public:
    explicit ModuleBitmaps(void *module_handle) : module_(module_handle) {}
    bool load(int id, Bitmap &bitmap, std::string &error) override;

private:
    void *module_;
};
