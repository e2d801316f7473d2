// Context help in the pass-phrase dialogs: WM_HELP and WM_CONTEXTMENU open the context-help
// file in pop-up mode for the control asked about, with the dialog kind's help-ID table.
#include <gtest/gtest.h>
#include "help_recorder.h"
#include "passphrase_fixture.h"

namespace {

typedef std::vector<std::pair<DWORD, DWORD>> HelpIds;

// The help contexts are written as numbers: they are the context-help file's, checked here
// independently of resource.h.
const HelpIds SingleEntryIds = {
    {IDC_PWD_USER_ID, 111}, {IDOK, 112}, {IDCANCEL, 113}, {IDC_PWD_FILE_NAME, 114},
    {IDC_PWD_SIGNED_USER_ID, 115}, {IDC_PWD_ERROR, 116}, {IDC_PWD_ENTRY, 117},
};
const HelpIds DoubleEntryIds = {
    {IDC_PWD_USER_ID, 118}, {IDOK, 119}, {IDCANCEL, 120}, {IDC_PWD_FILE_NAME, 121},
    {IDC_PWD_ENTRY, 122}, {IDC_PWD_ENTRY2, 123},
};

// Every dialog asked about has at least this many of its table's controls.
const size_t FewestTableControls = 4;

struct HelpCase {
    const char *name;
    ExportCall call;
    const HelpIds *ids;
};

const HelpCase HelpCases[] = {
    {"GetPwdForSignKey", [](char *b, LONG s, LONG *n) { return GetPwdForSignKey(UserIdText, b, s, n, SignedUserIdText, 0, 1, NULL); }, &SingleEntryIds},
    {"GetPwdForSignFile, shown", [](char *b, LONG s, LONG *n) { return GetPwdForSignFile(UserIdText, b, s, n, FileNameText, 1, 1, NULL); }, &SingleEntryIds},
    {"GetPwdForCustom", [](char *b, LONG s, LONG *n) { return GetPwdForCustom(Prompt1Text, UserIdText, NULL, b, s, n, 0, 2, NULL); }, &SingleEntryIds},
    {"GetPwdForKeyGen", [](char *b, LONG s, LONG *n) { return GetPwdForKeyGen(UserIdText, b, s, n, 0, 8, 1, NULL); }, &DoubleEntryIds},
    {"GetIDEAEncryptPwd, shown", [](char *b, LONG s, LONG *n) { return GetIDEAEncryptPwd(b, s, n, FileNameText, 1, 8, 1, NULL); }, &DoubleEntryIds},
};

const std::string ContextHelpName = "qelw32ctx.hlp";

std::string EndOf(const std::string &text, size_t n)
{
    return text.size() <= n ? text : text.substr(text.size() - n);
}

TEST(PassphraseHelpTest, HelpAndContextMenuForEachControl)
{
    HelpFileNames paths;
    GetHelpFileNames(&paths);
    std::string contextHelp = paths.ContextHelp;
    // the program directory is empty unless the settings were read: the bare name then
    ASSERT_TRUE(contextHelp == ContextHelpName ||
                EndOf(contextHelp, ContextHelpName.size() + 1) == "\\" + ContextHelpName)
        << contextHelp;

    for (const HelpCase &c : HelpCases) {
        SCOPED_TRACE(c.name);
        HelpRecorder help;
        struct Asked {
            HWND control;
            DWORD id;
            UINT command;
        };
        std::vector<Asked> asked;
        Outcome run = RunExport(c.call, [&](HWND dialog) {
            for (const auto &pair : *c.ids) {
                HWND control = GetDlgItem(dialog, (int)pair.first);
                if (!control)
                    continue;  // not every template has every placeholder
                RECT r;
                GetWindowRect(control, &r);
                HELPINFO info = {sizeof info, HELPINFO_WINDOW, (int)pair.first, control, 0, {r.left + 1, r.top + 1}};
                SendMessageA(dialog, WM_HELP, 0, (LPARAM)&info);
                asked.push_back({control, pair.first, HELP_WM_HELP});
                SendMessageA(dialog, WM_CONTEXTMENU, (WPARAM)control, MAKELPARAM(r.left + 1, r.top + 1));
                asked.push_back({control, pair.first, HELP_CONTEXTMENU});
            }
            Click(dialog, IDCANCEL);
        });
        ASSERT_TRUE(run.dialogRan);
        EXPECT_EQ(run.result, QEL_PWD_CANCELLED);
        ASSERT_GE(asked.size(), 2 * FewestTableControls) << "too few of the table's controls in the dialog";
        ASSERT_EQ(help.calls.size(), asked.size());
        for (size_t i = 0; i < asked.size(); i++) {
            SCOPED_TRACE("call " + std::to_string(i) + ", control " + std::to_string(asked[i].id));
            const HelpCall &call = help.calls[i];
            EXPECT_EQ(call.window, asked[i].control);
            EXPECT_EQ(call.command, asked[i].command);
            EXPECT_EQ(call.file, contextHelp);
            EXPECT_EQ(call.ids, *c.ids);
            EXPECT_TRUE(call.idsEnded) << "the table is not ended by 0,0";
        }
    }
}

}  // namespace
