// The group dialog's file operations without memory, allocation by allocation: a save and a
// removal say "Not enough memory." and leave the group file as it was; each works again
// afterwards.
#include "alloc_loop.h"
#include "group_fixture.h"
#include "groupdialog/group_store.h"

namespace {

// Each test starts from a group file of MEMBERS numbered members; its bytes are kept in before, so
// that after every attempt the file can be compared with it and then put back.
class AllocLoopTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        before = WriteGroupFile(ManyMembersFile(MEMBERS));
    }
    static const int MEMBERS = 40;
    std::string before;
};

TEST_F(AllocLoopTest, SaveSaysNotEnoughMemoryAndKeepsTheFile)
{
    Lines details, shortLines;
    for (int i = 0; i < MEMBERS; i++) {
        details.push_back(gb::KeyLine(NumberedKeyId(i), "Member " + std::to_string(i)));
        shortLines.push_back(gb::ShortKeyLine(NumberedKeyId(i), "Member " + std::to_string(i)));
    }
    // The lower lists hold all forty members, so the save has as many lines to handle as the file
    // already contains.
    FillMembers(details, shortLines);
    bool saved = false;
    // The second lambda learns whether the attempt failed. On failure it checks for one
    // out-of-memory box and an unchanged file; on success it checks that the save reported true.
    int points = ForEachAllocationFailure(
        [&] {
            // Called at the start of every attempt, so the box checks see only that attempt's
            // boxes.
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
            // The file is written back from before after every attempt, including successful ones,
            // so each attempt starts from the same bytes.
            WriteGroupFile(gb::Bytes(before.begin(), before.end()));
        });
    // A result of zero would mean no allocation was ever failed, and the loop would have tested
    // nothing.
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
                // After a successful removal of the three names, only this one record is left.
                EXPECT_EQ(GroupRecords(GroupFileBytes()), Lines({"PG Work"}));
            }
            WriteGroupFile(gb::Bytes(before.begin(), before.end()));
        });
    FreeList(&names);
}

}  // namespace
