// The key and group lines read back by their columns (key_lines.h names them): what the
// group file's passes, the group dialog and the key selection dialog's confirm take from a
// line they find in a list or in a member record. Platform-free.
#ifndef QEL_KEYLINES_LINE_COLUMNS_H
#define QEL_KEYLINES_LINE_COLUMNS_H

#include <stddef.h>
#include "keylines/key_lines.h"

// The index just after the n-th tab of line (n at least 1), where column n begins, or the
// line's length when it has fewer tabs.
size_t TabFieldStart(const char *line, int n);
// The three-character status field of a key line, or null when the line ends before it.
char *StatusField(char *line);
const char *StatusField(const char *line);
// The status field holds "exp", "rev", "rem" or "dis": a key that is never expanded.
bool HasOldStatus(const char *line);
// Cuts a key line before its expiry column (at the tab before it); a line without one stays
// whole. Returns the length left.
size_t CutBeforeExpiry(char *line);
// The name in a details group line ("\t\t\tgroup \tNAME"), and in a short one ("group \tNAME":
// the text after its last tab).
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

#endif
