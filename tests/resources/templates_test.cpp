// The dialog templates of qelw2x_32.dll, loaded by name as the main program loads it (the
// static library has no resources). Each template is found and creates; it has its title,
// styles and font, exactly the expected controls in the expected order, each with its
// class, text and the style bits the dialog code relies on; and its layout is tidy at the
// dialog's own font: nothing overlaps, everything keeps the margin, every text fits.
//
// The ids are written as numbers: they are what the main program and the dialog code
// agree on, checked here independently of resource.h.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

enum Kind {
    LeftText,     // LTEXT
    Prompt,       // LTEXT that the caller may replace: room for two lines
    Placeholder,  // CTEXT "Line1\nLine2\nLine3", replaced by the dialog code
    CentredText,  // CTEXT
    RightText,    // RTEXT
    Bar,          // empty frameless static that the dialog code paints
    Entry,        // edit with a border and a tab stop
    ErrorLine,    // read-only edit
    DefButton,
    Button,
};

struct Control {
    int id;
    Kind kind;
    const char *text;
    int shownId = 0;  // the control's id in the shown template of a pair, when it differs
};

struct Template {
    int id;
    std::string name;
    const char *title;
    bool contextHelp;  // WS_EX_CONTEXTHELP
    bool password;     // ES_PASSWORD on the entries
    std::vector<Control> controls;  // in template order
};

const char PwdTitle[] = "Enter Pass Phrase";
const char ThreeLines[] = "Line1\nLine2\nLine3";
const char ErrorText[] = "Invalid Passphrase. Please check Caps Lock and try again.";

const Control Pass = {200, Entry, ""};
const Control Pass2 = {204, Entry, ""};
const Control Error = {1107, ErrorLine, ""};
const Control Ok = {1, DefButton, "OK"};
const Control Cancel = {2, Button, "Cancel"};
Control Lines(int id) { return {id, Placeholder, ThreeLines}; }

// The pass-phrase templates come in pairs: the first hides what is typed, the second shows it.
struct Pair {
    int hidden, shown;
    const char *name;
    bool plainWhenHidden;  // the entries are plain in both
    bool helpWhenHidden;   // the hidden template has the context-help button too
    std::vector<Control> controls;
};

const Pair Pairs[] = {
    {208, 212, "access", false, true, {
        {201, LeftText, "Enter pass phrase for access to private key for User ID:"},
        Lines(202), Pass, Error, Ok, Cancel}},
    {214, 215, "sign_file", false, true, {
        {201, LeftText, "Digitally sign file:"},
        Lines(205),
        {226, LeftText, "Using private key for User ID:", 1108},
        Lines(202),
        {203, LeftText, "Enter the pass phrase protecting this private key."},
        Pass, Error, Ok, Cancel}},
    {216, 217, "sign_key", false, true, {
        {1108, LeftText, "Digitally sign the PUBLIC key for User ID:"},
        Lines(206),
        {1109, LeftText, "Sign it using the PRIVATE key for User ID:"},
        Lines(202),
        {203, LeftText, "Enter the pass phrase protecting this PRIVATE key."},
        Pass, Error, Ok, Cancel}},
    {218, 219, "decrypt", true, true, {
        {1108, LeftText, "Decrypt file:"},
        Lines(205),
        {1110, LeftText, "Using private key for User ID:"},
        Lines(202),
        {1109, LeftText, "Enter the pass phrase protecting this private key."},
        Pass, Error, Ok, Cancel}},
    {220, 221, "idea_decrypt", false, true, {
        {1109, LeftText, "File named:"},
        Lines(205),
        {1108, LeftText, "has been Conventionally (IDEA) encrypted."},
        {1110, LeftText, "Enter Pass Phrase to be used as IDEA key to decrypt this file:"},
        Pass, Error, Ok, Cancel}},
    {224, 225, "custom", false, true, {
        {201, Prompt, "Prompt1"},
        Lines(202),
        {203, Prompt, "Prompt2"},
        Pass, Error, Ok, Cancel}},
    {209, 213, "keygen", false, true, {
        {1108, LeftText, "Specify the pass phrase that will be used to protect the private key for User ID:"},
        Lines(202),
        {1109, LeftText, "The pass phrase can be any sentence or phrase and may have many words, "
                         "spaces, punctuation, or any other printable characters."},
        {210, LeftText, "Enter your pass phrase here:"},
        Pass,
        {211, LeftText, "Enter your pass phrase again here to ensure you entered it correctly:"},
        Pass2, Ok, Cancel}},
    {222, 223, "idea_encrypt", false, false, {
        {1108, LeftText, "File named:"},
        Lines(205),
        {1109, LeftText, "Will be Conventionally (IDEA) encrypted."},
        {210, LeftText, "Enter pass phrase to be used as IDEA key to encrypt this file:"},
        Pass,
        {211, LeftText, "Enter the pass phrase again here to ensure you entered it correctly:"},
        Pass2, Ok, Cancel}},
};

const Template RandomBits = {300, "random_bits", "Random Bits Needed", true, false, {
    {301, RightText, "Text"},
    {1108, LeftText, "random bits are needed."},
    {500, Bar, ""},
    {1111, LeftText, "0%"},
    {1112, RightText, "100%"},
    {1109, CentredText, "These random bits will be derived from your keystrokes and mouse movements.  "},
    {1110, CentredText, "Enter random text on your keyboard and/or move the mouse around within this dialog box."},
    {302, Entry, ""},
    Cancel}};

std::vector<Template> AllTemplates()
{
    std::vector<Template> all;
    for (const Pair &p : Pairs) {
        for (bool shown : {false, true}) {
            Template t{shown ? p.shown : p.hidden, std::string(p.name) + (shown ? " (shown)" : " (hidden)"),
                       PwdTitle, shown || p.helpWhenHidden, !shown && !p.plainWhenHidden, {}};
            for (Control c : p.controls) {
                if (shown && c.shownId)
                    c.id = c.shownId;
                t.controls.push_back(c);
            }
            all.push_back(t);
        }
    }
    all.push_back(RandomBits);
    return all;
}

std::string Label(const Template &t) { return "template " + std::to_string(t.id) + " " + t.name; }

INT_PTR CALLBACK IgnoringProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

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

LONG Style(HWND h) { return GetWindowLongA(h, GWL_STYLE); }

std::vector<HWND> Children(HWND dlg)
{
    std::vector<HWND> list;
    for (HWND h = GetWindow(dlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        list.push_back(h);
    return list;
}

// A control's window rectangle in its dialog's client coordinates.
RECT RectIn(HWND dlg, HWND ctl)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(ctl, &r);
    MapWindowPoints(NULL, dlg, (POINT *)&r, 2);
    return r;
}

std::string Show(const RECT &r)
{
    char s[64];
    snprintf(s, sizeof s, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return s;
}

// Measures text as a control draws it, in the control's font. A width of 0 measures one
// line; otherwise the text is wrapped at that width.
struct Measure {
    HWND ctl;
    HDC dc;
    HGDIOBJ old;
    explicit Measure(HWND c) : ctl(c), dc(GetDC(c))
    {
        old = SelectObject(dc, (HFONT)SendMessageA(c, WM_GETFONT, 0, 0));
    }
    ~Measure()
    {
        SelectObject(dc, old);
        ReleaseDC(ctl, dc);
    }
    SIZE Text(const char *text, UINT format, int width)
    {
        RECT r = {0, 0, width, 0};
        DrawTextA(dc, text, -1, &r, format | DT_CALCRECT | (width ? DT_WORDBREAK : DT_SINGLELINE));
        return {r.right - r.left, r.bottom - r.top};
    }
    int LineHeight()
    {
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        return tm.tmHeight;
    }
};

// One template created hidden with a procedure that does nothing, as the dialog code would
// create it before filling it in.
struct Dialog {
    HWND hwnd;
    Dialog(HMODULE dll, int id)
        : hwnd(CreateDialogParamA(dll, MAKEINTRESOURCEA(id), NULL, IgnoringProc, 0)) {}
    ~Dialog() { if (hwnd) DestroyWindow(hwnd); }
    HWND Item(int id) const { return GetDlgItem(hwnd, id); }
    // Dialog units to pixels, as the dialog manager converts the template's coordinates.
    RECT Units(int left, int top, int right, int bottom) const
    {
        RECT r = {left, top, right, bottom};
        MapDialogRect(hwnd, &r);
        return r;
    }
};

class Templates : public ::testing::Test {
protected:
    static HMODULE dll;
    static void SetUpTestSuite() { dll = LoadLibraryA("qelw2x_32.dll"); }
    static void TearDownTestSuite()
    {
        if (dll)
            FreeLibrary(dll);
        dll = NULL;
    }
    void SetUp() override { ASSERT_NE(dll, nullptr) << "LoadLibraryA(qelw2x_32.dll): " << GetLastError(); }
};
HMODULE Templates::dll;

TEST_F(Templates, EveryTemplateIsInTheDllAndCreates)
{
    for (const Template &t : AllTemplates()) {
        SCOPED_TRACE(Label(t));
        EXPECT_NE(FindResourceA(dll, MAKEINTRESOURCEA(t.id), (LPCSTR)RT_DIALOG), nullptr);
        Dialog d(dll, t.id);
        EXPECT_NE(d.hwnd, nullptr) << "error " << GetLastError();
    }
}

TEST_F(Templates, TitleStylesAndFont)
{
    HDC screen = GetDC(NULL);
    const LONG height8pt = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(NULL, screen);
    const LONG frame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    for (const Template &t : AllTemplates()) {
        SCOPED_TRACE(Label(t));
        Dialog d(dll, t.id);
        ASSERT_NE(d.hwnd, nullptr);
        EXPECT_EQ(TextOf(d.hwnd), t.title);
        EXPECT_EQ(Style(d.hwnd) & frame, frame);
        EXPECT_EQ(Style(d.hwnd) & (WS_CHILD | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
        EXPECT_EQ((GetWindowLongA(d.hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0, t.contextHelp)
            << "context-help button";

        // The font the template asks for; what the system draws it with is logged below.
        HFONT font = (HFONT)SendMessageA(d.hwnd, WM_GETFONT, 0, 0);
        ASSERT_NE(font, nullptr);
        LOGFONTA lf;
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), (int)sizeof lf);
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
        EXPECT_EQ(lf.lfHeight, height8pt) << "8 points";
        for (HWND child : Children(d.hwnd))
            EXPECT_EQ((HFONT)SendMessageA(child, WM_GETFONT, 0, 0), font)
                << "control " << GetDlgCtrlID(child) << " has the dialog's font";
    }
}

// Which face the system really draws "MS Sans Serif" 8 with may differ from system to system
// (Wine substitutes its own): recorded for the log, and the layout checks below measure
// with whatever it is.
TEST_F(Templates, FontAsDrawnIsLogged)
{
    Dialog d(dll, 208);
    ASSERT_NE(d.hwnd, nullptr);
    Measure m(d.hwnd);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(m.dc, sizeof face, face);
    TEXTMETRICA tm;
    GetTextMetricsA(m.dc, &tm);
    RECT base = d.Units(0, 0, 4, 8);
    printf("dialog font drawn as \"%s\", height %ld, average width %ld; 4 x 8 dialog units = %ld x %ld pixels\n",
           face, tm.tmHeight, tm.tmAveCharWidth, base.right, base.bottom);
    RecordProperty("drawn_face", face);
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_EQ(base.bottom, tm.tmHeight) << "a line of text is 8 dialog units high";
}

TEST_F(Templates, ControlsClassesTextsAndStyles)
{
    for (const Template &t : AllTemplates()) {
        SCOPED_TRACE(Label(t));
        Dialog d(dll, t.id);
        ASSERT_NE(d.hwnd, nullptr);

        // Exactly the expected controls, in template order (which is the tab order).
        std::string expected, actual;
        for (const Control &c : t.controls)
            expected += std::to_string(c.id) + " ";
        for (HWND child : Children(d.hwnd))
            actual += std::to_string(GetDlgCtrlID(child)) + " ";
        EXPECT_EQ(actual, expected) << "controls in template order";

        int firstTabStop = 0;
        for (const Control &c : t.controls) {
            SCOPED_TRACE("control " + std::to_string(c.id));
            HWND h = d.Item(c.id);
            if (!h) {
                ADD_FAILURE() << "missing";
                continue;
            }
            LONG style = Style(h), exStyle = GetWindowLongA(h, GWL_EXSTYLE);
            EXPECT_EQ(style & (WS_VISIBLE | WS_DISABLED), WS_VISIBLE);
            EXPECT_EQ(TextOf(h), c.text);
            bool tabStop = c.kind == Entry || c.kind == DefButton || c.kind == Button;
            EXPECT_EQ((style & WS_TABSTOP) != 0, tabStop) << "tab stop";
            if (tabStop && !firstTabStop)
                firstTabStop = c.id;

            switch (c.kind) {
            case LeftText:
            case Prompt:
            case Placeholder:
            case CentredText:
            case RightText:
            case Bar: {
                EXPECT_STRCASEEQ(ClassOf(h).c_str(), "Static");
                LONG type = c.kind == Placeholder || c.kind == CentredText ? SS_CENTER
                          : c.kind == RightText                           ? SS_RIGHT
                                                                          : SS_LEFT;
                EXPECT_EQ(style & SS_TYPEMASK, type) << "alignment";
                if (c.kind == Bar) {
                    EXPECT_EQ(style & WS_BORDER, 0) << "the bar has no frame";
                    EXPECT_EQ(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME), 0)
                        << "the bar has no frame";
                }
                break;
            }
            case Entry:
            case ErrorLine: {
                EXPECT_STRCASEEQ(ClassOf(h).c_str(), "Edit");
                bool password = c.kind == Entry && t.password;
                EXPECT_EQ((style & ES_PASSWORD) != 0, password) << "ES_PASSWORD";
                EXPECT_EQ(SendMessageA(h, EM_GETPASSWORDCHAR, 0, 0) != 0, password) << "password character";
                EXPECT_EQ((style & ES_READONLY) != 0, c.kind == ErrorLine) << "ES_READONLY";
                EXPECT_EQ(style & ES_MULTILINE, 0);
                EXPECT_NE(style & ES_AUTOHSCROLL, 0);
                // The edit control turns a WS_BORDER from the template into a sunken edge.
                if (c.kind == Entry) {
                    EXPECT_TRUE((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE)) << "framed";
                }
                break;
            }
            case DefButton:
            case Button:
                EXPECT_STRCASEEQ(ClassOf(h).c_str(), "Button");
                EXPECT_EQ(style & BS_TYPEMASK, c.kind == DefButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
                break;
            }
        }
        // The first tab stop is what the dialog manager gives the focus.
        EXPECT_EQ(firstTabStop, t.id == 300 ? 302 : 200);
        EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(d.hwnd, NULL, FALSE)), firstTabStop) << "first tab stop";
    }
}

TEST_F(Templates, LayoutIsTidy)
{
    for (const Template &t : AllTemplates()) {
        SCOPED_TRACE(Label(t));
        Dialog d(dll, t.id);
        ASSERT_NE(d.hwnd, nullptr);
        RECT client;
        GetClientRect(d.hwnd, &client);
        // A control's position and size are rounded to pixels separately: its far edge may
        // come out a pixel past the margin.
        RECT margin = d.Units(7, 7, 7, 7);
        RECT inner = {client.left + margin.left, client.top + margin.top,
                      client.right - margin.right + 1, client.bottom - margin.bottom + 1};

        std::vector<RECT> rects;
        for (const Control &c : t.controls) {
            HWND h = d.Item(c.id);
            ASSERT_NE(h, nullptr) << "control " << c.id << " is missing";
            rects.push_back(RectIn(d.hwnd, h));
        }
        for (size_t i = 0; i < rects.size(); i++) {
            const RECT &r = rects[i];
            std::string name = "control " + std::to_string(t.controls[i].id) + " at " + Show(r);
            EXPECT_TRUE(r.left >= inner.left && r.top >= inner.top && r.right <= inner.right &&
                        r.bottom <= inner.bottom)
                << name << " leaves the 7-unit margin " << Show(inner);
            for (size_t j = 0; j < i; j++) {
                RECT both;
                EXPECT_FALSE(IntersectRect(&both, &r, &rects[j]))
                    << name << " overlaps control " << t.controls[j].id << " at " << Show(rects[j]);
            }
            // Reading order: each control is below the previous one or right of it on its row.
            if (i > 0) {
                const RECT &p = rects[i - 1];
                EXPECT_TRUE(r.top > p.top || (r.top == p.top && r.left >= p.right))
                    << name << " comes before control " << t.controls[i - 1].id << " at " << Show(p)
                    << " in reading order";
            }
        }

        for (const Control &c : t.controls) {
            SCOPED_TRACE("control " + std::to_string(c.id));
            HWND h = d.Item(c.id);
            RECT area;
            GetClientRect(h, &area);
            Measure m(h);
            int lineHeight = m.LineHeight();
            switch (c.kind) {
            case LeftText:
            case Prompt:
            case Placeholder:
            case CentredText:
            case RightText: {
                UINT align = c.kind == Placeholder || c.kind == CentredText ? DT_CENTER
                           : c.kind == RightText                           ? DT_RIGHT
                                                                           : DT_LEFT;
                SIZE need = m.Text(c.text, align | DT_EXPANDTABS, area.right);
                EXPECT_LE(need.cy, area.bottom) << "\"" << c.text << "\" wraps to more lines than fit";
                EXPECT_LE(need.cx, area.right) << "\"" << c.text << "\" is wider than its control";
                int lines = c.kind == Placeholder ? 3 : c.kind == Prompt ? 2 : 1;
                EXPECT_GE(area.bottom, lines * lineHeight) << "room for " << lines << " lines";
                break;
            }
            case Bar:
                EXPECT_GE(area.bottom, d.Units(0, 0, 0, 8).bottom) << "a bar that can be seen";
                break;
            case Entry:
            case ErrorLine: {
                RECT format;
                SendMessageA(h, EM_GETRECT, 0, (LPARAM)&format);
                EXPECT_GE(format.bottom - format.top, lineHeight) << "a line fits";
                if (c.kind == ErrorLine) {
                    // The longest text the dialog code puts there is seen whole, on one line.
                    SetWindowTextA(h, ErrorText);
                    EXPECT_EQ(TextOf(h), ErrorText);
                    EXPECT_LE(m.Text(ErrorText, DT_LEFT | DT_NOPREFIX, 0).cx, format.right - format.left)
                        << "the error text is wider than the error line";
                }
                break;
            }
            case DefButton:
            case Button: {
                SIZE need = m.Text(c.text, DT_CENTER, 0);
                EXPECT_LT(need.cx, area.right) << "button text";
                EXPECT_LT(need.cy, area.bottom) << "button text";
                break;
            }
            }
        }
    }
}

// The random-bits dialog reads "<count> random bits are needed." on one line, with the bar
// below across the dialog and its two end labels under its two ends.
TEST_F(Templates, RandomBitsArrangement)
{
    Dialog d(dll, 300);
    ASSERT_NE(d.hwnd, nullptr);
    RECT count = RectIn(d.hwnd, d.Item(301)), needed = RectIn(d.hwnd, d.Item(1108));
    RECT bar = RectIn(d.hwnd, d.Item(500)), left = RectIn(d.hwnd, d.Item(1111)), right = RectIn(d.hwnd, d.Item(1112));
    RECT client;
    GetClientRect(d.hwnd, &client);
    RECT margin = d.Units(7, 7, 7, 7);

    EXPECT_EQ(count.top, needed.top) << "count and its text on one line";
    EXPECT_LE(count.right, needed.left);
    EXPECT_LE(needed.left - count.right, d.Units(0, 0, 4, 0).right) << "about a blank between them";

    EXPECT_EQ(bar.left, margin.left) << "the bar spans the dialog";
    EXPECT_NEAR(bar.right, client.right - margin.right, 1) << "the bar spans the dialog";
    EXPECT_GE(left.top, bar.bottom) << "0% under the bar";
    EXPECT_GE(right.top, bar.bottom) << "100% under the bar";
    EXPECT_EQ(left.left, bar.left) << "0% at the bar's left end";
    EXPECT_NEAR(right.right, bar.right, 1) << "100% at the bar's right end";
}

}  // namespace
