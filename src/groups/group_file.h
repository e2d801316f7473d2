// The group definition file: its records, reading and writing them, and the columns of the
// key and group lines that member records hold. Platform-free: no window calls, so it also
// builds natively for the sanitizer and fuzz build.
//
// The file is a plain sequence of records, with no file header, count or padding:
//
//   offset 0  2 bytes  Length, little-endian: the whole record, these two bytes and the
//                      terminator included (the text's length + 5)
//          2  1 byte   Kind: 'P' a group header, 'M' a member
//          3  1 byte   Sub:  'G' a header or a member that is a group, 'K' a key member
//          4  ...      Text, then one zero byte
//
// A group is a header (its text the group name) followed by its members: key members hold
// a key's line of the details list (or one of its continuation lines, which begin with a
// tab), group members the group's details line ("\t\t\tgroup \tNAME", or "groupx" when the
// group was shown holding old keys). Records before the first header belong to no group.
//
// Reading: start a GroupReader on a stream or on bytes in memory, then ReadGroupRec until it
// returns something other than GROUP_READ_RECORD. GROUP_READ_END means the file ended exactly
// between two records; GROUP_READ_DAMAGED means anything else (a length cut short, a length
// out of range, a record whose bytes end before its length, or a stream read error). Both
// are final: every later read returns the same.
#ifndef QEL_GROUPS_GROUP_FILE_H
#define QEL_GROUPS_GROUP_FILE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include "common/block_reader.h"
#include "keyring/key_status.h"

enum {
    GROUP_REC_SIZE = 356,         // the buffer of one record, and so the longest record
    GROUP_REC_LENGTH_BYTES = 2,   // the length field
    GROUP_REC_HEADER = 4,         // the length, the kind and the sub
    GROUP_REC_MIN_LENGTH = 5,     // an empty text: the header and the terminator
    GROUP_TEXT_MAX = 351,         // the longest text: the record buffer less header and terminator
    GROUP_NAME_MAX = 126,         // the longest group name a save stores
    GROUP_NAME_SIZE = GROUP_NAME_MAX + 1,
    GROUP_FILE_PATH_SIZE = 256,   // the group file's path
    GROUP_TEMP_PATH_SIZE = 272,   // the temporary file's path
};

// Kinds and subs.
enum : char {
    GROUP_KIND_HEADER = 'P',
    GROUP_KIND_MEMBER = 'M',
    GROUP_SUB_GROUP = 'G',
    GROUP_SUB_KEY = 'K',
};

// Columns of the lines that members hold (counted in tabs from the start of a line).
enum {
    COLUMN_TYPE = 3,              // usage, a blank, the three-character status field
    COLUMN_GROUP_NAME = 4,        // a details group line's name; a key line's user ID
    COLUMN_EXPIRY = 5,            // a key line's expiry date, "Never" or "YYYY/MM/DD"
    STATUS_OFFSET = 3,            // the status field within the type column
    STATUS_LENGTH = KEY_STATUS_TEXT_LENGTH,
    DATE_LENGTH = 10,             // "YYYY/MM/DD"
    KEY_ID_LENGTH = 10,           // "0x" and eight hexadecimal digits
};

struct GroupRec {
    unsigned char Length[2];
    char Kind;
    char Sub;
    char Text[GROUP_TEXT_MAX + 1];
};
static_assert(sizeof(GroupRec) == GROUP_REC_SIZE, "a group record is 356 bytes");
static_assert(offsetof(GroupRec, Text) == GROUP_REC_HEADER, "the text follows the length, kind and sub");

enum GroupRead {
    GROUP_READ_RECORD = 0,        // a whole record is in the buffer
    GROUP_READ_END,               // the file ended cleanly between two records
    GROUP_READ_DAMAGED,           // the file ended inside a record, or could not be read
};

enum { GROUP_READ_BLOCK = 8192 };

// A bounded cursor over the group file, in blocks from the stream when there is one.
struct GroupReader {
    BlockReader in;
    GroupRead state;              // GROUP_READ_RECORD until the end or damage is met
    unsigned char block[GROUP_READ_BLOCK];
};

void GroupReaderFromStream(GroupReader *reader, FILE *stream);
void GroupReaderFromMemory(GroupReader *reader, const void *bytes, size_t size);

// Reads the next record into rec. Its text always ends with a zero inside the buffer: the
// record's last byte is taken as its terminator, whatever the file holds there.
GroupRead ReadGroupRec(GroupRec *rec, GroupReader *reader);

// A record of `length` bytes (as the length field gives it) fits the format and the buffer.
bool GroupRecLengthValid(int32_t length);
// The length field of the two bytes at p, read as a signed number.
int32_t GroupRecLengthAt(const unsigned char *p);

// Sets the record's length from its text (cut to GROUP_TEXT_MAX) and writes the record;
// true when all of it was written.
bool WriteGroupRec(GroupRec *rec, FILE *out);
// Fills rec with a kind, a sub and a text (cut to GROUP_TEXT_MAX) and its length.
void SetGroupRec(GroupRec *rec, char kind, char sub, const char *text);
size_t GroupRecLength(const GroupRec *rec);

// The bytes of several records, built up to be written as one block (a group definition
// ready to be put into the file).
struct GroupDef {
    unsigned char *bytes;
    size_t used, size;
    bool failed;                  // an addition found no memory; the block is incomplete
};
void GroupDefStart(GroupDef *def);
bool GroupDefAdd(GroupDef *def, char kind, char sub, const char *text);
void GroupDefFree(GroupDef *def);

// ---- the columns of a line ----

// The index just after the n-th tab of line (n at least 1), or the line's length when it
// has fewer tabs.
size_t TabFieldStart(const char *line, int n);
// The three-character status field of a key line, or null when the line ends before it.
char *StatusField(char *line);
const char *StatusField(const char *line);
// The status field holds "exp", "rev", "rem" or "dis": a key that is never expanded.
bool HasOldStatus(const char *line);
// Cuts a key line before its expiry column (at its fifth tab); a line without one stays
// whole. Returns the length left.
size_t CutBeforeExpiry(char *line);
// The name in a details group line ("\t\t\tgroup \tNAME"), and in a short one ("group \tNAME").
const char *DetailsGroupName(const char *line);
const char *ShortGroupName(const char *line);
// A details line is a group line: it has 'g' where the type column begins.
bool IsDetailsGroupLine(const char *line);

// What a line of a short list is, by its first character: a group line ("group \tNAME"), a
// continuation line (a tab: a key's further user ID), a blank line (a key line whose usage
// text is empty: it goes on the entry above it, and a save does not store it) or a key's
// first line.
enum ShortLineKind {
    SHORT_LINE_KEY,
    SHORT_LINE_GROUP,
    SHORT_LINE_CONTINUATION,
    SHORT_LINE_BLANK,
};
ShortLineKind KindOfShortLine(const char *shortLine);
// The line goes on the entry above it (a continuation or a blank line).
bool GoesOnEntryAbove(const char *shortLine);
// How a save stores the member a line pair stands for, by its short line: false for a line
// that is not stored (a blank line); otherwise *sub is GROUP_SUB_GROUP for a group line and
// GROUP_SUB_KEY for a key's first or continuation line, whose details line is the record's text.
bool StoredMemberSub(const char *shortLine, char *sub);

#endif
