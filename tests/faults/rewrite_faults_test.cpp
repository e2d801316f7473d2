// The group dialog's own file operations, with the library's code linked into this program
// (its writes go through this program's imports): saving a group and removing groups with
// each of their writes failing in turn, and every file they, loading a group and the
// expansion of chosen groups open, held by another task.
#include "file_holder.h"
#include "group_faults.h"
#include "groupfile/group_paths.h"
#include "groupdialog/group_store.h"
#include "keysel/selected_keys.h"
#include "held_table.h"

// The writes a group file rewrite makes: the records, then the flush, the close and the
// move of the temporary file into the group file's place.
static const std::vector<std::string> RewriteWrites = {"fwrite", "fflush", "fclose", "MoveFileExA"};

enum GroupCommand {
    SAVE_NEW_GROUP,  // the member lists saved as the group "New"
    REMOVE_FRIENDS,  // the group "Friends" removed, and its place in the groups that hold it
    LOAD_FRIENDS,    // the group "Friends" loaded into the (emptied) member lists
    CONFIRM_CHOSEN,  // the chosen lines taken, the chosen groups expanded from the group file
};

static std::string Listed(HWND list)
{
    return ListText(list) + "|\n";
}

// The one place this file calls the library's internal group operations, whose signatures
// may change with the group dialog's code. What the operation gave back, as text.
static std::string RunGroupCommand(GroupCommand command, const FrontEndOptions *options, HWND details,
                                   HWND shortList)
{
    BuildGroupFilePaths(options);
    const ListPair lists = {{details, shortList}};
    RecList list = {};
    StartList(&list, 1024);
    std::string outcome;
    char name[GROUP_NAME_MAX + 1] = "";
    switch (command) {
    case SAVE_NEW_GROUP:
        outcome = std::to_string(SaveGroup(NULL, "New", (LONG)SendMessageA(shortList, LB_GETCOUNT, 0, 0), lists));
        break;
    case REMOVE_FRIENDS:
        AddRecAtTail(&list, "Friends", sizeof "Friends");
        outcome = std::to_string(RemoveGroups(&list));
        break;
    case LOAD_FRIENDS:
        SendMessageA(details, LB_RESETCONTENT, 0, 0);
        SendMessageA(shortList, LB_RESETCONTENT, 0, 0);
        outcome = std::to_string(LoadGroup(gb::ShortGroupLine("Friends").c_str(), lists, name,
                                           sizeof name)) +
                  " " + name + "\n" + Listed(details) + Listed(shortList);
        break;
    case CONFIRM_CHOSEN:
        outcome = std::to_string(GetSelectedKeys(lists, FORM_DETAILS, options, &list)) + "\n";
        for (const RecNode *node = list.Recs.First; node; node = node->Next)
            outcome += std::string(node->Data) + "\n";
        break;
    }
    FreeList(&list);
    return outcome;
}

class GroupCommandTest : public GroupFaultsTest {
protected:
    std::function<std::string()> Run(GroupCommand command)
    {
        return [=] { return RunGroupCommand(command, &options, details, shortList); };
    }
    // Lines in both lists: a details line and its short line each.
    void Show(const std::vector<std::pair<std::string, std::string>> &lines)
    {
        SendMessageA(details, LB_RESETCONTENT, 0, 0);
        SendMessageA(shortList, LB_RESETCONTENT, 0, 0);
        for (const auto &line : lines) {
            SendMessageA(details, LB_ADDSTRING, 0, (LPARAM)line.first.c_str());
            SendMessageA(shortList, LB_ADDSTRING, 0, (LPARAM)line.second.c_str());
        }
    }
    // The members of the group to save: two keys and a group.
    void ShowMembers()
    {
        Show({{gb::KeyLine("0xA11CE001", "Alice"), gb::ShortKeyLine("0xA11CE001", "Alice")},
              {FlaggedKey, gb::ShortKeyLine("0xB0B00002", "Bob")},
              {gb::GroupLine("Work"), gb::ShortGroupLine("Work")}});
    }
};

// ---- every write failing ---------------------------------------------------------------

TEST_F(GroupCommandTest, SaveKeepsTheGroupFileWholeAndSaysWhy)
{
    ShowMembers();
    WalkRewrite(GetModuleHandleA(NULL), RewriteWrites, SomeGroups(), {"saving a group", Run(SAVE_NEW_GROUP), true});
}

TEST_F(GroupCommandTest, RemoveKeepsTheGroupFileWholeAndSaysWhy)
{
    WalkRewrite(GetModuleHandleA(NULL), RewriteWrites, SomeGroups(), {"removing a group", Run(REMOVE_FRIENDS), true});
}

// ---- every file held -------------------------------------------------------------------

// A writer of the group file and of the temporary file is tried with saving and removing
// in tests/groupdialog group_store_kept_test, and of the group file with the expansion in
// tests/keysel selected_keys_test; those rows are left out here.
TEST_F(GroupCommandTest, HeldFiles)
{
    static const char KeyGroupError[] = "Key Group Error";
    auto groups = [&] { WriteGroupFile(SomeGroups()); };
    auto members = [&] {
        groups();
        ShowMembers();
    };
    auto chosen = [&] {
        groups();
        Show({{gb::GroupLine("Work"), gb::ShortGroupLine("Work")},
              {gb::KeyLine("0xCA201000", "Carol"), gb::ShortKeyLine("0xCA201000", "Carol")}});
        SendMessageA(details, LB_SETSEL, TRUE, 0);
        SendMessageA(details, LB_SETSEL, TRUE, 1);
    };
    const std::vector<std::string> files = {GroupFilePath(), TempFilePath()};
    const std::string group = GroupFilePath(), temp = TempFilePath();
    std::vector<HeldOpen> rows = {
        {"saving: the group file", group, false, HELD_BY_WRITER, members, Run(SAVE_NEW_GROUP), "0",
         {KeyGroupError}, files},
        {"saving: the temporary file", temp, true, HELD_BY_WRITER, members, Run(SAVE_NEW_GROUP), "0",
         {KeyGroupError}, files},
        {"removing: the group file", group, false, HELD_BY_WRITER, groups, Run(REMOVE_FRIENDS), "0",
         {KeyGroupError}, files},
        {"removing: the temporary file", temp, true, HELD_BY_WRITER, groups, Run(REMOVE_FRIENDS), "0",
         {KeyGroupError}, files},
        {"loading a group", group, false, 0, groups, Run(LOAD_FRIENDS), "0 \n|\n|\n", {}, files},
        // the chosen key is taken all the same; the group brings none of its keys
        {"expanding the chosen groups", group, false, HELD_BY_WRITER, chosen, Run(CONFIRM_CHOSEN),
         "2\n0xCA201000\t1024\t2001/02/03\tes    \tCarol\n", {}, files},
    };
    CheckHeldOpens(rows);
}
