#include <stdlib.h>
#include "common/alloc.h"
#include "keyring/key_arena.h"

struct ArenaBlock {
    ArenaBlock *next;
    size_t size;
};

enum { FIRST_BLOCK_BYTES = 64 * 1024 };

// The room a block's header takes at its start.
static const size_t HEADER_ROOM = (sizeof(ArenaBlock) + KEY_ARENA_ALIGNMENT - 1) & ~(size_t)(KEY_ARENA_ALIGNMENT - 1);

// The first block is the library's own and serves every ordinary key. It starts as zeros
// (no initialised data in the DLL) and is set up by its first use.
static union {
    ArenaBlock header;
    unsigned char bytes[FIRST_BLOCK_BYTES];
} FirstBlock;

static ArenaBlock *Current = &FirstBlock.header;

KeyArenaRoom KeyArenaFree;  // no room until the first block is in use

static void UseBlock(ArenaBlock *block)
{
    if (block->size == 0)  // only the first block, before its first use
        block->size = FIRST_BLOCK_BYTES;
    Current = block;
    KeyArenaFree.next = (unsigned char *)block + HEADER_ROOM;
    KeyArenaFree.left = block->size - HEADER_ROOM;
}

void *KeyAllocInNewBlock(size_t n)
{
    if (n > (size_t)-1 / 2)
        return NULL;
    if (FirstBlock.header.size == 0) {
        UseBlock(&FirstBlock.header);
        if (n <= KeyArenaFree.left)
            return KeyAllocRaw(n);
    }
    n = (n + KEY_ARENA_ALIGNMENT - 1) & ~(size_t)(KEY_ARENA_ALIGNMENT - 1);
    size_t size = HEADER_ROOM + n;
    if (size < FIRST_BLOCK_BYTES)
        size = FIRST_BLOCK_BYTES;
    ArenaBlock *block = (ArenaBlock *)QelMalloc(size);
    if (!block)
        return NULL;
    block->next = Current;
    block->size = size;
    UseBlock(block);
    return KeyAllocRaw(n);
}

void KeyArenaReset(void)
{
    while (Current != &FirstBlock.header) {
        ArenaBlock *next = Current->next;
        QelFree(Current);
        Current = next;
    }
    UseBlock(Current);
}
