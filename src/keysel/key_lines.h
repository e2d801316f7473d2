// The texts of the key lists: one line per user ID in two forms, for the details list and
// for the short list, and the key and user ID read back from a chosen details line.
// Platform-free.
//
//   details, a key's first line     key ID \t bits \t created \t usage status \t user ID \t expiry
//   short, a key's first line       usage status \t user ID \t key ID
//   details, a further user ID      \t\t\t\t user ID
//   short, a further user ID        \t user ID \t key ID
//
// Every line is built in a buffer of LIST_LINE_SIZE bytes and cut to fit; each field is read
// no further than its own buffer's size.
#ifndef QEL_KEYSEL_KEY_LINES_H
#define QEL_KEYSEL_KEY_LINES_H

#include <stddef.h>
#include <stdint.h>

enum { LIST_LINE_SIZE = 512 };  // a line of the key and group lists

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
// the first 10 characters, the user ID the text after the fourth tab (empty when there is
// none). Reads no further than `length` bytes of the line; keyId holds
// QEL_KEY_ID_TEXT_SIZE bytes, userId LIST_LINE_SIZE.
void SplitChosenKeyLine(const char *line, size_t length, char *keyId, char *userId);

#endif
