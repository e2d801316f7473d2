// groupdialog_bench: the group definition dialog's start through qelw2x_32.dll, loaded by
// name as the main program loads it, against the fill of its lists alone, in one process:
//
//   forms   the dialog's two forms made from its templates (hidden) with a plain procedure;
//   lists   FillListBoxWithKeys with the show-groups bit (the groups, then the keys) into
//           their upper lists, set up as the dialog sets them up: the one fill its start makes;
//   start   StartKeyGroups until both forms are made, their upper lists filled and one form
//           shown and drawn (when the dialog's loop fetches its first message);
//   close   Close pressed, until StartKeyGroups returns.
//
//   groupdialog_bench [--repeat N] KEYRING
//
// The group file holds 1,000 groups of 20 members, written to a temporary folder; every member
// key is valid and never expires, so no notice comes up (a message box is a fault). The keys
// listed are the library's default ones (revoked, disabled and expired keys left out), in the
// lists and in the dialog alike. Each figure is the best of N runs (default 3), after one
// start that sets the show-groups bit and warms the files. The last line, "summary", is a
// tab-separated row for grouplist.sh: lines, forms ms, lists ms, start ms, close ms.
// Exit code: 0 done, 1 a fault, 2 bad arguments, 3 the DLL or an export is missing.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include "bench_support.h"
#include "group_builder.h"
#include "group_forms.h"
#include "msgbox_answer.h"
#include "qel_dll.h"
#include "resources/resource.h"

static QelDll Dll;
static int Repeat = 3;

enum { GROUPS = 1000, MEMBERS = 20 };

static gb::GroupFile Groups()
{
    gb::GroupFile file;
    for (int g = 0; g < GROUPS; g++) {
        char name[16];
        snprintf(name, sizeof name, "g%05d", g);
        file.Header(name);
        for (int m = 0; m < MEMBERS; m++) {
            std::string n = std::to_string(g * MEMBERS + m);
            file.Key(gb::KeyLine(gb::KeyIdText(0x10000000u + (uint32_t)(g * MEMBERS + m)),
                                 "Member " + n + " <member" + n + "@example.org>"));
        }
    }
    return file;
}

static LRESULT Count(HWND list)
{
    return SendMessageA(list, LB_GETCOUNT, 0, 0);
}

// ---- the forms and the lists alone ----

// The two forms made from the dialog's templates with a plain procedure, hidden, as the
// dialog makes them; their upper lists set up with the dialog's tab stops and scroll widths
// (a list with them costs more a line than a plain one).
static INT_PTR CALLBACK PlainForm(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

static const INT DetailsTabStops[] = {48, 68, 109, 133, 1000};
static const INT ShortTabStops[] = {1, 24, 1000, 1000};
enum { DETAILS_SCROLL_WIDTHS = 3, SHORT_SCROLL_WIDTHS = 4 };

static HWND UpperList(HWND form, const INT *stops, WPARAM count, int scrollWidths)
{
    HWND list = GetDlgItem(form, IDC_GROUPS_UPPER);
    RECT r = {0, 0, 0, 0};
    GetWindowRect(list, &r);
    SendMessageA(list, LB_SETTABSTOPS, count, (LPARAM)stops);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, (WPARAM)(scrollWidths * (r.right - r.left)), 0);
    return list;
}

// The forms made, then their upper lists filled; each timed.
static void FormsAndListsMs(const KeyringList *ring, double *forms, double *lists, LRESULT *lines)
{
    double t0 = BenchSeconds();
    HWND details = CreateDialogParamA(Dll.module, MAKEINTRESOURCEA(IDD_GROUPS_DETAILS), NULL, PlainForm, 0);
    HWND brief = CreateDialogParamA(Dll.module, MAKEINTRESOURCEA(IDD_GROUPS_SHORT), NULL, PlainForm, 0);
    *forms = (BenchSeconds() - t0) * 1e3;
    HWND upperDetails = UpperList(details, DetailsTabStops, ARRAYSIZE(DetailsTabStops), DETAILS_SCROLL_WIDTHS);
    HWND upperShort = UpperList(brief, ShortTabStops, ARRAYSIZE(ShortTabStops), SHORT_SCROLL_WIDTHS);
    t0 = BenchSeconds();
    Dll.FillListBoxWithKeys(details, upperDetails, upperShort, ring, "");
    *lists = (BenchSeconds() - t0) * 1e3;
    *lines = Count(upperDetails);
    DestroyWindow(details);
    DestroyWindow(brief);
}

// ---- the dialog ----

// A message posted to a window of the benchmark's own before StartKeyGroups is the first one
// its loop fetches, once both forms are filled and one is shown: there the shown form is
// drawn, and Close is pressed.
enum { DIALOG_UP = WM_APP };

static struct {
    double up, closePressed;
    LRESULT lines;
} Probe;

static LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != DIALOG_UP)
        return DefWindowProcA(window, message, wParam, lParam);
    HWND form = ShownGroupForm();
    if (!form)
        return 0;
    RedrawWindow(form, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Probe.up = BenchSeconds();
    Probe.lines = Count(GetDlgItem(form, IDC_GROUPS_UPPER));
    Probe.closePressed = BenchSeconds();
    PressGroupButton(form, IDOK);
    return 0;
}

static HWND MakeProbe()
{
    WNDCLASSA c = {};
    c.lpfnWndProc = ProbeProc;
    c.hInstance = GetModuleHandleA(NULL);
    c.lpszClassName = "groupdialog_bench_probe";
    RegisterClassA(&c);
    return CreateWindowA(c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, c.hInstance, NULL);
}

// One start and close; false when the dialog did not come up and close.
static bool RunDialog(HWND probe, const KeyringList *ring, const FrontEndOptions *options, double *start,
                      double *close)
{
    Probe.up = 0;
    PostMessageA(probe, DIALOG_UP, 0, 0);
    double t0 = BenchSeconds();
    LONG result = Dll.StartKeyGroups(NULL, 0, QEL_RING_PUBLIC, ring, options, "", NULL, NULL, NULL, NULL);
    double t1 = BenchSeconds();
    if (result != QEL_GROUPS_CLOSED || Probe.up == 0) {
        fprintf(stderr, "groupdialog_bench: StartKeyGroups gave %ld; the dialog %s\n", (long)result,
                Probe.up == 0 ? "was not seen" : "came up");
        return false;
    }
    *start = (Probe.up - t0) * 1e3;
    *close = (t1 - Probe.closePressed) * 1e3;
    return true;
}

static bool Measure(const char *keyring, const FrontEndOptions *options)
{
    KeyringList ring = {NULL, (char *)keyring};
    HWND probe = MakeProbe();
    double forms, lists, start, close;
    double bestForms = 1e30, bestLists = 1e30, bestStart = 1e30, bestClose = 1e30;
    LRESULT lines = 0;
    bool ok = RunDialog(probe, &ring, options, &start, &close);  // sets the show-groups bit
    for (int r = 0; ok && r < Repeat; r++) {
        FormsAndListsMs(&ring, &forms, &lists, &lines);
        ok = RunDialog(probe, &ring, options, &start, &close);
        bestForms = Best(bestForms, forms);
        bestLists = Best(bestLists, lists);
        bestStart = Best(bestStart, start);
        bestClose = Best(bestClose, close);
    }
    DestroyWindow(probe);
    if (!ok)
        return false;
    if (Probe.lines != lines || lines <= GROUPS) {
        fprintf(stderr, "groupdialog_bench: %ld lines in the lists, %ld in the dialog\n", (long)lines,
                (long)Probe.lines);
        return false;
    }
    printf("group file   %d groups of %d; keyring %s: %ld lines with the groups\n", GROUPS, MEMBERS, keyring,
           (long)lines);
    printf("forms        the two templates, a plain procedure %10.3f ms\n", bestForms);
    printf("lists        FillListBoxWithKeys into their lists %10.3f ms\n", bestLists);
    printf("start        StartKeyGroups, until one form shown %10.3f ms  %6.2fx (forms + lists)\n", bestStart,
           bestStart / (bestForms + bestLists));
    printf("close        Close, until StartKeyGroups returns  %10.3f ms\n", bestClose);
    printf("summary\t%ld\t%.3f\t%.3f\t%.3f\t%.3f\n", (long)lines, bestForms, bestLists, bestStart, bestClose);
    return true;
}

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    const char *keyring;
    if (!ParseRepeatAndKeyring(argc, argv, &Repeat, &keyring)) {
        fprintf(stderr, "usage: groupdialog_bench [--repeat N] KEYRING\n");
        return 2;
    }
    if (!LoadQelDll(&Dll))
        return 3;
    if (!HaveExport((void *)Dll.StartKeyGroups, "StartKeyGroups") ||
        !HaveExport((void *)Dll.FillListBoxWithKeys, "FillListBoxWithKeys"))
        return 3;

    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    std::string dir = std::string(base) + "qel-groupdialog-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), NULL);
    std::string group = dir + "\\GROUPDEF.QEL", temp = dir + "\\TEMPDEF.QEL";
    FrontEndOptions options = {};
    options.GroupDefDir = &dir[0];
    options.ShowKeyDetails = 1;

    StartAnsweringMessageBoxes("groupdialog_bench: ");
    printf("best of %d\n", Repeat);
    bool ok = Groups().Save(group) && Measure(keyring, &options);
    StopAnsweringMessageBoxes();
    if (MessageBoxesAnswered() > 0) {
        fprintf(stderr, "groupdialog_bench: the library showed a message box\n");
        ok = false;
    }
    fflush(stdout);
    DeleteFileA(group.c_str());
    DeleteFileA(temp.c_str());
    RemoveDirectoryA(dir.c_str());
    return ok ? 0 : 1;
}
