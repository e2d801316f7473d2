// SetPWColors: the dialogs' text is of normal weight until it is called and bold from then
// on, for the life of the library, and it forgets the dialog owner. A program of its own,
// because nothing undoes it: the other pass-phrase tests see the library as loaded.
#include <gtest/gtest.h>
#include "passphrase_fixture.h"

namespace {

// Every pass-phrase template has at least this many controls.
const size_t FewestControls = 5;

struct Weights {
    size_t children = 0;
    std::vector<std::string> wrong;  // children whose font is not of the weight wanted
};

struct WeightCheck {
    LONG wanted;
    Weights *weights;
};

BOOL CALLBACK CheckChildWeight(HWND child, LPARAM param)
{
    WeightCheck *check = (WeightCheck *)param;
    check->weights->children++;
    HFONT font = (HFONT)SendMessageA(child, WM_GETFONT, 0, 0);
    LOGFONTA description;
    LONG weight = font && GetObjectA(font, sizeof description, &description) == sizeof description
                      ? description.lfWeight : 0;
    if (weight != check->wanted)
        check->weights->wrong.push_back("control " + std::to_string(GetDlgCtrlID(child)) + ": weight " +
                                        std::to_string(weight));
    return TRUE;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &line : lines)
        s += line + "\n";
    return s;
}

struct Dialog {
    const char *name;
    std::function<LONG(char *b, LONG size, LONG *n, HWND owner)> call;
};

const Dialog Dialogs[] = {
    {"GetPwdForAccess", [](char *b, LONG s, LONG *n, HWND o) { return GetPwdForAccess(UserIdText, b, s, n, 0, 1, o); }},
    {"GetPwdForCustom, shown", [](char *b, LONG s, LONG *n, HWND o) { return GetPwdForCustom(Prompt1Text, UserIdText, Prompt2Text, b, s, n, 1, 0, o); }},
    {"GetPwdForKeyGen", [](char *b, LONG s, LONG *n, HWND o) { return GetPwdForKeyGen(UserIdText, b, s, n, 0, 8, 1, o); }},
    {"GetIDEAEncryptPwd, shown", [](char *b, LONG s, LONG *n, HWND o) { return GetIDEAEncryptPwd(b, s, n, FileNameText, 1, 8, 1, o); }},
    {"CommonGetPwdTwice", [](char *b, LONG s, LONG *n, HWND) { return CommonGetPwdTwice(UserIdText, b, s, n, NULL, IDD_PWD_KEYGEN); }},
};

// Runs a dialog, checks the weight of every child's font and returns the dialog's owner.
HWND CheckDialog(const Dialog &d, HWND owner, LONG weight)
{
    SCOPED_TRACE(std::string(d.name) + ", weight " + std::to_string(weight));
    Weights weights;
    Outcome run = RunExport([&](char *b, LONG s, LONG *n) { return d.call(b, s, n, owner); },
                        [&](HWND dialog) {
                            WeightCheck check = {weight, &weights};
                            EnumChildWindows(dialog, CheckChildWeight, (LPARAM)&check);
                            Click(dialog, IDCANCEL);
                        });
    EXPECT_TRUE(run.dialogRan);
    EXPECT_EQ(run.result, QEL_PWD_CANCELLED);
    EXPECT_GE(weights.children, FewestControls);
    EXPECT_TRUE(weights.wrong.empty()) << Joined(weights.wrong);
    return run.atStart.owner;
}

TEST(SetPWColorsTest, BoldFromNowOnAndOwnerForgotten)
{
    OwnerWindow owner;
    // normal weight while SetPWColors has not been called; the owner is each call's own,
    // and CommonGetPwdTwice takes the one left by the call before it
    for (const Dialog &d : Dialogs)
        EXPECT_EQ(CheckDialog(d, owner.Get(), FW_NORMAL), owner.Get()) << d.name;

    SetPWColors(RGB(255, 0, 0), RGB(0, 0, 64), 7, -1);
    const Dialog &runner = Dialogs[4];
    EXPECT_EQ(CheckDialog(runner, NULL, FW_BOLD), (HWND)NULL) << "the owner outlived SetPWColors";

    // bold for every dialog from now on; the owner is again each call's own
    for (const Dialog &d : Dialogs)
        EXPECT_EQ(CheckDialog(d, owner.Get(), FW_BOLD), owner.Get()) << d.name;

    // a second call changes nothing but the owner
    SetPWColors(0, 0, 0, 0);
    EXPECT_EQ(CheckDialog(runner, NULL, FW_BOLD), (HWND)NULL);
}

}  // namespace
