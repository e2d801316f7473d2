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

// The system gives a zone's bias in minutes, the runtime keeps it in seconds.
#define SECONDS_PER_MINUTE 60L

void WINAPI PutTZ2x(LONG)
{
    TIME_ZONE_INFORMATION zone;
    int daylightSaving;
    switch (GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD:
        daylightSaving = 0;
        break;
    case TIME_ZONE_ID_DAYLIGHT:
        daylightSaving = 1;
        break;
    case TIME_ZONE_ID_UNKNOWN:
        // no daylight rule is fine; change dates without an answer are a zone half set up
        if (zone.StandardDate.wMonth != 0) {
            QelMessage(GetFocus(), "Time zone is not set.", QEL_MESSAGE_CAPTION, QEL_MB_OK);
            return;
        }
        daylightSaving = 0;
        break;
    default:
        return;
    }
    _daylight = daylightSaving;
    _timezone = zone.Bias * SECONDS_PER_MINUTE;
    // with TZ gone the runtime takes its zone from the system, not from the variable
    _putenv("TZ=");
    _tzset();
}

#define HELP_FILE_NAME_SIZE 16  // the longest help file name and its terminator

void FillHelpFileNames(HelpFileNames *paths)
{
    static const char *const Names[] = {
        "qelw45_32.hlp", "keymgmt_32.hlp", "qelw32ctx.hlp", "settings_32.hlp",
    };
    static_assert(sizeof "settings_32.hlp" <= HELP_FILE_NAME_SIZE, "help file names fit");
    char *const entries[] = {
        paths->MainHelp, paths->KeyMgmtHelp, paths->ContextHelp, paths->SettingsHelp,
    };
    static_assert(sizeof Names / sizeof Names[0] == sizeof entries / sizeof entries[0],
                  "a name for every entry");
    char prefix[PROGRAM_DIR_SIZE + 1];  // ProgramDir and a backslash
    HelpPathPrefix(prefix, sizeof prefix, ProgramDir);
    for (size_t i = 0; i < sizeof entries / sizeof entries[0]; i++) {
        // a program directory too long for an entry is cut, never written past it
        char path[sizeof prefix + HELP_FILE_NAME_SIZE];
        snprintf(path, sizeof path, "%s%s", prefix, Names[i]);
        CopyText(entries[i], path, QEL_HELP_PATH_SIZE);
    }
}

void __cdecl GetHelpFileNames(HelpFileNames *paths)
{
    FillHelpFileNames(paths);
}
