// The count of one open keyring's keys, as CountKeys makes it for each keyring of its chain:
// platform-free, so that it also runs in the native fuzz build.
#ifndef QEL_KEYRING_COUNT_H
#define QEL_KEYRING_COUNT_H

#include "qelw2x_32.h"

// The key ID text and first user ID of the last key counted. They keep their contents until
// a count counts a key.
extern char LastCountedKeyId[QEL_KEY_ID_TEXT_SIZE];
extern char LastCountedUserId[QEL_USER_ID_TEXT_SIZE];

// Counts the keys of the open keyring that pass the reader's filters (with skipInvalid,
// revoked, disabled and expired keys are not counted), up to the end of the keyring or the
// first fault, which is reported under `path` ("Cannot read keyring file"). Frees the key in
// hand; does not close the stream.
LONG CountOpenKeyring(const char *path, LONG skipInvalid);

#endif
