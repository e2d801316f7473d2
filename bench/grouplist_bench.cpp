// grouplist_bench: the groups among the keys, in one process, against references measured
// in the same run:
//
//   floor read   fread of the whole group file in 64 KiB blocks;
//   floor copy   the same read, written to the temporary file and moved onto the group
//                file: the file work of a rewrite without its records;
//   groups       FillListBoxWithGroups (which rewrites the file on every call) on 1,000
//                groups of 20 members, into list boxes made like the key selection dialog's;
//   keys         FillListBoxWithKeys for the keyring given, without the show-groups bit;
//   keys+groups  the same with the show-groups bit: the groups, then the keys;
//   flag         FlagKeyMembers on 1,000 and on 10,000 groups of 20, for a key in one group:
//                a rewrite of the whole file, which should grow with the file's size alone.
//
//   grouplist_bench [--repeat N] KEYRING
//
// The library's code is linked in. Every member key is valid and never expires, so no
// warning comes up. Each figure is the best of N runs (default 3). The lines "summary" are
// tab-separated rows for grouplist.sh. Exit code: 0 done, 1 a fault, 2 bad arguments.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <functional>
#include <string>
#include "bench_support.h"
#include "group_builder.h"
#include "keylists/group_lines.h"
#include "groupfile/group_paths.h"
#include "groupfile/group_rewrite.h"
#include "groupdialog/group_store.h"
#include "common/busy.h"
#include "keylists/key_list.h"
#include "keysel/selected_keys.h"
#include "keyring/reader.h"

static int Repeat = 3;

enum { MEMBERS = 20, FLAGGED_GROUP = 500 };

static std::string GroupName(int i)
{
    char name[16];
    snprintf(name, sizeof name, "g%05d", i);
    return name;
}

static std::string MemberKeyId(int group, int member)
{
    return gb::KeyIdText(0x10000000u + (uint32_t)(group * MEMBERS + member));
}

static gb::GroupFile Groups(int groups)
{
    gb::GroupFile file;
    for (int g = 0; g < groups; g++) {
        file.Header(GroupName(g));
        for (int m = 0; m < MEMBERS; m++) {
            std::string n = std::to_string(g * MEMBERS + m);
            file.Key(gb::KeyLine(MemberKeyId(g, m), "Member " + n + " <member" + n + "@example.org>"));
        }
    }
    return file;
}

// ---- the references ----

static char Block[65536];

static void ReadWhole(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "rb");
    while (f && fread(Block, 1, sizeof Block, f) > 0)
        ;
    if (f)
        fclose(f);
}

static void CopyAndMove(const std::string &path, const std::string &temp)
{
    FILE *in = fopen(path.c_str(), "rb"), *out = fopen(temp.c_str(), "wb");
    size_t n;
    while (in && out && (n = fread(Block, 1, sizeof Block, in)) > 0)
        fwrite(Block, 1, n, out);
    if (in)
        fclose(in);
    if (out)
        fclose(out);
    MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// ---- the lists ----

static void Empty(const BenchLists &l)
{
    SendMessageA(l.details, LB_RESETCONTENT, 0, 0);
    SendMessageA(l.shortList, LB_RESETCONTENT, 0, 0);
}

static LRESULT Count(HWND list)
{
    return SendMessageA(list, LB_GETCOUNT, 0, 0);
}

// A fill into emptied lists, timed; the lists keep its lines.
static double FillOnceMs(const BenchLists &l, const std::function<void()> &fill)
{
    Empty(l);
    double t0 = BenchSeconds();
    fill();
    return (BenchSeconds() - t0) * 1e3;
}

struct Paths {
    std::string dir, group, temp;
};

static bool Save(const gb::GroupFile &file, const Paths &p)
{
    if (file.Save(p.group))
        return true;
    fprintf(stderr, "grouplist_bench: cannot write %s\n", p.group.c_str());
    return false;
}

// The fills; false on a fault.
static bool MeasureLists(const Paths &p, const FrontEndOptions *options, const char *keyring)
{
    gb::GroupFile file = Groups(1000);
    if (!Save(file, p))
        return false;
    KeyringList ring = {NULL, (char *)keyring};
    double read = BestMs(Repeat, [&] { ReadWhole(p.group); });
    double copy = BestMs(Repeat, [&] { CopyAndMove(p.group, p.temp); });
    // Under Wine a fill that follows the emptying of a long list runs slower than one into a
    // fresh list box: the groups alone have lists of their own, and the two long fills take
    // turns on the same lists, each after the other, from a first fill on.
    BenchLists small = MakeBenchLists("grouplist_bench"), large = MakeBenchLists("grouplist_bench");
    double groups = 1e30, keys = 1e30, both = 1e30;
    LRESULT groupLines = 0, keyLines = 0, bothLines = 0;
    KeyLists.KeySelFlags |= QEL_KEYSEL_SHOW_GROUPS;
    FillOnceMs(large, [&] { FillListBoxWithKeys(large.owner, large.details, large.shortList, &ring, ""); });
    for (int r = 0; r < Repeat; r++) {
        groups = Best(groups, FillOnceMs(small, [&] {
            FillListBoxWithGroups(small.owner, small.details, small.shortList, NULL, "", options);
        }));
        groupLines = Count(small.details);
        KeyLists.KeySelFlags &= ~QEL_KEYSEL_SHOW_GROUPS;
        keys = Best(keys, FillOnceMs(large, [&] {
            FillListBoxWithKeys(large.owner, large.details, large.shortList, &ring, "");
        }));
        keyLines = Count(large.details);
        KeyLists.KeySelFlags |= QEL_KEYSEL_SHOW_GROUPS;
        both = Best(both, FillOnceMs(large, [&] {
            FillListBoxWithKeys(large.owner, large.details, large.shortList, &ring, "");
        }));
        bothLines = Count(large.details);
    }
    DestroyWindow(small.owner);
    DestroyWindow(large.owner);
    if (groupLines != 1000 || keyLines == 0 || bothLines != groupLines + keyLines) {
        fprintf(stderr, "grouplist_bench: %ld group lines, %ld key lines, %ld together\n", (long)groupLines,
                (long)keyLines, (long)bothLines);
        return false;
    }
    double mb = (double)file.bytes().size() / 1e6;
    printf("group file   1,000 groups of %d: %.2f MB; keyring %s: %ld lines\n", MEMBERS, mb, keyring, (long)keyLines);
    printf("floor read   fread, 64 KiB blocks                 %10.3f ms\n", read);
    printf("floor copy   read, write, move onto the file      %10.3f ms\n", copy);
    printf("groups       FillListBoxWithGroups                %10.3f ms  %6.2fx floor copy\n", groups, groups / copy);
    printf("keys         FillListBoxWithKeys                  %10.3f ms\n", keys);
    printf("keys+groups  FillListBoxWithKeys, show groups     %10.3f ms  %6.2fx (keys + groups)\n", both,
           both / (keys + groups));
    printf("summary\tlists\t%.2f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\n", mb, read, copy, groups, keys, both);
    return true;
}

// FlagKeyMembers at one size: its time, the floor copy's, the file's size in MB.
static bool MeasureFlag(const Paths &p, const FrontEndOptions *options, int groups, double *flag, double *copy,
                        double *mb)
{
    gb::GroupFile file = Groups(groups);
    if (!Save(file, p))
        return false;
    std::string keyId = MemberKeyId(FLAGGED_GROUP, 7);
    RecNode key = {};
    key.Data = &keyId[0];
    key.Size = (LONG)keyId.size() + 1;
    LONG result = QEL_FLAG_CHANGED;
    *flag = BestMs(Repeat, [&] {
        // blanks: the member stays a valid key, and every call changes a record
        if (FlagKeyMembers(&key, "   ", 0, options) != QEL_FLAG_CHANGED)
            result = QEL_FLAG_UNCHANGED;
    });
    *copy = BestMs(Repeat, [&] { CopyAndMove(p.group, p.temp); });
    *mb = (double)file.bytes().size() / 1e6;
    if (result != QEL_FLAG_CHANGED) {
        fprintf(stderr, "grouplist_bench: FlagKeyMembers changed nothing at %d groups\n", groups);
        return false;
    }
    return true;
}

static bool MeasureFlags(const Paths &p, const FrontEndOptions *options)
{
    const int sizes[] = {1000, 10000};
    double flag[2], copy[2], mb[2];
    for (int i = 0; i < 2; i++) {
        if (!MeasureFlag(p, options, sizes[i], &flag[i], &copy[i], &mb[i]))
            return false;
        printf("flag         FlagKeyMembers, %5d groups %6.2f MB %10.3f ms  %6.2f ms/MB  %6.2fx floor copy\n",
               sizes[i], mb[i], flag[i], flag[i] / mb[i], flag[i] / copy[i]);
    }
    printf("summary\tflag\t%.2f\t%.3f\t%.3f\t%.2f\t%.3f\t%.3f\n", mb[0], flag[0], copy[0], mb[1], flag[1], copy[1]);
    return true;
}

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    const char *keyring;
    if (!ParseRepeatAndKeyring(argc, argv, &Repeat, &keyring)) {
        fprintf(stderr, "usage: grouplist_bench [--repeat N] KEYRING\n");
        return 2;
    }

    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    Paths p;
    p.dir = std::string(base) + "qel-grouplist-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(p.dir.c_str(), NULL);
    p.group = p.dir + "\\" + GroupFileName;
    p.temp = p.dir + "\\" + TempFileName;
    FrontEndOptions options = {};
    options.GroupDefDir = &p.dir[0];

    // every key listed, as the key list benchmark lists them
    KeyLists.KeySelFlags = QEL_KEYSEL_SHOW_EXPIRED | QEL_KEYSEL_SHOW_DISABLED | QEL_KEYSEL_SHOW_REVOKED;
    GroupFile.KeySelOptions = &options;
    ReaderState.Filters = KeyFilters();

    printf("best of %d\n", Repeat);
    bool ok = MeasureLists(p, &options, keyring) && MeasureFlags(p, &options);
    fflush(stdout);
    DeleteFileA(p.group.c_str());
    DeleteFileA(p.temp.c_str());
    RemoveDirectoryA(p.dir.c_str());
    return ok ? 0 : 1;
}
