// The layout of each template at the dialog's own font: nothing overlaps, everything keeps
// the margin and the reading order, every text fits; and the random-bits dialog's count,
// bar and bar ends are where the reader looks for them.
#include <algorithm>
#include "templates_fixture.h"

// A control's position and size are rounded to pixels separately: its far edge may come out
// this many pixels past where its dialog units put it.
const LONG RoundingPixels = 1;
// A key list shows at least this many lines.
const int FewestKeyLines = 10;

TEST_F(Templates, LayoutIsTidy)
{
    for (const Template &t : ExpectedTemplates()) {
        SCOPED_TRACE(Label(t));
        Dialog d(dll, t.id);
        ASSERT_NE(d.hwnd, nullptr);
        RECT client;
        GetClientRect(d.hwnd, &client);
        RECT margin = d.Units(MarginUnits, MarginUnits, MarginUnits, MarginUnits);
        RECT inner = {client.left + margin.left, client.top + margin.top,
                      client.right - margin.right + RoundingPixels, client.bottom - margin.bottom + RoundingPixels};

        std::vector<RECT> rects;
        for (const Control &c : t.controls) {
            HWND h = d.Item(c.id);
            ASSERT_NE(h, nullptr) << "control " << c.id << " is missing";
            rects.push_back(RectIn(d.hwnd, h));
        }
        size_t previous = 0;  // the control before in reading order
        for (size_t i = 0; i < rects.size(); i++) {
            const RECT &r = rects[i];
            const Control &c = t.controls[i];
            std::string name = "control " + std::to_string(c.id) + " at " + Show(r);
            // the key lists and their headers fill the client's top-left corner, edge to edge
            if (c.kind != KeyList && c.kind != Header) {
                EXPECT_TRUE(r.left >= inner.left && r.top >= inner.top && r.right <= inner.right &&
                            r.bottom <= inner.bottom)
                    << name << " leaves the " << MarginUnits << "-unit margin " << Show(inner);
            }
            bool alternative = false;  // another control of its place came before
            for (size_t j = 0; j < i; j++) {
                if (c.place && t.controls[j].place == c.place) {
                    alternative = true;
                    continue;
                }
                RECT both;
                EXPECT_FALSE(IntersectRect(&both, &r, &rects[j]))
                    << name << " overlaps control " << t.controls[j].id << " at " << Show(rects[j]);
            }
            // Reading order: each control is below the previous one or right of it on its row.
            if (alternative)
                continue;
            if (i > 0 && c.column != t.controls[previous].column) {
                // a new column: right of every column before it
                LONG columnsRight = 0;
                for (size_t j = 0; j < i; j++)
                    columnsRight = std::max(columnsRight, rects[j].right);
                EXPECT_GE(r.left, columnsRight) << name << " begins a column left of the columns before it";
            } else if (i > 0) {
                const RECT &p = rects[previous];
                EXPECT_TRUE(r.top > p.top || (r.top == p.top && r.left >= p.right))
                    << name << " comes before control " << t.controls[previous].id << " at " << Show(p)
                    << " in reading order";
            }
            previous = i;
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
                int lines = c.kind == Placeholder ? PlaceholderLines : c.kind == Prompt ? PromptLines : 1;
                EXPECT_GE(area.bottom, lines * lineHeight) << "room for " << lines << " lines";
                break;
            }
            case Bar:
                EXPECT_GE(area.bottom, d.Units(0, 0, 0, LineUnits).bottom) << "a bar that can be seen";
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
            case Button:
            case HiddenButton: {
                SIZE need = m.Text(c.text, DT_CENTER, 0);
                EXPECT_LT(need.cx, area.right) << "button text";
                EXPECT_LT(need.cy, area.bottom) << "button text";
                break;
            }
            case KeyList:
            case Header: {
                LRESULT itemHeight = SendMessageA(h, LB_GETITEMHEIGHT, 0, 0);
                EXPECT_GE(itemHeight, lineHeight) << "a line of the list";
                int lines = c.kind == Header ? 1 : FewestKeyLines;
                EXPECT_GE(area.bottom, lines * itemHeight) << "room for " << lines << " lines";
                break;
            }
            }
        }
    }
}

// The lines a control draws of its text: split at the line breaks, each '&' that marks an
// access key dropped ("&&" draws one '&').
static std::vector<std::string> DrawnLines(const std::string &text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n')
            lines.emplace_back();
        else if (text[i] == '&' && i + 1 < text.size())
            lines.back() += text[++i];
        else if (text[i] != '\r')
            lines.back() += text[i];
    }
    return lines;
}

static bool IsStatic(Kind kind)
{
    return kind == LeftText || kind == Prompt || kind == Placeholder || kind == CentredText || kind == RightText;
}

static bool IsButton(Kind kind)
{
    return kind == DefButton || kind == Button || kind == HiddenButton;
}

static LONG Width(HDC dc, const std::string &text)
{
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
    return size.cx;
}

// The lines a static control breaks a line of its text into at this width, word by word as
// it wraps; 0 when a word alone is wider (the control would cut it).
static int WrappedLines(HDC dc, const std::string &line, LONG width)
{
    int lines = 1;
    std::string current, word;
    for (size_t i = 0; i <= line.size(); i++) {
        if (i < line.size() && line[i] != ' ') {
            word += line[i];
            continue;
        }
        if (word.empty())
            continue;
        if (Width(dc, word) > width)
            return 0;
        std::string longer = current.empty() ? word : current + " " + word;
        if (Width(dc, longer) <= width) {
            current = longer;
        } else {
            lines++;
            current = word;
        }
        word.clear();
    }
    return lines;
}

// Every static and button text, measured with GetTextExtentPoint32 in the dialog's own font,
// stays inside its control's client area: a static's words wrapped at its width take no more
// lines than its height holds (and no word is wider than it); a button's one line is no wider
// than the button less its edges either side, which the text must not touch.
TEST_F(Templates, TextsFitAtTheDialogFont)
{
    for (const Template &t : ExpectedTemplates()) {
        SCOPED_TRACE(Label(t));
        Dialog d(dll, t.id);
        ASSERT_NE(d.hwnd, nullptr);
        HFONT font = (HFONT)SendMessageA(d.hwnd, WM_GETFONT, 0, 0);
        ASSERT_NE(font, nullptr) << "the dialog has no font";
        HDC dc = GetDC(d.hwnd);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA metrics;
        GetTextMetricsA(dc, &metrics);
        for (const Control &c : t.controls) {
            if (!IsStatic(c.kind) && !IsButton(c.kind))
                continue;
            HWND h = d.Item(c.id);
            ASSERT_NE(h, nullptr) << "control " << c.id << " is missing";
            RECT area;
            GetClientRect(h, &area);
            std::string name = "control " + std::to_string(c.id);
            if (IsButton(c.kind)) {
                LONG room = area.right - 2 * GetSystemMetrics(SM_CXEDGE);
                for (const std::string &line : DrawnLines(TextOf(h)))
                    EXPECT_LE(Width(dc, line), room) << name << " \"" << line << "\": pixels at the dialog's font, "
                                                     << room << " between the button's edges";
                continue;
            }
            int room = area.bottom / metrics.tmHeight;  // whole lines
            int lines = 0;
            for (const std::string &line : DrawnLines(TextOf(h))) {
                int wrapped = WrappedLines(dc, line, area.right);
                EXPECT_GT(wrapped, 0) << name << ": a word of \"" << line << "\" is wider than " << area.right
                                      << " pixels at the dialog's font";
                lines += wrapped;
            }
            EXPECT_LE(lines, room) << name << " \"" << TextOf(h) << "\" takes " << lines << " lines at "
                                   << area.right << " pixels; its " << area.bottom << " pixels hold " << room;
        }
        SelectObject(dc, old);
        ReleaseDC(d.hwnd, dc);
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
    RECT margin = d.Units(MarginUnits, MarginUnits, MarginUnits, MarginUnits);

    EXPECT_EQ(count.top, needed.top) << "count and its text on one line";
    EXPECT_LE(count.right, needed.left);
    EXPECT_LE(needed.left - count.right, d.Units(0, 0, CharWidthUnits, 0).right) << "about a blank between them";

    EXPECT_EQ(bar.left, margin.left) << "the bar spans the dialog";
    EXPECT_NEAR(bar.right, client.right - margin.right, RoundingPixels) << "the bar spans the dialog";
    EXPECT_GE(left.top, bar.bottom) << "0% under the bar";
    EXPECT_GE(right.top, bar.bottom) << "100% under the bar";
    EXPECT_EQ(left.left, bar.left) << "0% at the bar's left end";
    EXPECT_NEAR(right.right, bar.right, RoundingPixels) << "100% at the bar's right end";
}

// The width a text takes in a bold copy of a control's font.
static LONG BoldWidth(HWND control, const char *text)
{
    LOGFONTA description;
    HFONT font = (HFONT)SendMessageA(control, WM_GETFONT, 0, 0);
    if (!font || GetObjectA(font, sizeof description, &description) != sizeof description)
        return -1;
    description.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&description);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, bold);
    RECT r = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    DeleteObject(bold);
    return r.right;
}

// The key selection templates as the dialog code lays them out. The details pair fills the
// client's top-left corner, the list as wide as the client; the short pair lies under it,
// 202 units wide. In the short layout the dialog loses twice half the difference of the two
// lists' client widths and the other controls move left by half of it: they keep the margin
// there too. Without the IDEA button the dialog loses its last 22 pixels, where nothing else
// may be. The dialog may show its text bold: the texts fit then too.
TEST_F(Templates, KeySelectionArrangement)
{
    const Template *templates[2] = {NULL, NULL};
    std::vector<Template> all = ExpectedTemplates();
    for (const Template &t : all)
        for (int k = 0; k < 2; k++)
            if (t.id == KeySelIds[k])
                templates[k] = &t;
    for (const Template *t : templates) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(Label(*t));
        Dialog d(dll, t->id);
        ASSERT_NE(d.hwnd, nullptr);
        RECT client;
        GetClientRect(d.hwnd, &client);
        RECT margin = d.Units(MarginUnits, MarginUnits, MarginUnits, MarginUnits);
        EXPECT_EQ(client.right, d.Units(0, 0, KeySelWidthUnits, 0).right) << "as wide as the details list";

        const int pairs[2][2] = {{1105, 101}, {1106, 103}};
        const LONG widths[2] = {client.right, d.Units(0, 0, ShortListWidthUnits, 0).right};
        RECT lists[2];
        for (int k = 0; k < 2; k++) {
            RECT header = RectIn(d.hwnd, d.Item(pairs[k][0]));
            lists[k] = RectIn(d.hwnd, d.Item(pairs[k][1]));
            SCOPED_TRACE("header " + Show(header) + ", list " + Show(lists[k]));
            EXPECT_TRUE(header.left == 0 && header.top == 0 && header.right == widths[k]);
            EXPECT_TRUE(lists[k].left == 0 && lists[k].top == header.bottom && lists[k].right == widths[k]);
        }
        EXPECT_EQ(lists[0].bottom, lists[1].bottom) << "the two lists are as high";

        RECT detailsArea, shortArea;
        GetClientRect(d.Item(101), &detailsArea);
        GetClientRect(d.Item(103), &shortArea);
        const LONG half = (detailsArea.right - shortArea.right) / 2;
        const LONG narrowRight = client.right - 2 * half;
        RECT idea = RectIn(d.hwnd, d.Item(506));
        for (const Control &c : t->controls) {
            if (c.kind == KeyList || c.kind == Header)
                continue;
            HWND h = d.Item(c.id);
            RECT r = RectIn(d.hwnd, h);
            SCOPED_TRACE("control " + std::to_string(c.id) + " at " + Show(r));
            EXPECT_GE(r.left - half, margin.left) << "the short layout's left margin";
            EXPECT_LE(r.right - half, narrowRight - margin.right + RoundingPixels) << "the short layout's right margin";
            if (c.id != 506) {
                EXPECT_LE(r.bottom, idea.top) << "above the IDEA button";
                EXPECT_LE(r.bottom, client.bottom - IdeaRowPixels - margin.bottom + RoundingPixels)
                    << "the margin without the IDEA button";
            }
            if (c.kind != Entry) {
                RECT area;
                GetClientRect(h, &area);
                EXPECT_LT(BoldWidth(h, c.text), area.right) << "\"" << c.text << "\" in bold";
            }
        }
        EXPECT_GE(client.bottom - idea.top, IdeaRowPixels) << "the IDEA button's row";
    }
}

// The two forms of the group definition dialog at their sizes, the header right over the
// upper list and as wide, both lists as wide as the form says; the forms are made hidden
// (the dialog code shows one of them). Every text fits in bold too.
TEST_F(Templates, GroupFormsArrangement)
{
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE("template " + std::to_string(GroupIds[k]));
        Dialog d(dll, GroupIds[k]);
        ASSERT_NE(d.hwnd, nullptr);
        RECT client;
        GetClientRect(d.hwnd, &client);
        RECT size = d.Units(0, 0, GroupSizeUnits[k].cx, GroupSizeUnits[k].cy);
        EXPECT_EQ(client.right, size.right) << GroupSizeUnits[k].cx << " units wide";
        EXPECT_EQ(client.bottom, size.bottom) << GroupSizeUnits[k].cy << " units high";
        EXPECT_EQ(Style(d.hwnd) & WS_VISIBLE, 0) << "made hidden";

        const LONG listWidth = d.Units(0, 0, GroupListWidthUnits[k], 0).right;
        RECT header = RectIn(d.hwnd, d.Item(k == 0 ? 1105 : 1106));
        RECT upper = RectIn(d.hwnd, d.Item(1006)), lower = RectIn(d.hwnd, d.Item(1007));
        EXPECT_EQ(header.bottom, upper.top) << "the header right over the upper list";
        EXPECT_TRUE(header.left == upper.left && header.right == upper.right) << "the header as wide as the list";
        for (const RECT &r : {upper, lower})
            EXPECT_NEAR(r.right - r.left, listWidth, RoundingPixels) << Show(r);
        EXPECT_LT(upper.bottom, lower.top) << "the upper list over the lower one";

        for (HWND child : Children(d.hwnd)) {
            std::string cls = ClassOf(child);
            if (_stricmp(cls.c_str(), "Button") != 0 && _stricmp(cls.c_str(), "Static") != 0)
                continue;
            RECT area;
            GetClientRect(child, &area);
            EXPECT_LT(BoldWidth(child, TextOf(child).c_str()), area.right) << "\"" << TextOf(child) << "\" in bold";
        }
    }
}
