// A forward-only reader of bytes, over a C stream read in blocks or over bytes in memory:
// the keyring's packet stream and the group file's record reader both rest on it. Reads and
// skips only ever move forward, and the end of the bytes ends every one of them, whatever a
// length read from a file says. Platform-free.
//
// The owner of a reader over a stream gives it the block to read into and closes the stream
// itself; the reader never closes it.
#ifndef QEL_COMMON_BLOCK_READER_H
#define QEL_COMMON_BLOCK_READER_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct BlockReader {
    FILE *file;                 // null: the bytes given are all there is
    const unsigned char *data;  // the bytes in hand: the block, or the bytes given
    uint32_t pos, len;          // the next byte in hand, and the end of those in hand
    bool failed;                // a read of the stream failed (the bytes that came are used)
    unsigned char *block;       // the owner's block for a stream, blockSize bytes
    uint32_t blockSize;
};

// A reader over a stream (null: no bytes at all), read into block.
void BlockReaderOnStream(BlockReader *r, FILE *file, unsigned char *block, uint32_t blockSize);
// A reader over size bytes in memory (at most 4 GiB are read), which must stay as they are
// while it is used.
void BlockReaderOnBytes(BlockReader *r, const void *bytes, size_t size);

// Reads the next block when the bytes in hand are used up; false at the end of the bytes
// (or when the stream failed).
bool BlockRefill(BlockReader *r);

// The bytes in hand not taken yet: a packet or record that lies wholly among them can be read
// straight from r->data + r->pos.
inline uint32_t BlockInHand(const BlockReader *r)
{
    return r->len - r->pos;
}

// The next byte without taking it; -1 at the end.
inline int BlockPeek(BlockReader *r)
{
    return (r->pos < r->len || BlockRefill(r)) ? r->data[r->pos] : -1;
}

// The next byte; -1 at the end.
inline int BlockGet(BlockReader *r)
{
    return (r->pos < r->len || BlockRefill(r)) ? r->data[r->pos++] : -1;
}

// Copies up to n bytes; returns how many there were.
uint32_t BlockRead(BlockReader *r, void *to, uint32_t n);
// Passes over n bytes; false when the bytes ended first.
bool BlockSkip(BlockReader *r, uint32_t n);

#endif
