// The key selection dialog's two group callbacks, AddGroupName and DeleteGroup, on a window
// made like the dialog (its two lists are its children 101 and 103) while KeySel would run,
// and on lists that are not the dialog's.
#include <functional>
#include "common/busy.h"
#include "common/fileopen.h"
#include "group_list_fixture.h"
#include "keysel/group_callbacks.h"
#include "keysel/keysel.h"
#include "resources/resource.h"

class GroupCallbacksTest : public KeysAndGroupsTest {
protected:
    void SetUp() override
    {
        KeysAndGroupsTest::SetUp();
        KeySelDialog = KeySelDialogState();
    }
    void TearDown() override
    {
        KeySelBusy = 0;
        if (dialog)
            DestroyWindow(dialog);
        KeySelDialog = KeySelDialogState();
        KeysAndGroupsTest::TearDown();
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

    HWND dialog = NULL, dialogDetails = NULL, dialogShort = NULL;
};

// DeleteGroup takes out the first group line of exactly that name, in both lists.
TEST_F(GroupCallbacksTest, DeleteGroupRemovesTheFirstLineOfTheName)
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
TEST_F(GroupCallbacksTest, AddGroupNameRefillsBothLists)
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
TEST_F(GroupCallbacksTest, WithoutTheDialogTheCallbacksTouchNoLists)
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
