// Override file and older settings files (not yet built: both steps do nothing).
#include "settings/migrate.h"

void ApplyOverrideFile(void)
{
}

void MigrateOldSettings(void)
{
}

int ConvertOldSettingsFile(const char *, const char *)
{
    return 0;
}
