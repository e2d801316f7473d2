// SetDefaultDir and SetKeySettings: the two small parts of the settings written back
// without the rest.
#include "common/text.h"
#include "settings/settings_keys.h"

void WINAPI SetDefaultDir(const char *directory, const char *operation, LONG saveAs,
                          FrontEndOptions *frontEnd)
{
    const DefaultDirectory *d = FindDefaultDirectory(operation, saveAs != 0);
    if (!d)
        return;
    char *buffer = frontEnd->*d->field;
    // the buffers hold 255 characters; the text is kept as given otherwise
    CopyText(buffer, directory, d->buffer.size);
    // nothing has chosen a section yet: these keys belong in [QELW]
    if (CurrentSection[0] == '\0')
        CurrentSection = FRONT_END_SECTION;
    WriteIniString(CurrentSection, d->key, buffer);
}

LONG WINAPI SetKeySettings(HWND, EngineOptions *engine, FrontEndOptions *, RecList *pubRingList,
                           RecList *secRingList, RecList *notaryList, IniStrings *)
{
    WriteEngineSettings(engine, KEY_SETTINGS_ONLY);
    CurrentSection = FRONT_END_SECTION;
    return WritePathLists(pubRingList, secRingList, notaryList);
}
