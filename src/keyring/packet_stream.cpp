#include "keyring/packet_stream.h"
#include "keyring/reader.h"

PacketStream KeyringStream;

// Attaching a new keyring closes one that was left attached, so no stream is lost.
void AttachKeyringStream(FILE *stream)
{
    if (KeyringStream.in.file && KeyringStream.in.file != stream)
        fclose(KeyringStream.in.file);
    BlockReaderOnStream(&KeyringStream.in, stream, KeyringStream.block, sizeof KeyringStream.block);
}

void CloseKeyringStream(void)
{
    AttachKeyringStream(NULL);
}

// ---- for tests only ----

bool KeyringStreamOpen(void)
{
    return KeyringStream.in.file != NULL;
}
