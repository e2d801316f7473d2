// What the template tests share: the templates of qelw2x_32.dll as they are expected
// (ExpectedTemplates, in expected_templates.cpp), the DLL loaded by name as the main program
// loads it (the static library has no resources), one template created at a time, and
// small readers of its windows.
//
// The ids are written as numbers: they are what the main program and the dialog code agree
// on, checked here independently of resource.h.
#ifndef QEL_TEST_TEMPLATES_FIXTURE_H
#define QEL_TEST_TEMPLATES_FIXTURE_H

#include <windows.h>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// The layout of the templates, in dialog units at their font.
const int MarginUnits = 7;      // all round the dialog
const int CharWidthUnits = 4;   // the average character
const int LineUnits = 8;        // one line of text
const int PlaceholderLines = 3;
const int PromptLines = 2;      // a prompt the caller may replace

// The longest text the dialog code puts in an error line.
extern const char ErrorText[];

enum Kind {
    LeftText,     // LTEXT
    Prompt,       // LTEXT that the caller may replace: room for PromptLines lines
    Placeholder,  // CTEXT "Line1\nLine2\nLine3", replaced by the dialog code
    CentredText,  // CTEXT
    RightText,    // RTEXT
    Bar,          // empty frameless static that the dialog code paints
    Entry,        // edit with a border and a tab stop
    ErrorLine,    // read-only edit
    DefButton,
    Button,
    HiddenButton, // a button the dialog code shows when it wants it: hidden and disabled
    KeyList,      // a key list: tab stops, notification, both scroll bars
    Header,       // a one-line list over a key list that names its columns
};

struct Control {
    int id;
    Kind kind;
    const char *text;
    int shownId = 0;  // the control's id in the shown template of a pair, when it differs
    // Controls with the same non-zero place are alternatives that the dialog code shows one
    // at a time (or moves elsewhere): they may overlap, and only the first of them counts
    // for the reading order.
    int place = 0;
    // A template laid out in columns is read down each column, the columns left to right.
    int column = 0;
};

struct Template {
    int id;
    std::string name;
    const char *title;
    bool contextHelp;  // WS_EX_CONTEXTHELP
    bool password;     // ES_PASSWORD on the entries
    std::vector<Control> controls;  // in template order
    int firstTabStop;  // the control the dialog manager gives the focus
    // Key lists: LBS_EXTENDEDSEL (several keys) and LBS_NOINTEGRALHEIGHT.
    bool extendedSelection = false;
    bool integralHeight = true;
};

// The key selection templates: ids, size in dialog units.
const int KeySelIds[] = {501, 502};
const int KeySelWidthUnits = 300;
const int ShortListWidthUnits = 202;
// The IDEA button's row: the dialog code takes these pixels off the bottom without it.
const int IdeaRowPixels = 22;

// The group definition templates: ids (details, short form), size in dialog units.
const int GroupIds[] = {1010, 1020};
const SIZE GroupSizeUnits[] = {{372, 257}, {273, 263}};
const int GroupListWidthUnits[] = {300, 200};

// Every template of the DLL: the pass-phrase pairs (hidden, then shown), random bits, key
// selection, then group definition.
std::vector<Template> ExpectedTemplates();

// "template ID NAME", for a failure message.
std::string Label(const Template &t);

std::string ClassOf(HWND h);
std::string TextOf(HWND h);
LONG Style(HWND h);
std::vector<HWND> Children(HWND dlg);  // in template order
// A control's window rectangle in its dialog's client coordinates.
RECT RectIn(HWND dlg, HWND ctl);
std::string Show(const RECT &r);

// Measures text as a control draws it, in the control's font. A width of 0 measures one
// line; otherwise the text is wrapped at that width.
class Measure {
public:
    explicit Measure(HWND control);
    ~Measure();
    Measure(const Measure &) = delete;
    Measure &operator=(const Measure &) = delete;
    SIZE Text(const char *text, UINT format, int width);
    int LineHeight();
    HDC dc() const { return dc_; }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_;
};

// One template created hidden with a procedure that does nothing, as the dialog code would
// create it before filling it in.
class Dialog {
public:
    Dialog(HMODULE dll, int id);
    ~Dialog();
    Dialog(const Dialog &) = delete;
    Dialog &operator=(const Dialog &) = delete;
    HWND hwnd;
    HWND Item(int id) const { return GetDlgItem(hwnd, id); }
    // Dialog units to pixels, as the dialog manager converts the template's coordinates.
    RECT Units(int left, int top, int right, int bottom) const;
};

// The DLL, loaded once for all the tests of a program.
class Templates : public ::testing::Test {
protected:
    static HMODULE dll;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};

#endif
