// The group dialog's file operations: saving a group from the member lists, removing
// groups, loading one group back into the member lists.
#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "common/fileopen.h"
#include "common/notify.h"
#include "common/text.h"
#include "groupdialog/group_store.h"
#include "groupfile/group_paths.h"
#include "groupfile/group_rewrite.h"
#include "keylines/line_columns.h"

enum { SAVED_MESSAGE_SIZE = 512 };

// ---- saving ----

// The header, then one member per line of the member lists, as the short line tells.
static void BuildGroupDef(GroupDef *def, const char *name, LONG count, const ListPair &members)
{
    char details[LIST_LINE_SIZE], shortLine[LIST_LINE_SIZE];
    GroupDefAdd(def, GROUP_KIND_HEADER, GROUP_SUB_GROUP, name);
    for (LONG i = 0; i < count && ReadPairLine(members, FORM_SHORT, i, shortLine); i++) {
        char sub;
        if (!StoredMemberSub(shortLine, &sub))
            continue;
        ReadPairLine(members, FORM_DETAILS, i, details);
        GroupDefAdd(def, GROUP_KIND_MEMBER, sub, details);
    }
}

struct SaveContext {
    const char *name;
    const GroupDef *def;
};

static CopyResult SavePass(GroupReader *in, FILE *out, void *context, bool *replace)
{
    const SaveContext *save = (const SaveContext *)context;
    return CopyReplacingGroup(in, out, save->name, save->def);
}

static void TellSaved(HWND owner, const char *name)
{
    char text[SAVED_MESSAGE_SIZE];
    snprintf(text, sizeof text, "Group: %s\nHas been saved in group file:\n%s", name, GroupFile.GroupFilePath);
    QelMessage(owner, text, "QEL Message", QEL_MB_OK);
}

bool SaveGroup(HWND owner, const char *name, LONG count, const ListPair &members)
{
    char cutName[GROUP_NAME_SIZE];
    CopyText(cutName, name, sizeof cutName);
    GroupDef def;
    GroupDefStart(&def);
    BuildGroupDef(&def, cutName, count, members);
    SaveContext save = {cutName, &def};
    RewriteResult result = def.failed ? REWRITE_NO_MEMORY : RewriteGroupFile(REWRITE_ANY, SavePass, &save);
    GroupDefFree(&def);
    if (result != REWRITE_DONE) {
        ReportGroupFileNotChanged(result);
        return false;
    }
    TellSaved(owner, cutName);
    return true;
}

// ---- removing ----

// The names of a record list, each with its terminator, copied into one block and put in a
// table (the list's own search tree may be a chain, and its records need not end in zero).
struct NameSet {
    char *names;
    NameTable table;
};

static bool CollectNames(NameSet *set, const RecList *list)
{
    size_t total = 1;
    for (const RecNode *node = list->Recs.First; node; node = node->Next)
        total += (size_t)(node->Size > 0 ? node->Size : 0) + 1;
    set->names = (char *)QelMalloc(total);
    if (!set->names || !NameTableStart(&set->table, (size_t)list->Recs.Count))
        return false;
    char *at = set->names;
    for (const RecNode *node = list->Recs.First; node; node = node->Next) {
        size_t n = node->Size > 0 ? strnlen(node->Data, (size_t)node->Size) : 0;
        memcpy(at, node->Data, n);
        at[n] = '\0';
        if (NameTableAdd(&set->table, at, 0) == NAME_NO_MEMORY)
            return false;
        at += n + 1;
    }
    return true;
}

static void FreeNames(NameSet *set)
{
    NameTableFree(&set->table);
    QelFree(set->names);
}

static CopyResult RemovePass(GroupReader *in, FILE *out, void *context, bool *replace)
{
    return CopyRemovingGroups(in, out, (const NameTable *)context);
}

bool RemoveGroups(const RecList *names)
{
    NameSet set = {};
    RewriteResult result = CollectNames(&set, names) ? RewriteGroupFile(REWRITE_NEEDS_GROUP_FILE, RemovePass, &set.table)
                                                     : REWRITE_NO_MEMORY;
    FreeNames(&set);
    ReportGroupFileNotChanged(result);
    return result == REWRITE_DONE;
}

// ---- loading ----

// The member lists being loaded: once they refuse a line, no more members are added.
struct MemberLines {
    ListPair lists;
    bool full;
};

// A member's short line is its details line from the type column on.
static void AddMemberLines(void *context, const char *text)
{
    MemberLines *members = (MemberLines *)context;
    if (!members->full)
        members->full = !ListPairAdd(members->lists, text, text + TabFieldStart(text, COLUMN_TYPE));
}

bool LoadGroup(const char *shortGroupLine, const ListPair &members, char *name, size_t nameSize)
{
    const char *wanted = ShortGroupName(shortGroupLine);
    FILE *in = OpenFileWithRetry(GroupFile.GroupFilePath, "rb");
    if (!in)
        return false;
    GroupReader reader;
    GroupReaderFromStream(&reader, in);
    MemberLines lines = {members, false};
    bool found;
    ReadGroupMembers(&reader, wanted, AddMemberLines, &lines, &found);
    fclose(in);
    if (found && nameSize > 0)
        CopyText(name, wanted, nameSize);
    return found;
}
