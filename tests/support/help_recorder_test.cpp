// The help recorder on this program's own WinHelpA calls.
#include <gtest/gtest.h>
#include "help_recorder.h"
#include "iat_patch.h"

// This program's own WinHelpA import entry (the import is what the recorder replaces).
static void *WinHelpEntry()
{
    return ImportEntry(GetModuleHandleA(NULL), "USER32.dll", "WinHelpA");
}

// One WinHelpA call and the record it should leave; a non-empty table is passed by its address, as
// a caller's help-ID table would be.
struct HelpCase {
    const char *name;
    const char *file;
    UINT command;
    std::vector<DWORD> table;  // passed as data when not empty
    ULONG_PTR data;            // otherwise
    std::vector<std::pair<DWORD, DWORD>> ids;
    bool idsEnded;
};

// A help-ID table of `pairs` pairs (i, 1000 + i), with or without the 0,0 after them.
static std::vector<DWORD> Table(size_t pairs, bool ended)
{
    // For example Table(2, true) gives 1, 1001, 2, 1002, 0, 0.
    std::vector<DWORD> table;
    for (size_t i = 1; i <= pairs; i++)
        table.insert(table.end(), {(DWORD)i, (DWORD)(1000 + i)});
    if (ended)
        table.insert(table.end(), {0, 0});
    return table;
}

static std::vector<std::pair<DWORD, DWORD>> Ids(size_t pairs)
{
    std::vector<std::pair<DWORD, DWORD>> ids;
    for (size_t i = 1; i <= pairs; i++)
        ids.push_back({(DWORD)i, (DWORD)(1000 + i)});
    return ids;
}

TEST(HelpRecorderTest, RecordsThisProgramsCalls)
{
    const size_t max = HelpRecorder::MaxHelpIds;
    // With MaxHelpIds - 1 pairs the 0,0 is the MaxHelpIds-th pair read, so the end is seen; with
    // MaxHelpIds pairs the 0,0 lies one past the bound and idsEnded stays false.
    const HelpCase cases[] = {
        {"HELP_WM_HELP", "x.hlp", HELP_WM_HELP, {100, 1001, 200, 1002, 0, 0}, 0, {{100, 1001}, {200, 1002}}, true},
        {"HELP_CONTEXTMENU", "y.hlp", HELP_CONTEXTMENU, {300, 3001, 0, 0}, 0, {{300, 3001}}, true},
        {"empty table", "x.hlp", HELP_WM_HELP, {0, 0}, 0, {}, true},
        {"a zero help id is not the end", "x.hlp", HELP_WM_HELP, {100, 0, 0, 0}, 0, {{100, 0}}, true},
        {"longest table read whole", "x.hlp", HELP_WM_HELP, Table(max - 1, true), 0, Ids(max - 1), true},
        {"end past the bound", "x.hlp", HELP_WM_HELP, Table(max, true), 0, Ids(max), false},
        {"table with no end", "x.hlp", HELP_CONTEXTMENU, Table(max + 6, false), 0, Ids(max), false},
        {"HELP_CONTEXT keeps its number", "x.hlp", HELP_CONTEXT, {}, 42, {}, false},
        {"HELP_QUIT without a file", NULL, HELP_QUIT, {}, 0, {}, false},
    };
    // The entry before the recorder, to check the destructor restores it.
    void *before = WinHelpEntry();
    {
        HelpRecorder help;
        EXPECT_NE(WinHelpEntry(), before);
        HWND window = GetDesktopWindow();
        for (const HelpCase &c : cases) {
            SCOPED_TRACE(c.name);
            ULONG_PTR data = c.table.empty() ? c.data : (ULONG_PTR)c.table.data();
            // Cleared so each case sees only its own call.
            help.calls.clear();
            // The call goes through this program's import entry, so the recorder takes it and
            // returns TRUE.
            EXPECT_TRUE(WinHelpA(window, c.file, c.command, data));
            ASSERT_EQ(help.calls.size(), 1u);
            const HelpCall &call = help.calls[0];
            EXPECT_EQ(call.window, window);
            // A NULL file is recorded as an empty string.
            EXPECT_EQ(call.file, c.file ? c.file : "");
            EXPECT_EQ(call.command, c.command);
            EXPECT_EQ(call.data, data);
            EXPECT_EQ(call.ids, c.ids);
            EXPECT_EQ(call.idsEnded, c.idsEnded);
        }
    }
    // The recorder's destructor has put the original entry back.
    EXPECT_EQ(WinHelpEntry(), before);
}
