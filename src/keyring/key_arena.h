// The storage of the current key: everything a key record owns (its body, user IDs and
// signatures) is carved from one arena that is emptied when the key is released, so
// reading a key costs no allocation per record and memory holds one key at a time.
#ifndef QEL_KEYRING_KEY_ARENA_H
#define QEL_KEYRING_KEY_ARENA_H

#include <stddef.h>

enum { KEY_ARENA_ALIGNMENT = 8 };

// The free room of the block in hand, taken from in place by KeyAllocRaw: a key takes
// several pieces, and a call for each cost as much as reading them. Only this file's
// functions and key_arena.cpp touch it.
struct KeyArenaRoom {
    unsigned char *next;  // the first free byte, aligned
    size_t left;          // free bytes from next on, a multiple of KEY_ARENA_ALIGNMENT
};
extern KeyArenaRoom KeyArenaFree;

// KeyAllocRaw when the block in hand has no room: a new block of its own.
void *KeyAllocInNewBlock(size_t n);

// n bytes, not zeroed, aligned for any record; null when out of memory.
inline void *KeyAllocRaw(size_t n)
{
    if (n > KeyArenaFree.left)
        return KeyAllocInNewBlock(n);
    // left is a multiple of the alignment, so n rounded up still fits
    size_t taken = (n + KEY_ARENA_ALIGNMENT - 1) & ~(size_t)(KEY_ARENA_ALIGNMENT - 1);
    void *p = KeyArenaFree.next;
    KeyArenaFree.next += taken;
    KeyArenaFree.left -= taken;
    return p;
}

// Gives back the end of the piece last taken: of the `taken` bytes at p, only the first
// `kept` stay in use. Nothing happens when p is not the last piece taken.
inline void KeyArenaShrinkLast(void *p, size_t taken, size_t kept)
{
    size_t roundedTaken = (taken + KEY_ARENA_ALIGNMENT - 1) & ~(size_t)(KEY_ARENA_ALIGNMENT - 1);
    size_t roundedKept = (kept + KEY_ARENA_ALIGNMENT - 1) & ~(size_t)(KEY_ARENA_ALIGNMENT - 1);
    if ((unsigned char *)p + roundedTaken != KeyArenaFree.next || roundedKept > roundedTaken)
        return;
    KeyArenaFree.next = (unsigned char *)p + roundedKept;
    KeyArenaFree.left += roundedTaken - roundedKept;
}

// Releases all the current key holds (a key larger than the arena's own block gave its
// extra blocks back here).
void KeyArenaReset(void);

#endif
