// The columns of the key and group lines, read back.
#include <string.h>
#include "keylines/line_columns.h"
#include "keyring/key_status.h"

// The n-th tab of line, or null when it has fewer.
static const char *NthTab(const char *line, int n)
{
    // Counts tabs down from n; with n of zero or less the count never reaches zero, so the scan
    // runs to the terminator and returns null.
    for (const char *p = line; *p; p++)
        if (*p == '\t' && --n == 0)
            return p;
    return NULL;
}

size_t TabFieldStart(const char *line, int n)
{
    const char *tab = NthTab(line, n);
    // Example: for "\t\t\tgroup \tNAME" and n = 4 the fourth tab sits at index 9, so column 4
    // begins at index 10.
    return tab ? (size_t)(tab - line) + 1 : strlen(line);
}

const char *StatusField(const char *line)
{
    size_t at = TabFieldStart(line, COLUMN_TYPE) + STATUS_OFFSET;
    // strnlen bounded at the field's end tells, without reading past the terminator, whether the
    // line reaches the last status character; a shorter line gives null.
    return strnlen(line, at + STATUS_LENGTH) >= at + STATUS_LENGTH ? line + at : NULL;
}

char *StatusField(char *line)
{
    return const_cast<char *>(StatusField(static_cast<const char *>(line)));
}

bool HasOldStatus(const char *line)
{
    const char *status = StatusField(line);
    return status && KeyStatusIsOld(KeyStatusOfField(status));
}

size_t CutBeforeExpiry(char *line)
{
    char *tab = const_cast<char *>(NthTab(line, COLUMN_EXPIRY));
    if (!tab)
        return strlen(line);  // no expiry column to cut
    *tab = '\0';
    return (size_t)(tab - line);
}

const char *DetailsGroupName(const char *line)
{
    return line + TabFieldStart(line, COLUMN_USER_ID);
}

const char *ShortGroupName(const char *line)
{
    const char *tab = strrchr(line, '\t');
    return tab ? tab + 1 : line;
}

bool IsDetailsGroupLine(const char *line)
{
    // A line with fewer than three tabs yields the index of its terminator here, which is not 'g',
    // so it counts as a key line.
    return line[TabFieldStart(line, COLUMN_TYPE)] == 'g';
}

ShortLineKind KindOfShortLine(const char *shortLine)
{
    switch (shortLine[0]) {
    case 'g':  return SHORT_LINE_GROUP;
    case '\t': return SHORT_LINE_CONTINUATION;
    case ' ':  return SHORT_LINE_BLANK;
    default:   return SHORT_LINE_KEY;
    }
}

bool GoesOnEntryAbove(const char *shortLine)
{
    ShortLineKind kind = KindOfShortLine(shortLine);
    return kind == SHORT_LINE_CONTINUATION || kind == SHORT_LINE_BLANK;
}
