// The group operations without memory, allocation by allocation: a save and a removal say
// "Not enough memory." and leave the group file as it was; the key selection's confirm says
// so too and hands over nothing rather than part of the choice; each works again afterwards.
#include "alloc_loop.h"
#include "group_fixture.h"

namespace {

std::string KeyId(int i)
{
    char id[16];
    snprintf(id, sizeof id, "0x%08X", 0xA0000000u + (unsigned)i);
    return id;
}

class AllocLoopTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        gb::GroupFile file;
        file.Header("Friends");
        for (int i = 0; i < MEMBERS; i++)
            file.Key(gb::KeyLine(KeyId(i), "Friend " + std::to_string(i)));
        file.Header("Work").Group("Friends").Header("Empty");
        before = WriteGroupFile(file);
    }
    static const int MEMBERS = 40;
    std::string before;
};

TEST_F(AllocLoopTest, SaveSaysNotEnoughMemoryAndKeepsTheFile)
{
    Lines details, shortLines;
    for (int i = 0; i < MEMBERS; i++) {
        details.push_back(gb::KeyLine(KeyId(i), "Member " + std::to_string(i)));
        shortLines.push_back(gb::ShortKeyLine(KeyId(i), "Member " + std::to_string(i)));
    }
    FillMembers(details, shortLines);
    bool saved = false;
    int points = ForEachAllocationFailure(
        [&] {
            Boxes();
            saved = SaveGroup(NULL, "New", MEMBERS, ListPair{{lowerDetails, lowerShort}});
        },
        [&](const std::string &step, bool failed) {
            SCOPED_TRACE(step);
            EXPECT_FALSE(TempFileExists());
            if (failed) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(OnlyErrorBox(), NotChangedText("Not enough memory."));
                EXPECT_EQ(GroupFileBytes(), before);
            } else {
                EXPECT_TRUE(saved);
            }
            WriteGroupFile(gb::Bytes(before.begin(), before.end()));
        });
    EXPECT_GT(points, 0) << "the save allocates";
}

TEST_F(AllocLoopTest, RemovalSaysNotEnoughMemoryAndKeepsTheFile)
{
    RecList names = {};
    StartList(&names, 1024);
    for (const char *name : {"Friends", "Empty", "Nobody"})
        AddRecAtTail(&names, name, (LONG)strlen(name) + 1);
    bool removed = false;
    ForEachAllocationFailure(
        [&] {
            Boxes();
            removed = RemoveGroups(&names);
        },
        [&](const std::string &step, bool failed) {
            SCOPED_TRACE(step);
            EXPECT_FALSE(TempFileExists());
            if (failed) {
                EXPECT_FALSE(removed);
                EXPECT_EQ(OnlyErrorBox(), NotChangedText("Not enough memory."));
                EXPECT_EQ(GroupFileBytes(), before);
            } else {
                EXPECT_TRUE(removed);
                EXPECT_EQ(GroupRecords(GroupFileBytes()), Lines({"PG Work"}));
            }
            WriteGroupFile(gb::Bytes(before.begin(), before.end()));
        });
    FreeList(&names);
}

// Groups and keys chosen together: without memory the choice is collected whole all the same
// (an index that only speeds the work up), or it is not collected at all: the user is told
// why (the group file could not be held, or a key found no room) and the result says so.
// Every chosen key or none, never a silent part of the choice.
TEST_F(AllocLoopTest, ConfirmNeverHandsOverPartOfTheChoice)
{
    HWND details = MakeListBox(LBS_EXTENDEDSEL), shortList = MakeListBox(LBS_EXTENDEDSEL);
    FillList(details, {gb::GroupLine("Work"), gb::KeyLine("0x0B0B0B0B", "Bob")});
    FillList(shortList, {gb::ShortGroupLine("Work"), gb::ShortKeyLine("0x0B0B0B0B", "Bob")});
    SelectLines(details, {0, 1});
    const size_t whole = MEMBERS + 1;
    const std::string fileTooLarge = "Not enough memory to read the group file: \n" +
                                     std::string(GroupFile.GroupFilePath) + "\nThe chosen groups were not expanded.";
    RecList selected = {};
    LONG result = 0;
    int told[2] = {0, 0};  // how often each message came
    int points = ForEachAllocationFailure(
        [&] {
            Boxes();
            StartList(&selected, 1024);
            result = GetSelectedKeys(ListPair{{details, shortList}}, FORM_DETAILS, &options, &selected);
        },
        [&](const std::string &step, bool failed) {
            SCOPED_TRACE(step);
            size_t keys = RecordTexts(&selected).size();
            if (!failed || (result == 2 && keys == whole)) {
                // some allocations only speed the work up: without them it is done all the same
                EXPECT_EQ(result, 2);
                EXPECT_EQ(keys, whole);
                EXPECT_TRUE(Seen().empty()) << BoxesSummary(Seen());
            } else {
                EXPECT_EQ(result, SELECTED_KEYS_NO_MEMORY) << "part of the choice (" << keys << " keys) given as whole";
                ASSERT_EQ(Seen().size(), 1u) << BoxesSummary(Seen());
                const std::string &text = Seen()[0].text;
                if (text == fileTooLarge) {
                    told[0]++;
                    EXPECT_EQ(Seen()[0].caption, "Key Group Error");
                } else {
                    told[1]++;
                    EXPECT_EQ(OnlyBox("QEL Message"), "Not enough memory to collect the chosen keys.");
                }
            }
            FreeList(&selected);
        });
    EXPECT_GT(told[0], 0) << "the group file was never too large to hold";
    EXPECT_GT(told[1], 0) << "a key never lacked room";
    EXPECT_GT(points, 0);
    DestroyWindow(details);
    DestroyWindow(shortList);
}

}  // namespace
