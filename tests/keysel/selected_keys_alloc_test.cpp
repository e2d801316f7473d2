// The key selection dialog's confirm without memory, allocation by allocation: it says so
// and hands over nothing rather than part of the choice, and works again afterwards.
#include "alloc_loop.h"
#include "group_fixture.h"
#include "keysel/selected_keys.h"

namespace {

class ConfirmAllocLoopTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        WriteGroupFile(ManyMembersFile(MEMBERS));
    }
    static const int MEMBERS = 40;
};

// Groups and keys chosen together: without memory the choice is collected whole all the same
// (an index that only speeds the work up), or it is not collected at all: the user is told
// why (the group file could not be held, or a key found no room) and the result says so.
// Every chosen key or none, never a silent part of the choice.
TEST_F(ConfirmAllocLoopTest, ConfirmNeverHandsOverPartOfTheChoice)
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
