// group_bench: how long the key selection dialog's confirm takes to expand chosen groups,
// against a plain read of the same group file.
//
//   group_bench [--repeat N]
//
// In one process, for group files it makes in a temporary folder with the tests' group
// builder: the floor (fread of the whole file in 64 KiB blocks) and GetSelectedKeys with
// real (hidden) list boxes holding the group lines, the chosen ones selected. The files:
//   - 1,000 groups of 20 members (18 keys, 2 member groups), choosing every tenth group and
//     choosing all;
//   - a chain 10,000 deep: group i holds group i+1 and a key; the first group is chosen;
//   - the same chain with the key IDs in ascending order, which would turn the selected-keys
//     list's own search tree into a chain (the expansion finds duplicates in a set of its own).
// Beside them, the expansion read pass by pass (the model of the tests) where it finishes
// in reasonable time, and 20,000 group names in sorted order put into a record list with
// FindAddTail and into the name table the expansion indexes groups with.
// Each figure is the best of N runs (default 5). Exit code: 0 done, 1 a fault, 2 bad arguments.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <functional>
#include <string>
#include <vector>
#include "bench_support.h"
#include "../tests/groupfile/expand_model.h"
#include "group_builder.h"
#include "keylists/group_lines.h"
#include "groupfile/group_paths.h"
#include "groupfile/group_rewrite.h"
#include "groupdialog/group_store.h"
#include "common/busy.h"
#include "keysel/selected_keys.h"
#include "groupfile/name_table.h"

static int Repeat = 5;

struct Rng {
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

static std::string GroupName(int i)
{
    char name[16];
    snprintf(name, sizeof name, "g%05d", i);
    return name;
}

static std::string Key(uint32_t keyId, int n)
{
    return gb::KeyLine(gb::KeyIdText(keyId), "Member " + std::to_string(n) + " <member" + std::to_string(n) +
                                                 "@example.org>", " 90", "2030/01/01");
}

static gb::GroupFile Groups1000x20()
{
    Rng rng = {0x6A09E667};
    gb::GroupFile file;
    for (int g = 0; g < 1000; g++) {
        file.Header(GroupName(g));
        for (int m = 0; m < 18; m++)
            file.Key(Key(rng.Next(), g * 18 + m));
        file.Group(GroupName((int)(rng.Next() % 1000))).Group(GroupName((int)(rng.Next() % 1000)));
    }
    return file;
}

static gb::GroupFile Chain(int depth, bool sortedKeyIds)
{
    gb::GroupFile file;
    for (int i = 0; i < depth; i++)
        file.Header(GroupName(i)).Group(GroupName(i + 1))
            .Key(Key(sortedKeyIds ? 0x10000000u + (uint32_t)i : 0x9E3779B1u * (uint32_t)(i + 1), i));
    return file;
}

// ---- the measurements ----

static double ReadFloorMs(const std::string &path)
{
    static char block[65536];
    return BestMs(Repeat, [&] {
        FILE *f = fopen(path.c_str(), "rb");
        while (f && fread(block, 1, sizeof block, f) > 0)
            ;
        if (f)
            fclose(f);
    });
}

static HWND ListBox()
{
    return CreateWindowA("LISTBOX", "", WS_POPUP | LBS_HASSTRINGS | LBS_EXTENDEDSEL, 0, 0, 300, 200, NULL, NULL,
                         GetModuleHandleA(NULL), NULL);
}

// GetSelectedKeys with the group lines listed and the chosen ones selected; the number of
// keys it gives.
static double ConfirmMs(const FrontEndOptions *options, int groups, int every, LONG *keys)
{
    HWND details = ListBox(), shortList = ListBox();
    for (int g = 0; g < groups; g++) {
        SendMessageA(details, LB_ADDSTRING, 0, (LPARAM)gb::GroupLine(GroupName(g)).c_str());
        SendMessageA(shortList, LB_ADDSTRING, 0, (LPARAM)gb::ShortGroupLine(GroupName(g)).c_str());
        if (g % every == 0)
            SendMessageA(details, LB_SETSEL, TRUE, g);
    }
    double ms = BestMs(Repeat, [&] {
        RecList selected = {};
        StartList(&selected, 1024);
        GetSelectedKeys(ListPair{{details, shortList}}, (true) ? FORM_DETAILS : FORM_SHORT, options, &selected);
        *keys = RecCount(&selected);
        FreeList(&selected);
    });
    DestroyWindow(details);
    DestroyWindow(shortList);
    return ms;
}

// The expansion read pass by pass, from the file's bytes in memory.
static double ModelMs(const gb::Bytes &file, int groups, int every)
{
    return BestMs(Repeat, [&] {
        RecList chosen = {}, selected = {};
        StartList(&chosen, 1024);
        StartList(&selected, 1024);
        for (int g = 0; g < groups; g += every)
            model::AddName(&chosen, GroupName(g));
        model::ExpandGroups(file.data(), file.size(), &chosen, &selected);
        FreeList(&selected);
    });
}

static void SortedNames(int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; i++)
        names.push_back(GroupName(i));
    double list = BestMs(Repeat, [&] {
        RecList l = {};
        StartList(&l, 1024);
        for (const std::string &name : names)
            model::AddName(&l, name);
        FreeList(&l);
    });
    double table = BestMs(Repeat, [&] {
        NameTable t;
        NameTableStart(&t, 0);
        for (int i = 0; i < n; i++)
            NameTableAdd(&t, names[i].c_str(), i);
        NameTableFree(&t);
    });
    printf("%-34s %9s %9.3f ms (record list FindAddTail) %9.3f ms (name table) %7.0fx\n",
           ("sorted names, " + std::to_string(n)).c_str(), "", list, table, list / table);
}

struct Case {
    const char *name;
    gb::GroupFile file;
    int groups, every;
    bool model;
};

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 3 && strcmp(argv[1], "--repeat") == 0)
        Repeat = atoi(argv[2]);
    else if (argc != 1)
        Repeat = 0;
    if (Repeat < 1) {
        fprintf(stderr, "usage: group_bench [--repeat N]\n");
        return 2;
    }

    char base[MAX_PATH], dir[MAX_PATH + 32];
    GetTempPathA(sizeof base, base);
    snprintf(dir, sizeof dir, "%sqel-group-bench-%lu", base, (unsigned long)GetCurrentProcessId());
    CreateDirectoryA(dir, NULL);
    FrontEndOptions options = {};
    options.GroupDefDir = dir;
    std::string path = std::string(dir) + "\\" + GroupFileName;

    gb::GroupFile groups = Groups1000x20();
    Case cases[] = {
        {"1,000 groups of 20, every tenth", groups, 1000, 10, true},
        {"1,000 groups of 20, all", groups, 1000, 1, true},
        {"chain 1,000 deep", Chain(1000, false), 1, 1, true},
        {"chain 10,000 deep", Chain(10000, false), 1, 1, false},
        {"chain 10,000 deep, sorted key IDs", Chain(10000, true), 1, 1, false},
    };
    printf("best of %d; ms\n", Repeat);
    printf("%-34s %9s %9s %9s %8s %7s %11s %8s\n", "group file", "MB", "floor", "expand", "x floor", "keys",
           "pass model", "x floor");
    int faults = 0;
    for (const Case &c : cases) {
        if (!c.file.Save(path)) {
            fprintf(stderr, "group_bench: cannot write %s\n", path.c_str());
            return 1;
        }
        double floor = ReadFloorMs(path);
        LONG keys = 0;
        double expand = ConfirmMs(&options, c.groups, c.every, &keys);
        faults += keys == 0;
        printf("%-34s %9.2f %9.3f %9.3f %8.1f %7ld", c.name, c.file.bytes().size() / 1e6, floor, expand,
               expand / floor, (long)keys);
        if (c.model) {
            double model = ModelMs(c.file.bytes(), c.groups, c.every);
            printf(" %11.3f %8.1f", model, model / floor);
        }
        printf("\n");
        fflush(stdout);
    }
    SortedNames(20000);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(dir);
    return faults ? 1 : 0;
}
