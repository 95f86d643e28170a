// The module's two exports: ImportTable, where the host stores its service
// table, and Linkage, which leads the host to the gauge headers.
#include "module/export.h"
#include "module/gauge_headers.h"
#include "host/host_services.h"

static const ID TAVELO_MODULE_ID = 0x00000013;

static void FSAPI module_init(void) {}
static void FSAPI module_deinit(void) {}

extern "C" {

MODULE_EXPORT GAUGESIMPORT ImportTable = {
    {PANELS_ENTRY_ID, 0},  // PANELSentry: filled in by the host
    {0, 0},                // nullentry
};

MODULE_EXPORT GAUGESLINKAGE Linkage = {
    TAVELO_MODULE_ID,    // ModuleID
    module_init,         // ModuleInit
    module_deinit,       // ModuleDeinit
    0,                   // ModuleFlags
    0,                   // ModulePriority
    FS9LINK_VERSION,  // ModuleVersion
    {
        &radio_gauge_header,  // gauge_header_ptr
        &slat_gauge_header,
        0,
    },
};

}  // extern "C"
