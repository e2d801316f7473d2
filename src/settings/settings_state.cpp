// The settings store's library-wide state, in one place.
#include "settings/settings.h"

char ProgramDir[PROGRAM_DIR_SIZE];
const char *CurrentSection = "";
