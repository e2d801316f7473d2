// A key's status: what the key lists, the walk, the count and the group file judge a key by.
// Inside the library it is this enum; its three-character text is made where it is shown
// (the key lines, KeySelGetNextKey's status buffer) or stored (a group member's status
// field), and read back from a stored line with KeyStatusOfField. Platform-free.
#ifndef QEL_KEYRING_KEY_STATUS_H
#define QEL_KEYRING_KEY_STATUS_H

#include <stdint.h>

enum KeyStatus {
    KEY_STATUS_GOOD,       // usable; never expires, or more than 999 days left: "   "
    KEY_STATUS_DAYS_LEFT,  // usable, 1 to 999 days left: the days, "%3d"
    KEY_STATUS_EXPIRED,    // "exp": its expiry date is today or has passed
    KEY_STATUS_REVOKED,    // "rev"
    KEY_STATUS_DISABLED,   // "dis": its trust byte disables it
    KEY_STATUS_REMOVED,    // "rem": a group member whose key the main program removed (the
                           // reader never gives it)
};

enum { KEY_STATUS_TEXT_LENGTH = 3 };

// Expired, revoked, disabled or removed: a key the lists leave out unless asked, the count
// skips when asked, and a group never expands.
inline bool KeyStatusIsOld(KeyStatus status)
{
    return status >= KEY_STATUS_EXPIRED;
}

// The text of an old status ("exp", "rev", "dis", "rem"); null for a usable one, whose text
// depends on its days left (FormatStatusText in reader.h).
const char *OldStatusText(KeyStatus status);

// The status the first three characters of a stored status field give: an old status's text,
// or KEY_STATUS_GOOD for anything else (blanks, a day count).
KeyStatus KeyStatusOfField(const char *field);

#endif
