// The open keyring as a forward-only byte stream over a C stream, read in 64 KiB blocks
// (common/block_reader.h).
//
// The reader's one-byte look-ahead is a look at the block in hand, and a body that is
// skipped is read past, never sought over: a length from the file can only move the
// stream forward, whatever its value, and the end of the file ends every skip.
#ifndef QEL_KEYRING_PACKET_STREAM_H
#define QEL_KEYRING_PACKET_STREAM_H

#include <stdio.h>
#include "common/block_reader.h"

enum { PACKET_STREAM_BLOCK = 65536 };

struct PacketStream {
    BlockReader in;             // in.file is null when no keyring is open
    unsigned char block[PACKET_STREAM_BLOCK];
};

// The one open keyring, which the reader reads (AttachKeyringStream and CloseKeyringStream
// in reader.h take a stream over and close it).
extern PacketStream KeyringStream;

#endif
