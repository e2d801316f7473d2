// The layout of each template at the dialog's own font: nothing overlaps, everything keeps
// the margin and the reading order, every text fits; and the random-bits dialog's count,
// bar and bar ends are where the reader looks for them.
#include "templates_fixture.h"

// A control's position and size are rounded to pixels separately: its far edge may come out
// this many pixels past where its dialog units put it.
const LONG RoundingPixels = 1;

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
        for (size_t i = 0; i < rects.size(); i++) {
            const RECT &r = rects[i];
            std::string name = "control " + std::to_string(t.controls[i].id) + " at " + Show(r);
            EXPECT_TRUE(r.left >= inner.left && r.top >= inner.top && r.right <= inner.right &&
                        r.bottom <= inner.bottom)
                << name << " leaves the " << MarginUnits << "-unit margin " << Show(inner);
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
