/*
 * Checks a dialog's font through a ResourceLedger: the constructor notes the process's GDI object
 * count, Look runs while the dialog is up to gather each control's font and the first made font's
 * type and weight, and ExpectOneFontDeletedAfter compares all that with the ledger after the
 * dialog has ended.
 */
#include <gtest/gtest.h>
#include "dialog_font_check.h"

DialogFontCheck::DialogFontCheck() : gdiBefore_(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) {}

static BOOL CALLBACK CollectFont(HWND control, LPARAM param)
{
    HFONT font = (HFONT)SendMessageA(control, WM_GETFONT, 0, 0);
    ((std::vector<std::pair<int, HFONT>> *)param)->push_back({GetDlgCtrlID(control), font});
    return TRUE;
}

void DialogFontCheck::Look(HWND window)
{
    EnumChildWindows(window, CollectFont, (LPARAM)&controlFonts_);
    std::vector<HANDLE> made = ledger.Made("CreateFontIndirectA");
    if (made.empty())
        return;
    // Only the first font the ledger lists is read; any more show up as a count failure later.
    typeWhileUp_ = GetObjectType(made[0]);
    LOGFONTA description;
    // The weight is kept only when a whole LOGFONTA came back; otherwise it stays 0.
    if (GetObjectA(made[0], sizeof description, &description) == sizeof description)
        weightWhileUp_ = description.lfWeight;
}

void DialogFontCheck::ExpectOneFontDeletedAfter(LONG weight, size_t controls) const
{
    std::vector<HANDLE> made = ledger.Made("CreateFontIndirectA");
    ASSERT_EQ(made.size(), 1u) << "fonts made";
    EXPECT_EQ(typeWhileUp_, (DWORD)OBJ_FONT) << "the font while the dialog was up";
    EXPECT_EQ(weightWhileUp_, weight) << "the font's weight";
    EXPECT_EQ(controlFonts_.size(), controls) << "controls looked at";
    for (const auto &control : controlFonts_)
        EXPECT_EQ(control.second, (HFONT)made[0]) << "control " << control.first << ": its font";
    EXPECT_EQ(ledger.Released(RESOURCE_GDI_OBJECT), made) << "the font is deleted once, and nothing else";
    EXPECT_EQ(GetObjectType(made[0]), 0u) << "the font after the dialog";
    // A count of 0 before means the system does not count GDI objects, so this check is skipped.
    if (gdiBefore_ != 0) {
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore_) << "GDI objects of the process";
    }
}
