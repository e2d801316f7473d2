// The open keyring as a forward-only byte stream over a C stream, read in 64 KiB blocks.
//
// The reader's one-byte look-ahead is a look at the block in hand, and a body that is
// skipped is read past, never sought over: a length from the file can only move the
// stream forward, whatever its value, and the end of the file ends every skip.
#ifndef QEL_KEYRING_PACKET_STREAM_H
#define QEL_KEYRING_PACKET_STREAM_H

#include <stdint.h>
#include <stdio.h>

struct PacketStream {
    FILE *file;                 // null when no keyring is open
    uint32_t pos;               // next byte in block
    uint32_t len;               // bytes in block
    unsigned char block[65536];
};

// Takes over a C stream (closing one still attached).
void StreamAttach(PacketStream *s, FILE *file);
// Closes the C stream (if any) and forgets it.
void StreamClose(PacketStream *s);

// Reads the next block when the one in hand is used up; false at the end of the file.
bool StreamRefill(PacketStream *s);

// The bytes of the block in hand not taken yet: a packet that lies wholly among them is read
// straight from the block.
inline uint32_t StreamInHand(const PacketStream *s)
{
    return s->len - s->pos;
}

// The next byte without taking it; -1 at the end of the file.
inline int StreamPeek(PacketStream *s)
{
    return (s->pos < s->len || StreamRefill(s)) ? s->block[s->pos] : -1;
}

// The next byte; -1 at the end of the file.
inline int StreamGet(PacketStream *s)
{
    return (s->pos < s->len || StreamRefill(s)) ? s->block[s->pos++] : -1;
}
// Copies up to n bytes; returns how many there were.
uint32_t StreamRead(PacketStream *s, void *to, uint32_t n);
// Passes over n bytes; false when the file ended first.
bool StreamSkip(PacketStream *s, uint32_t n);

#endif
