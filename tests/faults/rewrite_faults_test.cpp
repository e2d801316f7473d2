// The group dialog's own rewrites of the group file, saving a group and removing groups,
// with each of their writes failing in turn (the library's code is linked into this
// program, so its writes go through this program's imports).
#include "group_faults.h"
#include "groups/groups.h"

// The writes a group file rewrite makes: the records, then the flush, the close and the
// move of the temporary file into the group file's place.
static const std::vector<std::string> RewriteWrites = {"fwrite", "fflush", "fclose", "MoveFileExA"};

enum GroupCommand { SAVE_NEW_GROUP, REMOVE_FRIENDS };

// The one place this file calls the group dialog's file operations, whose signatures may
// change with the dialog: saves the member lists as the group "New", or removes the group
// "Friends" and its place in the groups that hold it. Whether the group file was rewritten.
static bool RunGroupCommand(GroupCommand command, const FrontEndOptions *options, HWND details,
                            HWND shortList)
{
    BuildGroupFilePaths(options);
    if (command == SAVE_NEW_GROUP)
        return SaveGroup(NULL, "New", (LONG)SendMessageA(shortList, LB_GETCOUNT, 0, 0), details, shortList);
    RecList names = {};
    StartList(&names, 1024);
    AddRecAtTail(&names, "Friends", sizeof "Friends");
    bool removed = RemoveGroups(&names);
    FreeList(&names);
    return removed;
}

class GroupCommandFaultTest : public GroupFaultsTest {
protected:
    GroupRewrite Command(const char *name, GroupCommand command)
    {
        return {name, [=] { return std::to_string(RunGroupCommand(command, &options, details, shortList)); },
                true};
    }
};

TEST_F(GroupCommandFaultTest, SaveKeepsTheGroupFileWholeAndSaysWhy)
{
    const std::vector<std::string> members = {gb::KeyLine("0xA11CE001", "Alice"), FlaggedKey, gb::GroupLine("Work")};
    for (const std::string &line : members) {
        SendMessageA(details, LB_ADDSTRING, 0, (LPARAM)line.c_str());
    }
    for (const std::string &line : {gb::ShortKeyLine("0xA11CE001", "Alice"), gb::ShortKeyLine("0xB0B00002", "Bob"),
                                    gb::ShortGroupLine("Work")}) {
        SendMessageA(shortList, LB_ADDSTRING, 0, (LPARAM)line.c_str());
    }
    WalkRewrite(GetModuleHandleA(NULL), RewriteWrites, SomeGroups(), Command("saving a group", SAVE_NEW_GROUP));
}

TEST_F(GroupCommandFaultTest, RemoveKeepsTheGroupFileWholeAndSaysWhy)
{
    WalkRewrite(GetModuleHandleA(NULL), RewriteWrites, SomeGroups(), Command("removing a group", REMOVE_FRIENDS));
}
