// The help file paths and the runtime's time zone.
#include <windows.h>
#include <stdlib.h>
#include <time.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "iat_patch.h"
#include "msgbox_watcher.h"
#include "common/text.h"
#include "settings/settings.h"

// ---- help paths --------------------------------------------------------------------------

struct GuardedHelpNames {
    // The guard sits right behind the paths and is filled with 'x' along with them, so any entry
    // written past its end changes a guard byte.
    HelpFileNames paths;
    char guard[16];
};

TEST(HelpFiles, PathsInTheProgramDirectory)
{
    static const struct {
        const char *programDir;
        const char *main, *keys, *context, *settings;
    } cases[] = {
        {"c:\\main", "c:\\main\\qelw45_32.hlp", "c:\\main\\keymgmt_32.hlp",
         "c:\\main\\qelw32ctx.hlp", "c:\\main\\settings_32.hlp"},
        {"c:\\", "c:\\qelw45_32.hlp", "c:\\keymgmt_32.hlp", "c:\\qelw32ctx.hlp",
         "c:\\settings_32.hlp"},
        // before any GetIniData: bare names, for the help viewer's own search
        {"", "qelw45_32.hlp", "keymgmt_32.hlp", "qelw32ctx.hlp", "settings_32.hlp"},
    };
    for (auto &c : cases) {
        // GetHelpFileNames builds each path from the global ProgramDir, so the test sets it
        // directly. "c:\\" already ends in a backslash and gets no second one, and an empty
        // directory gives bare file names.
        CopyText(ProgramDir, c.programDir, sizeof ProgramDir);
        GuardedHelpNames names;
        memset(&names, 'x', sizeof names);
        GetHelpFileNames(&names.paths);
        EXPECT_STREQ(c.main, names.paths.MainHelp) << c.programDir;
        EXPECT_STREQ(c.keys, names.paths.KeyMgmtHelp) << c.programDir;
        EXPECT_STREQ(c.context, names.paths.ContextHelp) << c.programDir;
        EXPECT_STREQ(c.settings, names.paths.SettingsHelp) << c.programDir;
        EXPECT_EQ(std::string(16, 'x'), std::string(names.guard, 16));
    }
    // ProgramDir is shared by the whole program, so it is emptied again for the tests that follow.
    ProgramDir[0] = '\0';
}

TEST(HelpFiles, LongProgramDirectoryIsCutToEachEntry)
{
    // 255 characters plus a backslash and a file name exceed 260, so each entry holds only the
    // first 260 characters. The guard shows the cut stays inside the structure.
    std::string dir = "c:\\" + std::string(252, 'd');  // 255 characters, all ProgramDir holds
    CopyText(ProgramDir, dir.c_str(), sizeof ProgramDir);
    GuardedHelpNames names;
    memset(&names, 'x', sizeof names);
    GetHelpFileNames(&names.paths);
    const char *entries[] = {names.paths.MainHelp, names.paths.KeyMgmtHelp,
                             names.paths.ContextHelp, names.paths.SettingsHelp};
    const char *files[] = {"qelw45_32.hlp", "keymgmt_32.hlp", "qelw32ctx.hlp", "settings_32.hlp"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ((dir + "\\" + files[i]).substr(0, 260), entries[i]) << files[i];
    EXPECT_EQ(std::string(16, 'x'), std::string(names.guard, 16));
    ProgramDir[0] = '\0';
}

// ---- time zone ---------------------------------------------------------------------------

// What GetTimeZoneInformation answers while a test stands in for it.
static DWORD ZoneAnswer;
static TIME_ZONE_INFORMATION ZoneInfo;
static DWORD WINAPI FakeGetTimeZoneInformation(TIME_ZONE_INFORMATION *zone)
{
    *zone = ZoneInfo;
    return ZoneAnswer;
}

// The runtime state as _tzset finds it, before it re-reads the zone.
static bool TzsetCalled;
static long TimezoneBeforeTzset;
static int DaylightBeforeTzset;
static bool TzSetBeforeTzset;
// Replaces _tzset to capture _timezone, _daylight and whether TZ is still set when the library
// asks the runtime to re-read the zone. It changes nothing itself, so the captured values are
// exactly the ones the library set.
static void __cdecl RecordingTzset(void)
{
    TzsetCalled = true;
    TimezoneBeforeTzset = _timezone;
    DaylightBeforeTzset = _daylight;
    TzSetBeforeTzset = getenv("TZ") != NULL;
}

// Stands in for the system's answer (and, when asked, for _tzset) in this program's
// imports, which is where the library's code lives in this test.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TZ=XYZ5 puts the runtime five hours west, 5 * 3600 = 18000 seconds, a value the tests
        // can tell apart from what the system zone gives.
        _putenv("TZ=XYZ5");
        _tzset();
        TzsetCalled = false;
    }
    void TearDown() override
    {
        // The patches go first, so the real _tzset runs after TZ is cleared and later tests get
        // the system zone back.
        zone_.reset();
        tzset_.reset();
        _putenv("TZ=");
        _tzset();
    }
    void FakeZone(DWORD answer, LONG bias, WORD standardMonth, WORD daylightMonth)
    {
        ZoneAnswer = answer;
        memset(&ZoneInfo, 0, sizeof ZoneInfo);
        ZoneInfo.Bias = bias;
        ZoneInfo.StandardDate.wMonth = standardMonth;
        ZoneInfo.DaylightDate.wMonth = daylightMonth;
        // The import is patched once per test; later calls change only the static answer the fake
        // returns.
        if (!zone_)
            zone_.reset(new ImportPatch(GetModuleHandleA(NULL), "kernel32.dll",
                                        "GetTimeZoneInformation",
                                        (void *)FakeGetTimeZoneInformation));
        ASSERT_TRUE(zone_->ok());
    }
    void RecordTzset()
    {
        tzset_.reset(new ImportPatch(GetModuleHandleA(NULL), "msvcrt.dll", "_tzset",
                                     (void *)RecordingTzset));
        ASSERT_TRUE(tzset_->ok());
    }
    std::unique_ptr<ImportPatch> zone_, tzset_;
};

TEST_F(TimeZoneTest, TzIsRemovedAndTheSystemZoneTaken)
{
    // The 18000 seconds from SetUp confirm TZ is in force before PutTZ2x runs.
    ASSERT_EQ(5 * 3600L, _timezone) << "the variable rules before";
    MessageBoxWatcher watcher;
    PutTZ2x(0);
    EXPECT_TRUE(watcher.boxes.empty()) << watcher.Summary();
    EXPECT_EQ(NULL, getenv("TZ"));
    // getenv sees the runtime's copy, while GetEnvironmentVariableA answering 0 shows the variable
    // is gone from the process environment as well.
    EXPECT_EQ(0u, GetEnvironmentVariableA("TZ", NULL, 0)) << "gone from the process too";

    TIME_ZONE_INFORMATION zone;
    DWORD answer = GetTimeZoneInformation(&zone);
    // The expected offset follows the real answer: Bias in minutes times 60, plus StandardBias
    // times 60 unless the answer is TIME_ZONE_ID_UNKNOWN. For example, Bias 300 with StandardBias
    // 0 gives 18000.
    long expected = zone.Bias * 60L;
    if (answer != TIME_ZONE_ID_UNKNOWN)
        expected += zone.StandardBias * 60L;
    EXPECT_EQ(expected, _timezone);
}

TEST_F(TimeZoneTest, StateSetFromTheAnswerBeforeTheRuntimeRereadsIt)
{
    static const struct {
        DWORD answer;
        LONG bias;
        WORD standardMonth, daylightMonth;
        int daylight;
    } cases[] = {
        {TIME_ZONE_ID_UNKNOWN, -60, 0, 0, 0},   // one hour east, no daylight saving
        {TIME_ZONE_ID_STANDARD, 300, 11, 3, 0},
        {TIME_ZONE_ID_DAYLIGHT, 480, 11, 3, 1},
    };
    RecordTzset();
    for (auto &c : cases) {
        FakeZone(c.answer, c.bias, c.standardMonth, c.daylightMonth);
        // TZ is put back for every case, so the check that it is gone before _tzset has something
        // to remove.
        _putenv("TZ=XYZ5");
        TzsetCalled = false;
        PutTZ2x(0);
        ASSERT_TRUE(TzsetCalled) << c.answer;
        EXPECT_EQ(c.bias * 60L, TimezoneBeforeTzset) << c.answer;
        EXPECT_EQ(c.daylight, DaylightBeforeTzset) << c.answer;
        EXPECT_FALSE(TzSetBeforeTzset) << "TZ is removed first";
    }
}

TEST_F(TimeZoneTest, ZoneHalfSetUpOrNoAnswerChangesNothing)
{
    static const struct {
        DWORD answer;
        WORD standardMonth;
        bool message;
    } cases[] = {
        {TIME_ZONE_ID_UNKNOWN, 10, true},   // change dates but no answer which applies
        {TIME_ZONE_ID_INVALID, 0, false},   // the query failed
        {7, 0, false},
    };
    for (auto &c : cases) {
        FakeZone(c.answer, -120, c.standardMonth, 3);
        HWND focus = GetFocus();
        MessageBoxWatcher watcher;
        PutTZ2x(0);
        if (c.message) {
            ASSERT_EQ(1u, watcher.boxes.size()) << c.answer;
            EXPECT_EQ("Time zone is not set.", watcher.boxes[0].text);
            EXPECT_EQ("QEL Message", watcher.boxes[0].caption);
            EXPECT_EQ((UINT)MB_OK, watcher.boxes[0].style);
            EXPECT_EQ(focus, watcher.boxes[0].owner);
        } else {
            EXPECT_TRUE(watcher.boxes.empty()) << watcher.Summary();
        }
        // In every case TZ and the 18000-second offset stay as SetUp left them, so nothing changes
        // without a usable answer.
        EXPECT_STREQ("XYZ5", getenv("TZ")) << c.answer;
        EXPECT_EQ(5 * 3600L, _timezone) << c.answer;
    }
}
