// The lines of the key lists, in their two forms, for the details list and for the short
// list: one line per user ID of a key, and one line per group. The group file stores the
// details lines as they are (a group's members), so its passes, the dialogs and the lists
// all read them back by the columns named here. Platform-free.
//
//   details, a key's first line     key ID \t bits \t created \t usage status \t user ID \t expiry
//   short, a key's first line       usage status \t user ID \t key ID
//   details, a further user ID      \t\t\t\t user ID
//   short, a further user ID        \t user ID \t key ID
//   details, a group                \t\t\t group \t name      ("groupx": it holds an old key)
//   short, a group                  group \t name
//
// Every line is built in a buffer of LIST_LINE_SIZE bytes and cut to fit; each field is read
// no further than its own buffer's size. Reading the lines back: line_columns.h.
#ifndef QEL_KEYLINES_KEY_LINES_H
#define QEL_KEYLINES_KEY_LINES_H

#include <stddef.h>
#include <stdint.h>
#include "keyring/key_status.h"

enum { LIST_LINE_SIZE = 512 };  // a line of the key and group lists

// The columns of a details line: column c begins after the line's c-th tab.
enum DetailsColumn {
    COLUMN_KEY_ID = 0,
    COLUMN_BITS = 1,
    COLUMN_CREATED = 2,
    COLUMN_TYPE = 3,        // usage, a blank, the status field; a group line's label
    COLUMN_USER_ID = 4,     // a key's user ID; a group line's name
    COLUMN_EXPIRY = 5,      // "Never" or "YYYY/MM/DD"
};

// The columns of a short line.
enum ShortColumn {
    SHORT_COLUMN_TYPE = 0,
    SHORT_COLUMN_USER_ID = 1,   // a key's user ID; a group line's name
    SHORT_COLUMN_KEY_ID = 2,
};

// The fields' widths within their columns.
enum {
    KEY_ID_LENGTH = 10,                     // "0x" and eight hexadecimal digits
    USAGE_LENGTH = 2,                       // "es", "e " or "s "
    STATUS_OFFSET = USAGE_LENGTH + 1,       // the status field, after the usage and a blank
    STATUS_LENGTH = KEY_STATUS_TEXT_LENGTH, // "exp", "rev", "dis", "rem", a day count or blanks
    DATE_LENGTH = 10,                       // "YYYY/MM/DD"
};

// What a line shows of a key and one of its user IDs, in the reader's and the status texts'
// buffers (QEL_KEY_ID_TEXT_SIZE, QEL_DATE_TEXT_SIZE, QEL_USAGE_TEXT_SIZE, ...).
struct KeyLineFields {
    const char *keyId;
    int32_t bits;
    const char *created;
    const char *usage;
    const char *status;
    const char *userId;
    const char *expiry;
};

// The two lines of a key's first user ID.
void FormatFirstKeyLines(const KeyLineFields &key, char *details, char *shortLine);
// The two lines of a further user ID of the same key.
void FormatContinuationLines(const KeyLineFields &key, char *details, char *shortLine);

// The two lines of a group among the keys: "\t\t\tgroup \tNAME" and "group \tNAME", with
// "groupx" for a group that holds an old key.
void FormatGroupLines(const char *name, bool holdsOldKey, char *details, char *shortLine);

// The column names over each list.
void FormatDetailsHeader(char *line);
void FormatShortHeader(char *line);

// A chosen key as its details line holds it, cut before the expiry column: the key ID is
// the first KEY_ID_LENGTH characters, the user ID the text of its user ID column (empty when
// there is none). Reads no further than `length` bytes of the line; keyId holds
// QEL_KEY_ID_TEXT_SIZE bytes, userId LIST_LINE_SIZE.
void SplitChosenKeyLine(const char *line, size_t length, char *keyId, char *userId);

#endif
