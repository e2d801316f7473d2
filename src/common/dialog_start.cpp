// The dialog start-up shared by every dialog of the library.
#include "common/dialog_start.h"

DialogDefaultsState DialogDefaults;

// What a hidden entry shows for each character typed.
static const char TypedCharacterShownAs = ' ';

static BOOL CALLBACK SetChildFont(HWND child, LPARAM font)
{
    SendMessageA(child, WM_SETFONT, (WPARAM)font, FALSE);
    return TRUE;  // on to the next child
}

HFONT MakeDialogFont(HWND dialog, bool bold)
{
    HFONT templateFont = (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0);
    LOGFONTA description;
    // The description is used only when GetObjectA fills a whole LOGFONTA; otherwise NULL leaves
    // the template's font in place.
    if (!templateFont || GetObjectA(templateFont, sizeof description, &description) != sizeof description)
        return NULL;
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT font = CreateFontIndirectA(&description);
    // SetDialogFont ignores a NULL from CreateFontIndirectA, so a failed creation also leaves the
    // template's font. The caller owns the returned font and frees it with DeleteDialogFont.
    SetDialogFont(dialog, font);
    return font;
}

void SetDialogFont(HWND dialog, HFONT font)
{
    if (font)  // without redrawing: the dialog is not shown yet
        EnumChildWindows(dialog, SetChildFont, (LPARAM)font);
}

void DeleteDialogFont(HFONT *font)
{
    if (*font)
        DeleteObject(*font);
    *font = NULL;
}

bool AnswerHelpRequest(UINT message, WPARAM wParam, LPARAM lParam, const char *helpFile,
                       const DWORD *table)
{
    switch (message) {
    case WM_HELP: {
        const HELPINFO *info = (const HELPINFO *)lParam;
        // hItemHandle is the control the request came from; the table maps that control's ID to
        // its help context.
        WinHelpA((HWND)info->hItemHandle, helpFile, HELP_WM_HELP, (ULONG_PTR)table);
        return true;
    }
    case WM_CONTEXTMENU:
        WinHelpA((HWND)wParam, helpFile, HELP_CONTEXTMENU, (ULONG_PTR)table);
        return true;
    }
    return false;
}

void ShowTypedAsBlanks(HWND dialog, int id)
{
    SendDlgItemMessageA(dialog, id, EM_SETPASSWORDCHAR, (WPARAM)TypedCharacterShownAs, 0);
}

void EmptySecretEdit(HWND dialog, int id)
{
    static const char Blank[] = "";
    HWND edit = GetDlgItem(dialog, id);
    if (!edit)
        return;
    // The undo buffer is emptied after the text is set, so that Undo cannot bring the typed secret
    // back into the edit control.
    SetWindowTextA(edit, Blank);
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}
