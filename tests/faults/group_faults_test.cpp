// The group file rewrites of the DLL's exports, with each of its writes failing in turn: the
// "exp" marks the group list fill writes back, and a key's status written by FlagKeyMembers.
#include "group_faults.h"
#include "qel_library.h"

class ExportRewriteFaultTest : public GroupFaultsTest {};

TEST_F(ExportRewriteFaultTest, FillKeepsTheGroupFileWholeAndListsAllTheSame)
{
    GroupRewrite fill = {"the group list fill's marks", [&] {
                             SendMessageA(details, LB_RESETCONTENT, 0, 0);
                             SendMessageA(shortList, LB_RESETCONTENT, 0, 0);
                             LONG result = FillListBoxWithGroups(NULL, details, shortList, NULL, NULL, &options);
                             return std::to_string(result) + "\n" + ListText(details) + ListText(shortList);
                         },
                         false};
    WalkRewrite(QelLibrary(), AllFileWrites, SomeGroups(), fill);
}

TEST_F(ExportRewriteFaultTest, FlagKeepsTheGroupFileWholeAndSaysWhy)
{
    GroupRewrite flag = {"flagging a key's members", [&] {
                             std::string bob = FlaggedKey;
                             RecNode key = {};
                             key.Data = &bob[0];
                             key.Size = (LONG)bob.size() + 1;
                             return std::to_string(FlagKeyMembers(&key, "rev", 0, &options));
                         },
                         true};
    WalkRewrite(QelLibrary(), AllFileWrites, SomeGroups(), flag);
}
