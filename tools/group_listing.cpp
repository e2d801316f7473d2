// Each group, then each of its members:
//
//   group Friends
//     key           0xA11CE001  -    Alice Example <alice@example.org>
//     continuation                   Alice Example <alice@work.example.com>
//     group         Project
//     groupx        Old keys
//
// A key shows its key ID, its status (exp, rev, dis, rem, the days left, or - for none) and
// its user ID; a continuation line (a further user ID of the key above) its user ID; a group
// member its label and the member group's name.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "group_listing.h"
#include "groupfile/group_file.h"
#include "keylines/line_columns.h"

enum { LISTED = 0, NOT_LISTED = 1 };

static bool ReadWholeFile(const char *path, std::vector<unsigned char> *bytes)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    unsigned char block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, f)) > 0)
        bytes->insert(bytes->end(), block, block + n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// Column n of a line, up to the next tab.
static std::string Column(const char *line, int n)
{
    const char *start = n == 0 ? line : line + TabFieldStart(line, n);
    return std::string(start, strcspn(start, "\t"));
}

// The status field as a reader wants it: "-" for blanks, a day count without its padding.
static std::string StatusText(const char *line)
{
    const char *field = StatusField(line);
    if (!field)
        return "?";
    std::string status(field, STATUS_LENGTH);
    status.erase(0, status.find_first_not_of(' '));
    return status.empty() ? "-" : status;
}

static void PrintKeyMember(const char *text)
{
    if (text[0] == '\t')
        printf("  %-12s  %-10s  %-3s  %s\n", "continuation", "", "", Column(text, COLUMN_USER_ID).c_str());
    else
        printf("  %-12s  %-10s  %-3s  %s\n", "key", Column(text, COLUMN_KEY_ID).c_str(), StatusText(text).c_str(),
               Column(text, COLUMN_USER_ID).c_str());
}

static void PrintGroupMember(const char *text)
{
    const char *label = text + TabFieldStart(text, COLUMN_TYPE);
    printf("  %-12s  %s\n", strncmp(label, "groupx", 6) == 0 ? "groupx" : "group", DetailsGroupName(text));
}

struct Tally {
    int groups = 0, members = 0;
    bool inGroup = false;
};

static void PrintRecord(const GroupRec &rec, Tally *tally)
{
    if (rec.Kind == GROUP_KIND_HEADER) {
        printf("group %s\n", rec.Text);
        tally->groups++;
        tally->inGroup = true;
        return;
    }
    if (!tally->inGroup) {
        printf("(before the first group: members of no group)\n");
        tally->inGroup = true;  // said once
    }
    tally->members++;
    if (rec.Kind == GROUP_KIND_MEMBER && rec.Sub == GROUP_SUB_KEY)
        PrintKeyMember(rec.Text);
    else if (rec.Kind == GROUP_KIND_MEMBER && rec.Sub == GROUP_SUB_GROUP)
        PrintGroupMember(rec.Text);
    else
        printf("  record of kind '%c' and sub '%c': %s\n", rec.Kind, rec.Sub, rec.Text);
}

// Why the reader stopped at offset: what the bytes there say.
static void ReportDamage(const char *path, const std::vector<unsigned char> &bytes, size_t offset)
{
    size_t left = bytes.size() - offset;
    fprintf(stderr, "qelhost: %s: damaged at offset %lu: ", path, (unsigned long)offset);
    if (left < GROUP_REC_LENGTH_BYTES) {
        fprintf(stderr, "the length is cut short (%lu byte left)\n", (unsigned long)left);
        return;
    }
    int32_t length = GroupRecLengthAt(&bytes[offset]);
    if (!GroupRecLengthValid(length))
        fprintf(stderr, "bad length %ld (a record is %d to %d bytes)\n", (long)length, GROUP_REC_MIN_LENGTH,
                GROUP_REC_SIZE);
    else
        fprintf(stderr, "truncated record: its length says %ld bytes, %lu are left\n", (long)length,
                (unsigned long)left);
}

int ListGroupFile(const char *path)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        fprintf(stderr, "qelhost: cannot read %s\n", path);
        return NOT_LISTED;
    }
    GroupReader reader;
    GroupReaderFromMemory(&reader, bytes.data(), bytes.size());
    GroupRec rec;
    Tally tally;
    size_t offset = 0;
    GroupRead read;
    while ((read = ReadGroupRec(&rec, &reader)) == GROUP_READ_RECORD) {
        PrintRecord(rec, &tally);
        offset += GroupRecLength(&rec);
    }
    printf("%d groups, %d member records\n", tally.groups, tally.members);
    fflush(stdout);
    if (read == GROUP_READ_DAMAGED) {
        ReportDamage(path, bytes, offset);
        return NOT_LISTED;
    }
    return LISTED;
}
