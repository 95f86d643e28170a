// The module's one record of the COM frequency variable.
#include "radio/com_frequency.h"

#include "host/host_services.h"

static MODULE_VAR com_frequency_var = {COM_FREQUENCY, 0, VAR_TYPE_NONE, {0}, {0}};

UINT32 read_com_frequency_code(void) {
    return refresh_var(com_frequency_var).var_value.d;
}
