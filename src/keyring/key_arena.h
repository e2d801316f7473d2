// The storage of the current key: everything a key record owns (its body, user IDs and
// signatures) is carved from one arena that is emptied when the key is released, so
// reading a key costs no allocation per record and memory holds one key at a time.
#ifndef QEL_KEYRING_KEY_ARENA_H
#define QEL_KEYRING_KEY_ARENA_H

#include <stddef.h>

// n zeroed bytes, aligned for any record; null when out of memory.
void *KeyAlloc(size_t n);
// The same without zeroing, for bytes that are about to be read into.
void *KeyAllocRaw(size_t n);
// Releases all the current key holds (a key larger than the arena's own block gave its
// extra blocks back here).
void KeyArenaReset(void);

#endif
