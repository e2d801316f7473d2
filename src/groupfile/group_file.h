// The group definition file: its records, reading and writing them. Platform-free: no window
// calls, so it also builds natively for the sanitizer and fuzz build.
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
// group was shown holding old keys); keylines/ reads them by their columns. Records before
// the first header belong to no group.
//
// Reading: start a GroupReader on a stream or on bytes in memory, then ReadGroupRec until it
// returns something other than GROUP_READ_RECORD. GROUP_READ_END means the file ended exactly
// between two records; GROUP_READ_DAMAGED means anything else (a length cut short, a length
// out of range, a record whose bytes end before its length, or a stream read error). Both
// are final: every later read returns the same.
#ifndef QEL_GROUPFILE_GROUP_FILE_H
#define QEL_GROUPFILE_GROUP_FILE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include "common/block_reader.h"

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
// The same over bytes in memory: for the tests and the fuzz targets, which read made-up files
// without writing them.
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

// How a save stores the member a line pair stands for, by its short line: false for a line
// that is not stored (a blank line); otherwise *sub is GROUP_SUB_GROUP for a group line and
// GROUP_SUB_KEY for a key's first or continuation line, whose details line is the record's text.
bool StoredMemberSub(const char *shortLine, char *sub);

#endif
