// The two services that depend on the machine: the runtime's time zone and the paths of
// the help files in the program's directory.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <windows.h>
#include "common/notify.h"
#include "common/text.h"
#include "settings/settings.h"
#include "settings/settings_text.h"

void WINAPI PutTZ2x(LONG)
{
    TIME_ZONE_INFORMATION zone;
    int daylightRule;
    switch (GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD:
        daylightRule = 0;
        break;
    case TIME_ZONE_ID_DAYLIGHT:
        daylightRule = 1;
        break;
    case TIME_ZONE_ID_UNKNOWN:
        // no daylight rule is fine; change dates without an answer are a zone half set up
        if (zone.StandardDate.wMonth != 0) {
            QelMessage(GetFocus(), "Time zone is not set.", "QEL Message", QEL_MB_OK);
            return;
        }
        daylightRule = 0;
        break;
    default:
        return;
    }
    _daylight = daylightRule;
    _timezone = zone.Bias * 60L;
    // with TZ gone the runtime takes its zone from the system, not from the variable
    _putenv("TZ=");
    _tzset();
}

void FillHelpFileNames(HelpFileNames *paths)
{
    static const char *const Names[] = {
        "qelw45_32.hlp", "keymgmt_32.hlp", "qelw32ctx.hlp", "settings_32.hlp",
    };
    char *const entries[] = {
        paths->MainHelp, paths->KeyMgmtHelp, paths->ContextHelp, paths->SettingsHelp,
    };
    char prefix[PROGRAM_DIR_SIZE + 1];
    HelpPathPrefix(prefix, sizeof prefix, ProgramDir);
    for (int i = 0; i < 4; i++) {
        // a program directory too long for an entry is cut, never written past it
        char path[sizeof prefix + 16];
        snprintf(path, sizeof path, "%s%s", prefix, Names[i]);
        CopyText(entries[i], path, QEL_HELP_PATH_SIZE);
    }
}

void __cdecl GetHelpFileNames(HelpFileNames *paths)
{
    FillHelpFileNames(paths);
}
