/*
 * Shared helpers for the template tests: readers of a created dialog's children, text and
 * rectangles; a Measure that holds a control's device context with its font selected until
 * destroyed; a Dialog owning one created template; and a fixture loading the DLL once per suite,
 * which each test's SetUp requires.
 */
#include <stdio.h>
#include "qel_library.h"
#include "templates_fixture.h"

static INT_PTR CALLBACK IgnoringProc(HWND, UINT, WPARAM, LPARAM)
{
    // Returning FALSE for every message leaves all handling to the dialog manager's defaults.
    return FALSE;
}

std::string ClassOf(HWND h)
{
    char name[64] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

std::string TextOf(HWND h)
{
    char text[512] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

LONG Style(HWND h)
{
    return GetWindowLongA(h, GWL_STYLE);
}

std::vector<HWND> Children(HWND dlg)
{
    std::vector<HWND> list;
    for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        list.push_back(h);
    return list;
}

RECT RectIn(HWND dlg, HWND ctl)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(ctl, &r);
    // The RECT's two corners are mapped as two points from screen to dialog client coordinates.
    MapWindowPoints(NULL, dlg, (POINT *)&r, 2);
    return r;
}

std::string Show(const RECT &r)
{
    char s[64];
    snprintf(s, sizeof s, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return s;
}

Measure::Measure(HWND control) : control_(control), dc_(GetDC(control))
{
    // The previous font is kept so the destructor can restore it before releasing the DC.
    old_ = SelectObject(dc_, (HFONT)SendMessageA(control, WM_GETFONT, 0, 0));
}

Measure::~Measure()
{
    SelectObject(dc_, old_);
    ReleaseDC(control_, dc_);
}

SIZE Measure::Text(const char *text, UINT format, int width)
{
    RECT r = {0, 0, width, 0};
    // DT_CALCRECT only measures, returning the extent without drawing.
    DrawTextA(dc_, text, -1, &r, format | DT_CALCRECT | (width ? DT_WORDBREAK : DT_SINGLELINE));
    return {r.right - r.left, r.bottom - r.top};
}

int Measure::LineHeight()
{
    TEXTMETRICA tm;
    GetTextMetricsA(dc_, &tm);
    return tm.tmHeight;
}

Dialog::Dialog(HMODULE dll, int id)
    : hwnd(CreateDialogParamA(dll, MAKEINTRESOURCEA(id), NULL, IgnoringProc, 0))
{
}

Dialog::~Dialog()
{
    if (hwnd)
        DestroyWindow(hwnd);
}

RECT Dialog::Units(int left, int top, int right, int bottom) const
{
    RECT r = {left, top, right, bottom};
    MapDialogRect(hwnd, &r);
    return r;
}

HMODULE Templates::dll;

void Templates::SetUpTestSuite()
{
    dll = LoadLibraryA(QEL_DLL_NAME);
}

void Templates::TearDownTestSuite()
{
    if (dll)
        FreeLibrary(dll);
    dll = NULL;
}

void Templates::SetUp()
{
    ASSERT_NE(dll, nullptr) << "LoadLibraryA(qelw2x_32.dll): " << GetLastError();
}
