// The controls of each template: exactly the expected ones in the expected order (the tab
// order), each with its class, text and the style bits the dialog code relies on.
#include "templates_fixture.h"

TEST_F(Templates, ControlsClassesTextsAndStyles)
{
    for (const Template &t : ExpectedTemplates()) {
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
            EXPECT_EQ(style & (WS_VISIBLE | WS_DISABLED), c.kind == HiddenButton ? WS_DISABLED : WS_VISIBLE);
            EXPECT_EQ(TextOf(h), c.text);
            bool tabStop = c.kind == Entry || c.kind == DefButton || c.kind == Button ||
                           c.kind == HiddenButton || c.kind == KeyList;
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
            case HiddenButton:
                EXPECT_STRCASEEQ(ClassOf(h).c_str(), "Button");
                EXPECT_EQ(style & BS_TYPEMASK, c.kind == DefButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
                break;
            case KeyList:
            case Header: {
                EXPECT_STRCASEEQ(ClassOf(h).c_str(), "ListBox");
                // tab stops for the columns; notification for double-clicks and, in a
                // header, for taking back a click on it
                const LONG always = LBS_USETABSTOPS | LBS_NOTIFY;
                EXPECT_EQ(style & always, always);
                EXPECT_EQ(style & (LBS_SORT | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE | LBS_MULTIPLESEL), 0)
                    << "the lines stay in the order they are added, as text";
                RECT window, area;
                GetWindowRect(h, &window);
                GetClientRect(h, &area);
                EXPECT_GT(window.right - window.left, area.right) << "framed";
                if (c.kind == KeyList) {
                    EXPECT_EQ((style & LBS_EXTENDEDSEL) != 0, t.extendedSelection) << "LBS_EXTENDEDSEL";
                    EXPECT_EQ((style & LBS_NOINTEGRALHEIGHT) == 0, t.integralHeight) << "LBS_NOINTEGRALHEIGHT";
                } else {
                    EXPECT_NE(style & LBS_NOINTEGRALHEIGHT, 0) << "a header keeps the height it was given";
                }
                // The system shows a list's scroll bars once there is more than fits.
                for (int line = 0; line < 50; line++)
                    SendMessageA(h, LB_ADDSTRING, 0, (LPARAM)"line");
                SendMessageA(h, LB_SETHORIZONTALEXTENT, 3 * (window.right - window.left), 0);
                const LONG scrollBars = WS_VSCROLL | WS_HSCROLL;
                EXPECT_EQ(Style(h) & scrollBars, c.kind == KeyList ? scrollBars : 0) << "scroll bars";
                break;
            }
            }
        }
        // The first tab stop is what the dialog manager gives the focus.
        EXPECT_EQ(firstTabStop, t.firstTabStop);
        EXPECT_EQ(GetDlgCtrlID(GetNextDlgTabItem(d.hwnd, NULL, FALSE)), firstTabStop) << "first tab stop";
    }
}
