// The module's one record of the COM frequency variable.
#include "radio/com_frequency.h"

MODULE_VAR com_frequency_var = {COM_FREQUENCY, 0, VAR_TYPE_NONE, {0}, {0}};
