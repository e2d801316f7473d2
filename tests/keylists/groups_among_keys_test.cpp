// The groups among the keys: FillListBoxWithKeys with the show-groups bit lists the group
// lines before the keys, warns of old keys once, and holds a shown list for both.
#include "group_list_fixture.h"

// The group lines first, in both lists, so that line i of one stands for line i of the other.
TEST_F(KeysAndGroupsTest, GroupsComeBeforeTheKeys)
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
TEST_F(KeysAndGroupsTest, OldKeysWarnOncePerFill)
{
    WriteGroupFile(gb::GroupFile().Header("Old").Key(gb::KeyLine(BobId, "Bob", "rev")));
    MessageBoxWatcher &boxes = Boxes();
    EXPECT_EQ(FillKeys(), QEL_KEYS_LISTED);
    EXPECT_EQ(Read(), Joined(GroupLines({{"Old", true}}), Joined(AliceLines(), BobLines())));
    ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.Summary();
    ExpectOldKeysWarning(boxes.boxes[0]);
}

// The groups' fill holds and draws a shown list itself; the keys' fill holds it again after.
TEST_F(KeysAndGroupsTest, AShownListIsHeldForGroupsAndKeys)
{
    ShowWindow(details, SW_SHOWNA);
    ListWatch watch(details, shortList);
    ASSERT_TRUE(watch.ok());
    EXPECT_EQ(FillKeys(), QEL_KEYS_LISTED);
    EXPECT_EQ(watch.lists[0].adds, 5);
    EXPECT_EQ(watch.lists[0].addedWhileDrawing, 0);
    EXPECT_TRUE(watch.lists[0].drawing);
}
