// The groups among the keys: FillListBoxWithKeys with the show-groups bit, and the key
// selection dialog's two group callbacks, AddGroupName and DeleteGroup, on a window made
// like the dialog (its two lists are its children 101 and 103) while KeySel would run, and
// on lists that are not the dialog's.
#include <functional>
#include "group_list_fixture.h"
#include "keysel/group_callbacks.h"
#include "common/busy.h"
#include "keyring/reader.h"
#include "keyring_builder.h"
#include "keysel/keysel.h"
#include "resources/resource.h"

using kb::MakeKey;

static const char AliceId[] = "0xA11CE001", BobId[] = "0x0B0B0002";

// The key lines of the keyring below, in both lists.
static LinePair AliceLines()
{
    return {{std::string(AliceId) + "\t1024\t2001/07/14\tes    \tAlice <alice@friends.org>\tNever",
             "\t\t\t\tAlice at work"},
            {std::string("es    \tAlice <alice@friends.org>\t") + AliceId, std::string("\tAlice at work\t") + AliceId}};
}
static LinePair BobLines()
{
    return {{std::string(BobId) + "\t1024\t2001/07/14\tes    \tBob\tNever"},
            {std::string("es    \tBob\t") + BobId}};
}

class KeySelGroupsTest : public GroupListTest {
protected:
    void SetUp() override
    {
        GroupListTest::SetUp();
        kb::Keyring ring;
        ring.SimpleKey(MakeKey(0xA11CE001, kb::PUBLIC_KEY, 1, 0x3B4FA000), {"Alice <alice@friends.org>", "Alice at work"});
        ring.SimpleKey(MakeKey(0x0B0B0002, kb::PUBLIC_KEY, 1, 0x3B4FA000), {"Bob"});
        ringPath = dir.File("pubring.pkr");
        ring.Save(ringPath);
        ringEntry.Next = NULL;
        ringEntry.Data = &ringPath[0];
        FreeKey();
        ReaderState.Filters = KeyFilters();
        ReaderState.Filters.RingMode = QEL_RING_PUBLIC;
        KeySelDialog = KeySelDialogState();
        KeyLists.KeySelFlags = QEL_KEYSEL_SHOW_GROUPS;
        GroupFile.KeySelOptions = &options;
        WriteGroupFile(gb::GroupFile().Header("Friends").Key(gb::KeyLine(AliceId, "Alice")).Header("Work").Key(
            gb::KeyLine(BobId, "Bob")));
    }
    void TearDown() override
    {
        KeySelBusy = 0;
        if (dialog)
            DestroyWindow(dialog);
        KeySelDialog = KeySelDialogState();
        ReaderState.Filters = KeyFilters();
        GroupListTest::TearDown();
    }
    LONG FillKeys(const char *search = "", const KeyringList *rings = NULL)
    {
        return FillListBoxWithKeys(NULL, details, shortList, rings ? rings : &ringEntry, search);
    }
    // A window with the dialog's two lists, in the key selection state as KeySel leaves it.
    void OpenKeySelDialog()
    {
        dialog = CreateWindowA("STATIC", "Choose keys", WS_POPUP, 0, 0, 400, 300, NULL, NULL, NULL, NULL);
        dialogDetails = CreateWindowA("LISTBOX", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 400, 200, dialog,
                                      (HMENU)IDC_KEYSEL_DETAILS, NULL, NULL);
        dialogShort = CreateWindowA("LISTBOX", "", WS_CHILD | LBS_HASSTRINGS, 0, 0, 300, 200, dialog,
                                    (HMENU)IDC_KEYSEL_SHORT, NULL, NULL);
        KeySelDialog.Dialog = dialog;
        KeySelDialog.Lists.list[FORM_DETAILS] = dialogDetails;
        KeySelDialog.Lists.list[FORM_SHORT] = dialogShort;
        KeyLists.KeyringList = &ringEntry;
        OwnerWindow = dialog;
        KeySelBusy = 1;
    }
    LinePair DialogLists() const { return {ListLines(dialogDetails), ListLines(dialogShort)}; }

    std::string ringPath;
    KeyringList ringEntry;
    HWND dialog = NULL, dialogDetails = NULL, dialogShort = NULL;
};

// The group lines first, in both lists, so that line i of one stands for line i of the other.
TEST_F(KeySelGroupsTest, GroupsComeBeforeTheKeys)
{
    LinePair groups = GroupLines({{"Friends", false}, {"Work", false}});
    LinePair keys = Joined(AliceLines(), BobLines());
    struct {
        const char *name;
        LONG flags;
        const char *search;
        bool noKeyrings;
        LinePair lines;
    } cases[] = {
        {"the show-groups bit", QEL_KEYSEL_SHOW_GROUPS, "", false, Joined(groups, keys)},
        {"without it", 0, "", false, keys},
        {"a search for groups and keys alike", QEL_KEYSEL_SHOW_GROUPS, "FRI", false,
         Joined(GroupLines({{"Friends", false}}), AliceLines())},
        {"no keyrings: the groups alone", QEL_KEYSEL_SHOW_GROUPS, "", true, groups},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KeyLists.KeySelFlags = c.flags;
        Empty();
        EXPECT_EQ(FillListBoxWithKeys(NULL, details, shortList, c.noKeyrings ? NULL : &ringEntry, c.search),
                  QEL_KEYS_LISTED);
        EXPECT_EQ(Read(), c.lines);
    }
}

// The group lines' old-keys warning comes once per fill, before the keys are read.
TEST_F(KeySelGroupsTest, OldKeysWarnOncePerFill)
{
    WriteGroupFile(gb::GroupFile().Header("Old").Key(gb::KeyLine(BobId, "Bob", "rev")));
    MessageBoxWatcher &boxes = Boxes();
    EXPECT_EQ(FillKeys(), QEL_KEYS_LISTED);
    EXPECT_EQ(Read(), Joined(GroupLines({{"Old", true}}), Joined(AliceLines(), BobLines())));
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectOldKeysWarning(boxes.boxes[0]);
}

// ---- the dialog's callbacks ----

// DeleteGroup takes out the first group line of exactly that name, in both lists.
TEST_F(KeySelGroupsTest, DeleteGroupRemovesTheFirstLineOfTheName)
{
    WriteGroupFile(gb::GroupFile().Header("Friends").Header("Work").Header("Friends").Header("Alice"));
    OpenKeySelDialog();
    LinePair keys = Joined(AliceLines(), BobLines());
    struct {
        const char *name;
        const char *group;
        Groups remaining;
    } cases[] = {
        {"the first of two", "Friends", {{"Work", false}, {"Friends", false}, {"Alice", false}}},
        {"the middle one", "Work", {{"Friends", false}, {"Friends", false}, {"Alice", false}}},
        {"a name differing in case", "friends", {{"Friends", false}, {"Work", false}, {"Friends", false}, {"Alice", false}}},
        {"a part of a name", "Friend", {{"Friends", false}, {"Work", false}, {"Friends", false}, {"Alice", false}}},
        {"a group named like a key's user ID", "Alice", {{"Friends", false}, {"Work", false}, {"Friends", false}}},
        {"no name", "", {{"Friends", false}, {"Work", false}, {"Friends", false}, {"Alice", false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddGroupName("any"), QEL_KEYS_LISTED);
        DeleteGroup(c.group);
        EXPECT_EQ(DialogLists(), Joined(GroupLines(c.remaining), keys));
    }
    // a name longer than any group's
    EXPECT_EQ(AddGroupName("any"), QEL_KEYS_LISTED);
    DeleteGroup(std::string(600, 'F').c_str());
    DeleteGroup(NULL);
    EXPECT_EQ(DialogLists().details.size(), 4u + keys.details.size());
}

// AddGroupName empties both lists and fills them again, groups in file order, with the
// keyrings, search text and owner of the key selection.
TEST_F(KeySelGroupsTest, AddGroupNameRefillsBothLists)
{
    OpenKeySelDialog();
    FillList(dialogDetails, {"stale"});
    FillList(dialogShort, {"stale"});
    WriteGroupFile(gb::GroupFile().Header("Friends").Header("New").Header("Work"));
    EXPECT_EQ(AddGroupName("New"), QEL_KEYS_LISTED);
    EXPECT_EQ(DialogLists(),
              Joined(GroupLines({{"Friends", false}, {"New", false}, {"Work", false}}), Joined(AliceLines(), BobLines())));

    // as the group dialog calls it, through its callback type
    SetSearchText("bob");
    QelGroupCallback onSaved = KeySelGroupSaved;
    onSaved("New");
    EXPECT_EQ(DialogLists(), BobLines());
    EXPECT_STREQ(ReaderState.Filters.SearchText, "bob");

    std::string missing = dir.File("missing.pkr");
    KeyringList gone = {NULL, &missing[0]};
    KeyLists.KeyringList = &gone;
    MessageBoxWatcher &boxes = Boxes();
    EXPECT_EQ(AddGroupName("New"), QEL_KEYS_RING_NOT_OPENED);
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    EXPECT_EQ(boxes.boxes[0].text, "Could not open keyring");
    EXPECT_EQ(boxes.boxes[0].owner, dialog);
}

// When no key selection dialog is open, the handles kept from the last one are not used,
// whatever lists they now name.
TEST_F(KeySelGroupsTest, WithoutTheDialogTheCallbacksTouchNoLists)
{
    struct {
        const char *name;
        std::function<void()> close;
    } cases[] = {
        {"KeySel has returned", [] { KeySelBusy = 0; }},
        {"the dialog is gone", [&] { DestroyWindow(dialog); dialog = NULL; }},
        {"the lists are not the dialog's", [&] {
             KeySelDialog.Lists.list[FORM_DETAILS] = details;
             KeySelDialog.Lists.list[FORM_SHORT] = shortList;
         }},
        {"no dialog yet", [] { KeySelDialog.Dialog = NULL; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenKeySelDialog();
        c.close();
        // the lists the state names, or would name, hold lines of their own
        for (HWND list : {details, shortList, dialogDetails, dialogShort}) {
            if (IsWindow(list)) {
                SendMessageA(list, LB_RESETCONTENT, 0, 0);
                FillList(list, {gb::ShortGroupLine("Friends"), "theirs"});
            }
        }
        EXPECT_EQ(AddGroupName("Friends"), QEL_KEYS_RING_NOT_OPENED);
        DeleteGroup("Friends");
        for (HWND list : {details, shortList, dialogDetails, dialogShort}) {
            if (IsWindow(list)) {
                EXPECT_EQ(ListLines(list), (Lines{gb::ShortGroupLine("Friends"), "theirs"}));
            }
        }
        if (dialog)
            DestroyWindow(dialog);
        dialog = NULL;
        KeySelBusy = 0;
    }
}

// The groups' fill holds and draws a shown list itself; the keys' fill holds it again after.
TEST_F(KeySelGroupsTest, AShownListIsHeldForGroupsAndKeys)
{
    ShowWindow(details, SW_SHOWNA);
    ListWatch watch(details, shortList);
    ASSERT_TRUE(watch.ok());
    EXPECT_EQ(FillKeys(), QEL_KEYS_LISTED);
    EXPECT_EQ(watch.lists[0].adds, 5);
    EXPECT_EQ(watch.lists[0].addedWhileDrawing, 0);
    EXPECT_TRUE(watch.lists[0].drawing);
}
