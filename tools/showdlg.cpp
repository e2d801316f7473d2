// qelshowdlg: shows one dialog template of qelw2x_32.dll as it is, with a procedure that
// does nothing, so it can be captured from the screen (scripts/render-dialogs.sh).
//
//   qelshowdlg TEMPLATE_ID [DONE_FILE]
//
// Once the dialog has been painted it prints one line, "TEMPLATE_ID left top right bottom"
// (its window rectangle in screen pixels), and keeps the dialog up until DONE_FILE exists
// (at most 20 seconds), or for 2 seconds without one. The caret is hidden so that a capture
// does not depend on when it blinks.
// Exit code: 0 shown, 1 the template did not create, 2 bad arguments, 3 no DLL.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

enum { TIMER_SHOWN = 1, TIMER_POLL = 2 };
enum { POLL_MS = 50, SETTLE_MS = 300, WITHOUT_FILE_MS = 2000, WITH_FILE_MS = 20000 };

static int TemplateId;
static const char *DoneFile;
static DWORD ShownAt;

static INT_PTR CALLBACK ShowProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;  // the focus goes to the first tab stop, as in use
    case WM_TIMER:
        switch (wParam) {
        case TIMER_SHOWN: {
            KillTimer(dlg, TIMER_SHOWN);
            HideCaret(NULL);
            UpdateWindow(dlg);
            GdiFlush();
            RECT r;
            GetWindowRect(dlg, &r);
            printf("%d %ld %ld %ld %ld\n", TemplateId, r.left, r.top, r.right, r.bottom);
            fflush(stdout);
            ShownAt = GetTickCount();
            SetTimer(dlg, TIMER_POLL, POLL_MS, NULL);
            return TRUE;
        }
        case TIMER_POLL: {
            DWORD held = GetTickCount() - ShownAt;
            bool done = DoneFile ? GetFileAttributesA(DoneFile) != INVALID_FILE_ATTRIBUTES || held >= WITH_FILE_MS
                                 : held >= WITHOUT_FILE_MS;
            if (done)
                DestroyWindow(dlg);
            return TRUE;
        }
        }
        return FALSE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return FALSE;
    }
    return FALSE;
}

int main(int argc, char **argv)
{
    char *end = NULL;
    if (argc < 2 || argc > 3 || (TemplateId = (int)strtol(argv[1], &end, 0)) <= 0 || *end) {
        fprintf(stderr, "usage: qelshowdlg TEMPLATE_ID [DONE_FILE]\n");
        return 2;
    }
    DoneFile = argc == 3 ? argv[2] : NULL;

    HMODULE dll = LoadLibraryA("qelw2x_32.dll");
    if (!dll) {
        fprintf(stderr, "qelshowdlg: cannot load qelw2x_32.dll (error %lu)\n", GetLastError());
        return 3;
    }
    HWND dlg = CreateDialogParamA(dll, MAKEINTRESOURCEA(TemplateId), NULL, ShowProc, 0);
    if (!dlg) {
        fprintf(stderr, "qelshowdlg: template %d does not create (error %lu)\n", TemplateId, GetLastError());
        FreeLibrary(dll);
        return 1;
    }
    ShowWindow(dlg, SW_SHOW);
    SetForegroundWindow(dlg);
    // Without a window manager nothing activates the window: its caption is drawn active
    // here so the pictures look as the dialog does in use.
    SendMessageA(dlg, WM_NCACTIVATE, TRUE, 0);
    UpdateWindow(dlg);
    SetTimer(dlg, TIMER_SHOWN, SETTLE_MS, NULL);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (!IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    FreeLibrary(dll);
    return 0;
}
