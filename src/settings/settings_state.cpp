// The settings store's library-wide state, in one place.
#include "settings/settings.h"
#include "common/text.h"

char ProgramDir[PROGRAM_DIR_SIZE];
char CurrentSection[SECTION_NAME_SIZE];
SettingsPieces SettingsPointers;

void SetCurrentSection(const char *name)
{
    CopyText(CurrentSection, name, sizeof CurrentSection);
}
