// The key selection dialog with the show-groups bit, through the DLL as the main program
// runs it: the group lines before the keys in both lists, a chosen group handed over as its
// member keys, and the group dialog's two callbacks on the open dialog's lists (and on no
// lists once it has closed).
#include <set>
#include <gtest/gtest.h>
#include "group_builder.h"
#include "heap_faults.h"
#include "keysel_dialog_fixture.h"
#include "qel_library.h"

using kb::Keyring;
using kb::MakeKey;

namespace {

const std::pair<std::string, std::string> Alice = {"0xA11CE001", "Alice"}, Bob = {"0xB0B00002", "Bob"},
                                          Carol = {"0xCA201003", "Carol"};

// A member record of a key of the keyring below (made on the builder's creation date), as
// the group dialog stores it.
std::string Member(const std::pair<std::string, std::string> &key, const std::string &status = "   ")
{
    return gb::KeyLine(key.first, key.second, status, "Never", "es", 1024, UtcDate(MakeKey(0).created));
}

// Lines, in both lists: 0 Friends, 1 Work, then the keys: 2 Alice, 3 Bob, 4 Carol.
class KeySelGroups : public ::testing::Test {
protected:
    KeySelGroups()
    {
        Keyring ring;
        ring.SimpleKey(MakeKey(0xA11CE001), {"Alice"});
        ring.SimpleKey(MakeKey(0xB0B00002), {"Bob"});
        ring.SimpleKey(MakeKey(0xCA201003), {"Carol"});
        path = rings.Save(ring);
        groupDir = rings.dir.Path();
        WriteGroups(gb::GroupFile()
                        .Header("Friends")
                        .Key(Member(Alice))
                        .Key(Member(Bob))
                        .Header("Work")
                        .Key(Member(Carol))
                        .Group("Friends")
                        .Key(Member({"0x0DEAD004", "Dan"}, "rev")));
    }
    void WriteGroups(const gb::GroupFile &file) { rings.dir.Write("GROUPDEF.QEL", file.bytes()); }
    KeySelCall Call()
    {
        KeySelCall call(path);
        call.flags = QEL_KEYSEL_SHOW_GROUPS;
        call.options.GroupDefDir = &groupDir[0];
        return call;
    }
    Rings rings;
    std::string path, groupDir;
};

}  // namespace

TEST_F(KeySelGroups, GroupLinesComeFirstInBothLists)
{
    KeySelCall call = Call();
    ExpectedLines seen;
    KeySelRun run = RunKeySel(call, [&](HWND dialog) {
        seen = ReadLists(GetDlgItem(dialog, IDC_KEYSEL_DETAILS), GetDlgItem(dialog, IDC_KEYSEL_SHORT));
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
    ASSERT_EQ(seen.details.size(), 5u);
    ASSERT_EQ(seen.shortLines.size(), 5u);
    EXPECT_EQ(seen.details[0], gb::GroupLine("Friends"));
    EXPECT_EQ(seen.shortLines[0], gb::ShortGroupLine("Friends"));
    // Work holds a revoked key
    EXPECT_EQ(seen.details[1], gb::GroupLine("Work", true));
    EXPECT_EQ(seen.shortLines[1], gb::ShortGroupLine("Work", true));
    for (size_t i = 2; i < 5; i++)
        EXPECT_EQ(seen.details[i].substr(0, 10), seen.shortLines[i].substr(seen.shortLines[i].size() - 10))
            << "line " << i << " stands for the same key in both lists";
    ASSERT_EQ(run.boxes.size(), 1u) << BoxesSummary(run.boxes);
    EXPECT_EQ(run.boxes[0].caption, "Old Keys In Groups");
}

// A chosen group is handed over as its keys, its member groups' keys after them, without
// revoked keys and without a key twice.
TEST_F(KeySelGroups, AChosenGroupHandsOverItsKeys)
{
    static const struct {
        const char *name;
        LONG showDetails;
        std::vector<int> lines;
        Handed keys;
    } cases[] = {
        {"a group", 1, {0}, {Alice, Bob}},
        {"a group holding a group, in the short list", 0, {1}, {Carol, Alice, Bob}},
        {"a group and one of its keys", 1, {0, 3}, {Bob, Alice}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeySelCall call = Call();
        call.showDetails = c.showDetails;
        int list = c.showDetails ? IDC_KEYSEL_DETAILS : IDC_KEYSEL_SHORT;
        KeySelRun run = RunKeySel(call, [&](HWND dialog) {
            SelectLines(dialog, list, c.lines);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(run.result, QEL_KEYSEL_OK);
        EXPECT_EQ(run.handedOver, c.keys);
    }
}

// Two groups and a key chosen, and OK pressed while memory runs short, at each allocation
// of the confirm (once, and from there on): the choice is handed over whole, or the user is
// told and the dialog stays open with nothing handed over, so that Cancel then ends it with
// no key at all.
TEST_F(KeySelGroups, AConfirmShortOfMemoryHandsOverEveryKeyOrNone)
{
    const std::vector<int> chosen = {0, 1, 4};  // Friends, Work and Carol
    KeySelCall reference = Call();
    KeySelRun whole = RunKeySel(reference, [&](HWND dialog) {
        SelectLines(dialog, IDC_KEYSEL_DETAILS, chosen);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(whole.handedOver, (Handed{Carol, Alice, Bob}));
    const size_t atStart = whole.boxes.size();  // the notice of the old key in Work

    std::set<std::string> told;
    for (FaultPersistence persistence : {FAULT_ONCE, FAULT_STAYS}) {
        for (int n = 1;; n++) {
            std::string step = (persistence == FAULT_ONCE ? "allocation " : "from allocation ") + std::to_string(n);
            SCOPED_TRACE(step);
            ASSERT_LT(n, 1000) << "the confirm never ran without a failure";
            KeySelCall call = Call();
            bool failed = false, stayed = false;
            KeySelRun run = RunKeySel(call, [&](HWND dialog) {
                SelectLines(dialog, IDC_KEYSEL_DETAILS, chosen);
                HeapFaults heap(QelLibrary());
                ASSERT_TRUE(heap.ok());
                heap.FailAt(n, persistence);
                Click(dialog, IDOK);
                failed = heap.Failed();
                heap.FailAt(0, FAULT_ONCE);
                stayed = IsWindowVisible(dialog) != FALSE;
                if (stayed)
                    Click(dialog, IDCANCEL);
            });
            if (stayed) {
                EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
                EXPECT_TRUE(run.handedOver.empty()) << "part of the choice handed over";
                ASSERT_EQ(run.boxes.size(), atStart + 1) << BoxesSummary(run.boxes);
                const std::string &text = run.boxes.back().text;
                bool fileTooLarge = text.rfind("Not enough memory to read the group file: \n", 0) == 0;
                told.insert(fileTooLarge ? "the group file" : text);
            } else {
                EXPECT_EQ(run.result, QEL_KEYSEL_OK);
                EXPECT_EQ(run.handedOver, whole.handedOver);
                EXPECT_EQ(run.boxes.size(), atStart) << BoxesSummary(run.boxes);
            }
            if (!failed)
                break;
        }
    }
    EXPECT_EQ(told, (std::set<std::string>{"Not enough memory to collect the chosen keys.", "the group file"}));
}

// While the dialog is open, the group dialog's callbacks change its lists: a deleted group's
// line goes from both, a saved group brings both lists back from the file. Once it has
// closed they touch no lists.
TEST_F(KeySelGroups, TheGroupCallbacksReachTheOpenDialogOnly)
{
    KeySelCall call = Call();
    ExpectedLines afterDelete, afterAdd;
    LONG added = -1;
    KeySelRun run = RunKeySel(call, [&](HWND dialog) {
        HWND details = GetDlgItem(dialog, IDC_KEYSEL_DETAILS), shortList = GetDlgItem(dialog, IDC_KEYSEL_SHORT);
        DeleteGroup("friends");  // another group: names differ by case
        DeleteGroup("Friends");
        afterDelete = ReadLists(details, shortList);
        WriteGroups(gb::GroupFile().Header("New").Key(Member(Carol)).Header("Friends").Key(Member(Alice)));
        added = AddGroupName("New");
        afterAdd = ReadLists(details, shortList);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run.result, QEL_KEYSEL_CANCELLED);
    ASSERT_EQ(afterDelete.details.size(), 4u);
    EXPECT_EQ(afterDelete.details[0], gb::GroupLine("Work", true));
    EXPECT_EQ(afterDelete.shortLines[0], gb::ShortGroupLine("Work", true));
    EXPECT_EQ(afterDelete.details[1].substr(0, 10), Alice.first);
    EXPECT_EQ(added, QEL_KEYS_LISTED);
    ASSERT_EQ(afterAdd.details.size(), 5u);
    EXPECT_EQ(afterAdd.details[0], gb::GroupLine("New"));
    EXPECT_EQ(afterAdd.details[1], gb::GroupLine("Friends"));
    EXPECT_EQ(afterAdd.shortLines[1], gb::ShortGroupLine("Friends"));

    ListBoxes other;
    SendMessageA(other.details, LB_ADDSTRING, 0, (LPARAM)gb::GroupLine("New").c_str());
    SendMessageA(other.shortList, LB_ADDSTRING, 0, (LPARAM)gb::ShortGroupLine("New").c_str());
    EXPECT_EQ(AddGroupName("New"), QEL_KEYS_RING_NOT_OPENED);
    DeleteGroup("New");
    ExpectedLines untouched = ReadLists(other.details, other.shortList);
    EXPECT_EQ(untouched.details, std::vector<std::string>{gb::GroupLine("New")});
    EXPECT_EQ(untouched.shortLines, std::vector<std::string>{gb::ShortGroupLine("New")});
}
