// A day of use without a leak: each dialog, list fill, walk and count of the library is used
// a few hundred times in a row through the DLL, as a main program does in a day, and what the
// library holds after the last use must be what it held after the first few (leak_check.h).
// Each family's figures are printed as a "[ cycles   ]" line.
#include <gtest/gtest.h>
#include "key_list_fixture.h"
#include "leak_check.h"
#include "leak_desk.h"
#include "leak_uses.h"

namespace {

struct Family {
    std::string name;
    int cycles;
    Cycle cycle;
    std::vector<ResourceKind> exercised;  // kinds each use makes and gives back
};

void RunFamilies(const std::vector<Family> &families)
{
    for (const Family &f : families) {
        SCOPED_TRACE(f.name);
        ExpectNothingKept(RunCycles(f.name, f.cycle, LEAK_WARM_UP, f.cycles), f.exercised);
    }
}

}  // namespace

TEST(DayOfUse, Dialogs)
{
    std::vector<Family> families = {
        {"KeySel, a search and OK", LEAK_CYCLES, [] { return KeySelSearchThen(IDOK); },
         {RESOURCE_GDI_OBJECT, RESOURCE_STREAM, RESOURCE_CURSOR_SHOWN, RESOURCE_HEAP_BLOCK}},
        {"KeySel, a search and Cancel", LEAK_CYCLES, [] { return KeySelSearchThen(IDCANCEL); },
         {RESOURCE_GDI_OBJECT, RESOURCE_STREAM, RESOURCE_CURSOR_SHOWN}},
        {"KeySel with groups, a group chosen and OK", LEAK_CYCLES, KeySelGroupChosen,
         {RESOURCE_GDI_OBJECT, RESOURCE_STREAM, RESOURCE_CURSOR_SHOWN, RESOURCE_HEAP_BLOCK}},
        {"the group dialog, a save and a delete", LEAK_CYCLES, GroupDialogSaveAndDelete,
         {RESOURCE_GDI_OBJECT, RESOURCE_WINDOW, RESOURCE_STREAM, RESOURCE_CURSOR_SHOWN, RESOURCE_HEAP_BLOCK}},
        {"the random bits", LEAK_CYCLES, RandomBitsCollected, {RESOURCE_GDI_OBJECT, RESOURCE_DC}},
    };
    for (const PhraseDialog &d : PhraseDialogs())
        families.push_back({std::string(d.name) + (d.twice ? ", a refusal, then OK" : ", OK"), LEAK_PHRASE_CYCLES,
                            [&d] { return PhraseTyped(d); }, {RESOURCE_GDI_OBJECT}});
    RunFamilies(families);
}

TEST(DayOfUse, FillsWalksAndCounts)
{
    ListBoxes lists;
    const Desk &desk = TheDesk();
    auto fillKeys = [&](bool missingToo) { return FillKeys(lists.owner, lists.details, lists.shortList, missingToo); };
    RunFamilies({
        {"FillListBoxWithKeys", LEAK_LIST_CYCLES, [&] { return fillKeys(false); },
         {RESOURCE_STREAM, RESOURCE_CURSOR_SHOWN}},
        // its message takes as long as a dialog
        {"FillListBoxWithKeys, its second keyring missing", LEAK_CYCLES, [&] { return fillKeys(true); },
         {RESOURCE_STREAM, RESOURCE_CURSOR_SHOWN}},
        {"FillListBoxWithGroups", LEAK_LIST_CYCLES,
         [&] { return FillGroups(lists.owner, lists.details, lists.shortList); }, {RESOURCE_STREAM}},
        {"a walk to the end", LEAK_LIST_CYCLES,
         [&] {
             Walk w = WalkKeys(desk.ringPath);
             return w.ended == QEL_END_OF_KEYRING && w.read == DESK_USER_IDS;
         },
         {RESOURCE_STREAM}},
        {"a walk over a key of 2,000 user IDs", LEAK_LIST_CYCLES,
         [&] {
             Walk w = WalkKeys(desk.bigRingPath);
             return w.ended == QEL_END_OF_KEYRING && w.read == BIG_KEY_USER_IDS;
         },
         {RESOURCE_STREAM, RESOURCE_HEAP_BLOCK}},
        {"a walk closed inside a key of 2,000 user IDs", LEAK_LIST_CYCLES,
         [&] { return WalkKeys(desk.bigRingPath, 1).read == 1; }, {RESOURCE_STREAM, RESOURCE_HEAP_BLOCK}},
        // the reader gives the key up at the short signature: the walk finds no user ID
        {"a walk over a key of 2,000 user IDs cut short in a signature", LEAK_LIST_CYCLES,
         [&] {
             Walk w = WalkKeys(desk.cutRingPath);
             return w.ended == QEL_END_OF_KEYRING && w.read == 0;
         },
         {RESOURCE_STREAM, RESOURCE_HEAP_BLOCK}},
        {"CountKeys", LEAK_LIST_CYCLES, CountAllKeys, {RESOURCE_STREAM, RESOURCE_CURSOR_SHOWN}},
    });
}
