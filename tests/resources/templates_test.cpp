// The list of templates in qelw2x_32.dll: each one is found and creates, and has its title,
// frame styles and font.
#include <cstdio>
#include "templates_fixture.h"

// The font every template names.
const char FontFace[] = "MS Sans Serif";
const int FontPoints = 8;
const int PointsPerInch = 72;

TEST_F(Templates, EveryTemplateIsInTheDllAndCreates)
{
    for (const Template &t : ExpectedTemplates()) {
        SCOPED_TRACE(Label(t));
        EXPECT_NE(FindResourceA(dll, MAKEINTRESOURCEA(t.id), (LPCSTR)RT_DIALOG), nullptr);
        Dialog d(dll, t.id);
        EXPECT_NE(d.hwnd, nullptr) << "error " << GetLastError();
    }
}

TEST_F(Templates, TitleStylesAndFont)
{
    HDC screen = GetDC(NULL);
    const LONG fontHeight = -MulDiv(FontPoints, GetDeviceCaps(screen, LOGPIXELSY), PointsPerInch);
    ReleaseDC(NULL, screen);
    const LONG frame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    for (const Template &t : ExpectedTemplates()) {
        SCOPED_TRACE(Label(t));
        Dialog d(dll, t.id);
        ASSERT_NE(d.hwnd, nullptr);
        EXPECT_EQ(TextOf(d.hwnd), t.title);
        EXPECT_EQ(Style(d.hwnd) & frame, frame);
        EXPECT_EQ(Style(d.hwnd) & (WS_CHILD | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
        EXPECT_EQ(Style(d.hwnd) & WS_VISIBLE, 0) << "made hidden: the dialog code shows it";
        EXPECT_EQ((GetWindowLongA(d.hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0, t.contextHelp)
            << "context-help button";

        // The font the template asks for; what the system draws it with is logged below.
        HFONT font = (HFONT)SendMessageA(d.hwnd, WM_GETFONT, 0, 0);
        ASSERT_NE(font, nullptr);
        LOGFONTA lf;
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), (int)sizeof lf);
        EXPECT_STREQ(lf.lfFaceName, FontFace);
        EXPECT_EQ(lf.lfHeight, fontHeight) << FontPoints << " points";
        for (HWND child : Children(d.hwnd))
            EXPECT_EQ((HFONT)SendMessageA(child, WM_GETFONT, 0, 0), font)
                << "control " << GetDlgCtrlID(child) << " has the dialog's font";
    }
}

// Which face the system really draws the templates' font with may differ from system to
// system (Wine substitutes its own): recorded for the log, and the layout checks
// (layout_test.cpp) measure with whatever it is.
TEST_F(Templates, FontAsDrawnIsLogged)
{
    Dialog d(dll, 208);
    ASSERT_NE(d.hwnd, nullptr);
    Measure m(d.hwnd);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(m.dc(), sizeof face, face);
    TEXTMETRICA tm;
    GetTextMetricsA(m.dc(), &tm);
    RECT base = d.Units(0, 0, CharWidthUnits, LineUnits);
    printf("dialog font drawn as \"%s\", height %ld, average width %ld; %d x %d dialog units = %ld x %ld pixels\n",
           face, tm.tmHeight, tm.tmAveCharWidth, CharWidthUnits, LineUnits, base.right, base.bottom);
    RecordProperty("drawn_face", face);
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_EQ(base.bottom, tm.tmHeight) << "a line of text is " << LineUnits << " dialog units high";
}
