#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "msgbox_answer.h"

static HHOOK Hook;
static const char *Prefix = "";
static int Answered;
static int QuestionAnswer = IDNO;

// The box's text is the one static control that has text (the icon is a static too).
static BOOL CALLBACK FindText(HWND child, LPARAM found)
{
    char cls[16] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (_stricmp(cls, "Static") == 0 && GetWindowTextLengthA(child) > 0) {
        *(HWND *)found = child;
        return FALSE;
    }
    return TRUE;
}

// A message box holds only statics (its icon and text) and buttons; the library's own
// dialogs, which the host does not answer, have lists and entries too.
static BOOL CALLBACK FindOtherControl(HWND child, LPARAM found)
{
    char cls[16] = "";
    GetClassNameA(child, cls, sizeof cls);
    if (_stricmp(cls, "Static") != 0 && _stricmp(cls, "Button") != 0) {
        *(bool *)found = true;
        return FALSE;
    }
    return TRUE;
}

static bool IsMessageBox(HWND window)
{
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (strcmp(cls, "#32770") != 0)
        return false;
    bool other = false;
    EnumChildWindows(window, FindOtherControl, (LPARAM)&other);
    return !other;
}

static const char *AnswerName(int answer)
{
    switch (answer) {
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    }
    return "OK";
}

// A question (Yes and No) gets the answer asked for; otherwise Cancel where there is one.
static int AnswerFor(HWND box)
{
    if (GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO))
        return QuestionAnswer;
    return GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDOK;
}

static void Report(HWND box, int answer)
{
    char caption[256] = "";
    char text[1024] = "";
    HWND textWindow = NULL;
    GetWindowTextA(box, caption, sizeof caption);
    EnumChildWindows(box, FindText, (LPARAM)&textWindow);
    if (textWindow)
        GetWindowTextA(textWindow, text, sizeof text);
    // one line per box: the text's own line breaks are shown as \n
    fprintf(stderr, "%smessage box [%s] ", Prefix, caption);
    for (const char *p = text; *p; p++) {
        if (*p == '\r')
            continue;
        if (*p == '\n')
            fputs("\\n", stderr);
        else
            fputc(*p, stderr);
    }
    fprintf(stderr, " -> %s\n", AnswerName(answer));
    fflush(stderr);
}

static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND window = (HWND)wParam;
        // activation comes again when a box regains the focus: answer each box once
        if (IsMessageBox(window) && !GetPropA(window, "QelAnswered")) {
            SetPropA(window, "QelAnswered", (HANDLE)1);
            int answer = AnswerFor(window);
            Report(window, answer);
            Answered++;
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        }
    } else if (code == HCBT_DESTROYWND) {
        RemovePropA((HWND)wParam, "QelAnswered");
    }
    return CallNextHookEx(Hook, code, wParam, lParam);
}

void StartAnsweringMessageBoxes(const char *prefix)
{
    Prefix = prefix ? prefix : "";
    if (!Hook)
        Hook = SetWindowsHookExA(WH_CBT, CbtHook, NULL, GetCurrentThreadId());
}

void StopAnsweringMessageBoxes(void)
{
    if (Hook)
        UnhookWindowsHookEx(Hook);
    Hook = NULL;
}

void AnswerQuestionsWith(int answer)
{
    QuestionAnswer = answer == IDYES ? IDYES : IDNO;
}

int MessageBoxesAnswered(void)
{
    return Answered;
}
