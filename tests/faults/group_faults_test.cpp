// The group file rewrites of the DLL's exports, with each of its writes failing in turn: the
// "exp" marks the group list fill writes back, and a key's status written by FlagKeyMembers.
#include <time.h>
#include "group_faults.h"
#include "qel_library.h"
#include "test_dates.h"

static std::string Key(const char *id, const char *name, const char *status = "   ",
                       const std::string &expiry = "Never")
{
    return gb::KeyLine(id, name, status, expiry);
}

// Groups enough for a rewrite of some records, one key among them expired yesterday (the
// fill marks it "exp") and one that FlagKeyMembers is given, in two groups.
static gb::GroupFile SomeGroups()
{
    return gb::GroupFile()
        .Header("Friends")
        .Key(Key("0xA11CE001", "Alice"))
        .Key(Key("0xB0B00002", "Bob"))
        .Key(Key("0x0DD00003", "Expired", "  5", UtcDate(time(NULL) - DAY)))
        .Header("Work")
        .Group("Friends")
        .Key(Key("0xB0B00002", "Bob"))
        .Continuation("Bob at work")
        .Header("Empty");
}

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
    WalkRewrite(QelLibrary(), SomeGroups(), fill);
}

TEST_F(ExportRewriteFaultTest, FlagKeepsTheGroupFileWholeAndSaysWhy)
{
    GroupRewrite flag = {"flagging a key's members", [&] {
                             std::string bob = Key("0xB0B00002", "Bob");
                             RecNode key = {};
                             key.Data = &bob[0];
                             key.Size = (LONG)bob.size() + 1;
                             return std::to_string(FlagKeyMembers(&key, "rev", 0, &options));
                         },
                         true};
    WalkRewrite(QelLibrary(), SomeGroups(), flag);
}
