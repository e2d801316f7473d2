// The allocation failure loop of the platform-free code, natively under AddressSanitizer,
// whose leak check runs at the end: every operation that allocates is run with allocation N
// failing (once, and from N on) for N = 1, 2, ... until a run meets no failure. Each run must
// give the result for lack of memory, leave what it was given as it was, and free all it
// took; the same operation then works with nothing failing.
//
//   alloc_loop        exit code 0: every loop held; 1: a check failed (it says which)
#include <stdio.h>
#include <string.h>
#include <functional>
#include <string>
#include <vector>
#include "alloc_loop.h"
#include "common/alloc.h"
#include "group_builder.h"
#include "groupfile/group_file.h"
#include "groupfile/group_passes.h"
#include "groupfile/name_table.h"
#include "keyring/reader.h"
#include "keyring_builder.h"
#include "qelw2x_32.h"

namespace {

// Counts every CHECK that failed across all loops; main turns a non-zero count into exit code 1.
int Failures;

// Reports the file, line and condition text, then the caller's message, and counts the failure
// without stopping, so later steps and loops still run.
#define CHECK(cond, ...)                                                        \
    do {                                                                        \
        if (!(cond)) {                                                          \
            fprintf(stderr, "%s:%d: %s: ", __FILE__, __LINE__, #cond);          \
            fprintf(stderr, __VA_ARGS__);                                       \
            fputc('\n', stderr);                                                \
            Failures++;                                                         \
        }                                                                       \
    } while (0)

// The tests' loop (tests/support/alloc_loop.h), each step's name led by the operation's.
int Loop(const char *name, const std::function<void()> &operation,
         const std::function<void(const std::string &step, bool failed)> &check)
{
    // The step names are prefixed with the operation's name, and the returned count of allocation
    // points is printed beside that name.
    int points = ForEachAllocationFailure(operation, [&](const std::string &step, bool failed) {
        check(std::string(name) + ": " + step, failed);
    });
    printf("%-28s %3d allocation points\n", name, points);
    return points;
}

// Copies each record's full Size bytes, not just up to a terminator, so comparing two chains also
// catches changes to trailing bytes.
std::vector<std::string> Chain(const RecList *list)
{
    std::vector<std::string> out;
    for (const RecNode *r = list->Recs.First; r; r = r->Next)
        out.push_back(std::string(r->Data, (size_t)r->Size));
    return out;
}

void RecordList()
{
    RecList list = {};
    StartList(&list, 256);
    int next = 0;
    LONG result = 0;
    std::vector<std::string> before;
    // The list lives across all runs, so each failed run must leave it exactly as the snapshot
    // taken at the run's start shows.
    Loop("record list", [&] {
        before = Chain(&list);
        std::string key = "name " + std::to_string(next);
        RecNode *node;
        char *data;
        // next grows on every step, so FindAddTail always gets a new key and really adds. Odd
        // steps append 300-byte records instead, which takes the other allocating path.
        result = next % 2 ? AddRecAtTail(&list, std::string(300, 'r').data(), 300)
                          : FindAddTail(&list, key.c_str(), (LONG)key.size() + 1, &node, &data);
    }, [&](const std::string &step, bool failed) {
        if (failed)
            CHECK(Chain(&list) == before && result != QEL_LIST_ADDED && result != QEL_LIST_APPENDED, "%s",
                  step.c_str());
        // Steps alternate between the two operations: step 0 adds "name 0", step 1 appends a
        // record, and step 2 adds "name 2".
        next++;
    });
    FreeList(&list);
}

void Expansion()
{
    gb::GroupFile file;
    for (int g = 0; g < 30; g++) {
        // Each header gN names gN+1 as a group and gets five keys, so g0 reaches g0 to g29. That
        // gives 30 × 5 = 150 distinct key ids; for example, g=2, k=3 gives 23.
        file.Header("g" + std::to_string(g)).Group("g" + std::to_string(g + 1));
        for (int k = 0; k < 5; k++)
            file.Key(gb::KeyLine(gb::KeyIdText((uint32_t)(g * 10 + k)), "member"));
    }
    const gb::Bytes bytes = file.bytes();
    RecList chosen = {}, keys = {};
    StartList(&chosen, 1024);
    AddRecAtTail(&chosen, "g0", 3);
    ExpandResult result = EXPAND_DONE;
    Loop("group expansion", [&] {
        StartList(&keys, 1024);
        // Each run gets a fresh copy of the bytes because the call takes a writable buffer.
        gb::Bytes copy = bytes;
        result = ExpandGroupsInMemory(copy.data(), copy.size(), &chosen, &keys);
    }, [&](const std::string &step, bool failed) {
        LONG n = RecCount(&keys);
        // Three outcomes are accepted. A completed expansion gives all 150 keys, no memory leaves
        // no keys, and lost keys leave fewer than 150.
        if (!failed || result == EXPAND_DONE)
            CHECK(n == 150, "%s: %d keys", step.c_str(), (int)n);
        else if (result == EXPAND_NO_MEMORY)
            CHECK(n == 0, "%s: %d keys after no memory", step.c_str(), (int)n);
        else
            CHECK(result == EXPAND_KEYS_LOST && n < 150, "%s: result %d, %d keys", step.c_str(), (int)result, (int)n);
        // The key list is freed after every step and restarted by the next run, so the leak check
        // sees only what a run itself left behind.
        FreeList(&keys);
    });
    FreeList(&chosen);
}

void GroupDefinition()
{
    GroupDef def;
    Loop("group definition", [&] {
        GroupDefStart(&def);
        for (int i = 0; i < 40; i++)
            GroupDefAdd(&def, GROUP_KIND_MEMBER, GROUP_SUB_KEY, std::string(200, 'm').c_str());
    }, [&](const std::string &step, bool failed) {
        // The definition's failed flag must match exactly whether an allocation was made to fail
        // during this run.
        CHECK(def.failed == failed, "%s: failed %d", step.c_str(), (int)def.failed);
        GroupDefFree(&def);
    });
}

void Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < 100; i++)
        names.push_back("n" + std::to_string(i));
    NameTable table;
    int32_t last = 0;
    Loop("name table", [&] {
        last = 0;
        if (!NameTableStart(&table, 2)) {
            last = NAME_NO_MEMORY;
            return;
        }
        // The loop stops at the first NAME_NO_MEMORY, so last keeps it for the check instead of
        // being overwritten by a later add.
        for (size_t i = 0; i < names.size() && last != NAME_NO_MEMORY; i++)
            last = NameTableAdd(&table, names[i].c_str(), (int32_t)i);
    }, [&](const std::string &step, bool failed) {
        CHECK(!failed || last == NAME_NO_MEMORY, "%s", step.c_str());
        // On a clean run, the last of the 100 names must be found with the value it was added
        // with.
        CHECK(failed || NameTableFind(&table, "n99") == 99, "%s", step.c_str());
        NameTableFree(&table);
    });
}

// A key larger than the reader's own block: its storage comes from blocks of their own.
void Reader()
{
    kb::Keyring ring;
    ring.Key(kb::MakeKey(0x0000000B));
    for (int i = 0; i < 2000; i++)
        ring.UserId("User ID number " + std::to_string(i) + " of the big key " + std::string(80, 'u'));
    const kb::Bytes bytes = ring.bytes();
    int result = 0;
    int points = Loop("keyring reader", [&] {
        // A fresh temporary stream is used on each run so every read starts at the key.
        FILE *f = tmpfile();
        fwrite(bytes.data(), 1, bytes.size(), f);
        rewind(f);
        AttachKeyringStream(f);
        // FreeKey is called before the read so a key left from any earlier read does not count. It
        // is called after the read so the leak check finds nothing from this one.
        FreeKey();
        result = ReadNextMatchingKey();
        FreeKey();
        CloseKeyringStream();
    }, [&](const std::string &step, bool failed) {
        CHECK(result == (failed ? READ_NO_MEMORY : READ_OK), "%s: result %d", step.c_str(), result);
    });
    // With no allocation points, the loop would have proved nothing about the big key's storage.
    CHECK(points > 0, "the big key took no block of its own");
}

}  // namespace

int main()
{
    RecordList();
    Expansion();
    GroupDefinition();
    Names();
    Reader();
    if (Failures)
        fprintf(stderr, "%d checks failed\n", Failures);
    return Failures ? 1 : 0;
}
