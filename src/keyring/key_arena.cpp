#include <stdlib.h>
#include <string.h>
#include "common/alloc.h"
#include "keyring/key_arena.h"

struct ArenaBlock {
    ArenaBlock *next;
    size_t size;
    size_t used;
};

enum { FIRST_BLOCK_BYTES = 64 * 1024, ALIGNMENT = 8 };

// The first block is the library's own and serves every ordinary key.
static union {
    ArenaBlock header;
    unsigned char bytes[FIRST_BLOCK_BYTES];
} FirstBlock = {{NULL, FIRST_BLOCK_BYTES, 0}};

static ArenaBlock *Current = &FirstBlock.header;

static size_t HeaderRoom(void)
{
    return (sizeof(ArenaBlock) + ALIGNMENT - 1) & ~(size_t)(ALIGNMENT - 1);
}

static void *TakeFrom(ArenaBlock *block, size_t n)
{
    if (block->used == 0)
        block->used = HeaderRoom();
    if (n > block->size - block->used)
        return NULL;
    void *p = (unsigned char *)block + block->used;
    block->used += n;
    return p;
}

void *KeyAllocRaw(size_t n)
{
    if (n > (size_t)-1 / 2)
        return NULL;
    n = (n + ALIGNMENT - 1) & ~(size_t)(ALIGNMENT - 1);
    void *p = TakeFrom(Current, n);
    if (!p) {
        size_t size = HeaderRoom() + n;
        if (size < FIRST_BLOCK_BYTES)
            size = FIRST_BLOCK_BYTES;
        ArenaBlock *block = (ArenaBlock *)QelMalloc(size);
        if (!block)
            return NULL;
        block->next = Current;
        block->size = size;
        block->used = 0;
        Current = block;
        p = TakeFrom(block, n);
    }
    return p;
}

void *KeyAlloc(size_t n)
{
    void *p = KeyAllocRaw(n);
    if (p)
        memset(p, 0, n);
    return p;
}

void KeyArenaReset(void)
{
    while (Current != &FirstBlock.header) {
        ArenaBlock *next = Current->next;
        QelFree(Current);
        Current = next;
    }
    Current->used = 0;
}
