// keylist_bench: how long FillListBoxWithKeys takes to list one keyring in list boxes made
// like the key selection dialog's, against two references measured in the same run:
//
//   walk   the reader alone: NextUserIdLine over every line with the key's status texts,
//          as the fill reads the keyring, without list boxes;
//   lines  the same lines, formatted beforehand, added to the same list boxes with the
//          shown list's redraw held off, as the fill adds them.
//
//   keylist_bench [--repeat N] KEYRING
//
// Both the lines and the fill are measured twice: into lists in a shown window, and into
// lists in a window not shown yet, as a dialog fills them at its WM_INITDIALOG.
//
// The library's code is linked in, for the reader. Revoked, disabled and expired keys are
// listed too, so the three handle the same lines. Each is run N times (default 3) and the
// best time counts. The last line, "summary", is one tab-separated row for keylist.sh:
// keys, lines, walk ms, lines ms, fill ms, fill / (walk + lines), then the same three
// figures and ratio for the window not shown yet.
// Exit code: 0 done, 1 a fault, 2 bad arguments.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include "bench_support.h"
#include "keylists/key_list.h"
#include "keyring/key_texts.h"
#include "keyring/reader.h"


static void Empty(const BenchLists &l)
{
    SendMessageA(l.details, LB_RESETCONTENT, 0, 0);
    SendMessageA(l.shortList, LB_RESETCONTENT, 0, 0);
}

// ---- the walk: the reader alone ----

static bool Walk(const char *path, long *lines)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    AttachKeyringStream(f);
    FreeKey();
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    int32_t bits;
    int r;
    *lines = 0;
    while ((r = NextUserIdLine(userId, keyId, created, &bits)) == READ_OK) {
        CurrentKeyTexts();  // made once a key, as the fill makes them
        ++*lines;
    }
    FreeKey();
    CloseKeyringStream();
    return r == READ_END;
}

// ---- the lines: pre-formatted, added with the redraw held off ----

static std::vector<std::string> ReadLines(HWND list)
{
    std::vector<std::string> lines;
    LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    char text[1024];
    for (LRESULT i = 0; i < n; i++) {
        if (SendMessageA(list, LB_GETTEXTLEN, (WPARAM)i, 0) >= (LRESULT)sizeof text)
            continue;
        SendMessageA(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        lines.push_back(text);
    }
    return lines;
}

static void AddLines(const BenchLists &l, const std::vector<std::string> &details, const std::vector<std::string> &shortLines)
{
    SendMessageA(l.details, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < details.size(); i++) {
        SendMessageA(l.details, LB_ADDSTRING, 0, (LPARAM)details[i].c_str());
        SendMessageA(l.shortList, LB_ADDSTRING, 0, (LPARAM)shortLines[i].c_str());
    }
    SendMessageA(l.details, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(l.details, NULL, TRUE);
}

// ---- the fill ----

static LONG Fill(const BenchLists &l, const char *path)
{
    KeyringList entry = {NULL, (char *)path};
    return FillListBoxWithKeys(l.owner, l.details, l.shortList, &entry, "");
}

static int Usage()
{
    fprintf(stderr, "usage: keylist_bench [--repeat N] KEYRING\n");
    return 2;
}

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    int repeat = 3;
    const char *path;
    if (!ParseRepeatAndKeyring(argc, argv, &repeat, &path))
        return Usage();

    // every key listed, as the walk sees every key; no other filter
    KeyLists.KeySelFlags = QEL_KEYSEL_SHOW_EXPIRED | QEL_KEYSEL_SHOW_DISABLED | QEL_KEYSEL_SHOW_REVOKED;
    ReaderState.Filters = KeyFilters();
    BenchLists lists = MakeBenchLists("keylist_bench");
    BenchLists unshown = MakeBenchLists("keylist_bench, not shown", false);

    // the warm-up fill, which also gives the lines for the lines reference
    if (Fill(lists, path) != QEL_KEYS_LISTED) {
        fprintf(stderr, "keylist_bench: cannot list %s\n", path);
        return 1;
    }
    std::vector<std::string> details = ReadLines(lists.details), shortLines = ReadLines(lists.shortList);
    if (details.size() != shortLines.size() || details.empty()) {
        fprintf(stderr, "keylist_bench: the lists differ (%u and %u lines)\n", (unsigned)details.size(),
                (unsigned)shortLines.size());
        return 1;
    }
    long keys = 0;
    for (const std::string &line : details)
        keys += line[0] != '\t';

    double walk = 1e9, add = 1e9, fill = 1e9, addUnshown = 1e9, fillUnshown = 1e9;
    long walked = 0;
    for (int r = 0; r < repeat; r++) {
        double t0 = BenchSeconds();
        if (!Walk(path, &walked)) {
            fprintf(stderr, "keylist_bench: the walk failed\n");
            return 1;
        }
        walk = Best(walk, BenchSeconds() - t0);

        Empty(lists);
        t0 = BenchSeconds();
        AddLines(lists, details, shortLines);
        add = Best(add, BenchSeconds() - t0);

        Empty(lists);
        t0 = BenchSeconds();
        Fill(lists, path);
        fill = Best(fill, BenchSeconds() - t0);

        Empty(unshown);
        t0 = BenchSeconds();
        AddLines(unshown, details, shortLines);
        addUnshown = Best(addUnshown, BenchSeconds() - t0);

        Empty(unshown);
        t0 = BenchSeconds();
        Fill(unshown, path);
        fillUnshown = Best(fillUnshown, BenchSeconds() - t0);
    }
    if ((size_t)walked != details.size() || (size_t)SendMessageA(lists.details, LB_GETCOUNT, 0, 0) != details.size()) {
        fprintf(stderr, "keylist_bench: %ld lines walked, %u listed\n", walked, (unsigned)details.size());
        return 1;
    }

    double ratio = fill / (walk + add), ratioUnshown = fillUnshown / (walk + addUnshown);
    printf("keyring  %s: %ld keys, %u lines, best of %d\n", path, keys, (unsigned)details.size(), repeat);
    printf("walk     NextUserIdLine and status texts   %10.3f ms\n", walk * 1e3);
    printf("lines    LB_ADDSTRING x 2, redraw off      %10.3f ms  %6.2f us a line pair\n", add * 1e3,
           add * 1e6 / (double)details.size());
    printf("fill     FillListBoxWithKeys               %10.3f ms  %6.2fx (walk + lines)\n", fill * 1e3, ratio);
    printf("not shown yet: the same into the lists of a window not shown\n");
    printf("lines    LB_ADDSTRING x 2, redraw off      %10.3f ms\n", addUnshown * 1e3);
    printf("fill     FillListBoxWithKeys               %10.3f ms  %6.2fx (walk + lines)\n", fillUnshown * 1e3,
           ratioUnshown);
    printf("summary\t%ld\t%u\t%.3f\t%.3f\t%.3f\t%.2f\t%.3f\t%.3f\t%.2f\n", keys, (unsigned)details.size(), walk * 1e3,
           add * 1e3, fill * 1e3, ratio, addUnshown * 1e3, fillUnshown * 1e3, ratioUnshown);
    fflush(stdout);
    DestroyWindow(lists.owner);
    DestroyWindow(unshown.owner);
    return 0;
}
