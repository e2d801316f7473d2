// The copy passes of a rewrite and the reading of one group's members.
#include <string.h>
#include "common/ascii.h"
#include "groupfile/group_passes.h"
#include "keylines/line_columns.h"
#include "keyring/key_status.h"

enum {
    SEARCH_TEXT_SIZE = 352,       // a lower-cased search text
    SEARCH_NAME_SIZE = 336,       // a lower-cased group name, as the search compares it
};

static bool IsHeader(const GroupRec *rec)
{
    return rec->Kind == GROUP_KIND_HEADER;
}

// The pass's result once the reading has stopped.
static CopyResult EndOfCopy(GroupRead how)
{
    return how == GROUP_READ_END ? COPY_DONE : COPY_DAMAGED;
}

static bool WriteBlock(const GroupDef *def, FILE *out)
{
    return def->used == 0 || fwrite(def->bytes, 1, def->used, out) == def->used;
}

CopyResult CopyReplacingGroup(GroupReader *in, FILE *out, const char *name, const GroupDef *def)
{
    GroupRec rec;
    GroupRead how = GROUP_READ_END;
    bool copying = true, replaced = false;
    while (in && (how = ReadGroupRec(&rec, in)) == GROUP_READ_RECORD) {
        bool written;
        if (IsHeader(&rec) && strcmp(rec.Text, name) == 0) {
            written = WriteBlock(def, out);  // in place of the old definition
            replaced = true;
            copying = false;
        } else {
            if (IsHeader(&rec))
                copying = true;
            written = !copying || WriteGroupRec(&rec, out);
        }
        if (!written)
            return COPY_WRITE_FAILED;
    }
    if (how != GROUP_READ_END)
        return COPY_DAMAGED;
    return replaced || WriteBlock(def, out) ? COPY_DONE : COPY_WRITE_FAILED;
}

static bool Named(const NameTable *names, const char *name)
{
    return NameTableFind(names, name) != NAME_ABSENT;
}

CopyResult CopyRemovingGroups(GroupReader *in, FILE *out, const NameTable *names)
{
    GroupRec rec;
    GroupRead how;
    bool keeping = true;
    while ((how = ReadGroupRec(&rec, in)) == GROUP_READ_RECORD) {
        bool keep;
        if (IsHeader(&rec))
            keep = keeping = !Named(names, rec.Text);
        else
            keep = keeping && !(rec.Sub == GROUP_SUB_GROUP && Named(names, DetailsGroupName(rec.Text)));
        if (keep && !WriteGroupRec(&rec, out))
            return COPY_WRITE_FAILED;
    }
    return EndOfCopy(how);
}

// ---- the old-key marking pass ----

// The group whose line waits until its members have been judged.
struct PendingGroup {
    bool pending;
    bool holdsOldKey;
    char name[GROUP_TEXT_MAX + 1];
};

static void AddPendingLine(PendingGroup *group, GroupLineFn addLine, void *context)
{
    if (group->pending)
        addLine(context, group->name, group->holdsOldKey);
    group->pending = false;
}

static bool NameHoldsSearch(const char *name, const char *lowerSearch)
{
    char lowerName[SEARCH_NAME_SIZE];
    AsciiLowerCopy(lowerName, name, sizeof lowerName);
    return strstr(lowerName, lowerSearch) != NULL;
}

// A key member is old by its status, or by an expiry date that is today or earlier, which
// is then marked "exp" in its status field.
static bool JudgeKeyMember(char *text, const char *today)
{
    if (HasOldStatus(text))
        return true;
    const char *expiry = text + TabFieldStart(text, COLUMN_EXPIRY);
    if (strcmp(expiry, "Never") == 0 || strncmp(expiry, today, DATE_LENGTH) > 0)
        return false;
    if (char *status = StatusField(text))
        memcpy(status, OldStatusText(KEY_STATUS_EXPIRED), STATUS_LENGTH);
    return true;
}

static bool IsJudgedKeyMember(const GroupRec *rec)
{
    return rec->Sub == GROUP_SUB_KEY && rec->Text[TabFieldStart(rec->Text, COLUMN_TYPE)] != '\t';
}

CopyResult MarkOldKeys(GroupReader *in, FILE *out, const char *searchText, const char *today,
                       GroupLineFn addLine, void *context, bool *anyOld)
{
    char lowerSearch[SEARCH_TEXT_SIZE];
    AsciiLowerCopy(lowerSearch, searchText ? searchText : "", sizeof lowerSearch);
    PendingGroup group = {};
    GroupRec rec;
    GroupRead how;
    bool writeFailed = false;
    *anyOld = false;
    while ((how = ReadGroupRec(&rec, in)) == GROUP_READ_RECORD) {
        if (IsHeader(&rec)) {
            AddPendingLine(&group, addLine, context);
            group.holdsOldKey = false;
            group.pending = NameHoldsSearch(rec.Text, lowerSearch);
            if (group.pending)
                memcpy(group.name, rec.Text, strlen(rec.Text) + 1);
        } else if (IsJudgedKeyMember(&rec) && JudgeKeyMember(rec.Text, today)) {
            group.holdsOldKey = true;
            *anyOld = true;
        }
        // the listing does not depend on the copy: after a failed write the rest is only read
        if (out && !writeFailed && !WriteGroupRec(&rec, out))
            writeFailed = true;
    }
    AddPendingLine(&group, addLine, context);
    return writeFailed ? COPY_WRITE_FAILED : EndOfCopy(how);
}

// ---- the status flagging pass ----

CopyResult FlagKeyMembersPass(GroupReader *in, FILE *out, const char *keyLine, const char *status,
                              bool *changed)
{
    size_t n = strnlen(status, STATUS_LENGTH);
    GroupRec rec;
    GroupRead how;
    *changed = false;
    while ((how = ReadGroupRec(&rec, in)) == GROUP_READ_RECORD) {
        char *field;
        if (rec.Sub == GROUP_SUB_KEY && strncmp(rec.Text, keyLine, KEY_ID_LENGTH) == 0 &&
            (field = StatusField(rec.Text)) != NULL) {
            memcpy(field, status, n);
            *changed = true;
        }
        if (!WriteGroupRec(&rec, out))
            return COPY_WRITE_FAILED;
    }
    return EndOfCopy(how);
}

// ---- one group's members ----

GroupRead ReadGroupMembers(GroupReader *in, const char *name, GroupMemberFn member, void *context,
                           bool *found)
{
    GroupRec rec;
    GroupRead how;
    *found = false;
    while ((how = ReadGroupRec(&rec, in)) == GROUP_READ_RECORD) {
        if (IsHeader(&rec)) {
            if (*found)
                return GROUP_READ_RECORD;  // the group has ended
            *found = strcmp(rec.Text, name) == 0;
        } else if (*found) {
            member(context, rec.Text);
        }
    }
    return how;
}
