// The lines of the override file "beqel.ini" and of the older settings files, without any
// platform call, so that they also build natively for fuzzing. migrate.cpp reads the files
// and makes the profile calls.
//
// Both kinds of file are read with fgets into INI_LINE_SIZE bytes: a line of up to
// INI_LINE_SIZE - 1 characters (its newline included) arrives whole, a longer one in pieces
// of at most that many, and every piece is handled as a line of its own.
#ifndef QEL_SETTINGS_INI_LINES_H
#define QEL_SETTINGS_INI_LINES_H

#define INI_LINE_SIZE 128

// ---- the override file -----------------------------------------------------------------

enum OverrideLineKind {
    OVERRIDE_BLANK,      // nothing but blanks, tabs or a comment
    OVERRIDE_HEADER,     // a line beginning with "[": section says which
    OVERRIDE_ENTRY,      // key=value: key and value are set
    OVERRIDE_NO_EQUALS,  // text without "=": ignored
    OVERRIDE_NO_KEY,     // "=value": ignored, the settings file gets no key without a name
};

struct OverrideLine {
    OverrideLineKind kind;
    // OVERRIDE_HEADER: "QEL" for exactly "[QEL]", "QELW" for exactly "[QELW]", and "" for
    // any other header (other sections, lower case, blanks inside the brackets)
    const char *section;
    char key[INI_LINE_SIZE];    // OVERRIDE_ENTRY: not empty, no blank or tab at either end
    char value[INI_LINE_SIZE];  // OVERRIDE_ENTRY: no blank or tab at either end; empty deletes
};

// One line as fgets gave it: cut at its first ";", blanks and tabs trimmed at both ends
// (and the newline at its end), then classified. Only the first INI_LINE_SIZE - 1
// characters are looked at. key and value are empty unless the line is an entry.
void ParseOverrideLine(const char *line, OverrideLine *out);

// The override file as a whole, line by line: entries count only under [QEL] or [QELW], and
// any other header stops them until the next of those two. Start with section "" (before
// any header); each call takes the next line as fgets gave it and returns true when the line
// is an entry to write into `section` of the settings file (an empty value deletes the key).
struct OverrideReading {
    const char *section;  // the section of the last header: "QEL", "QELW" or ""
};
bool NextOverrideEntry(OverrideReading *reading, const char *line, OverrideLine *entry);

// ---- the older settings files ----------------------------------------------------------

// The first "[vqel]" or "[vqelw]" in the line, in any case, becomes "[qel] " or "[qelw] ":
// the old section names are rewritten in place so the line keeps its length. Lines
// shorter than six characters stay as they are. true when a name was rewritten.
bool RenameOldSectionHeader(char *line);

#endif
