// Reading keys from the open keyring into KeyRec: the key packet, its trust and
// revocations, its user IDs with their trust packets and signatures.
//
// Every length in the file is taken as a claim, not a size to trust: only as many bytes as
// a record has room for are kept (the first 255 of a user ID, the first bytes of a body
// that the reader looks at), the rest of a body is passed over, and what a short body
// lacks reads as 0.
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include "common/notify.h"
#include "common/text.h"
#include "keyring/key_arena.h"
#include "keyring/packet_header.h"
#include "keyring/reader.h"

KeyRecord KeyRec;
KeyringReaderState ReaderState;

// The bytes of a body kept: a key's up to the end of the longest modulus (65535 bits), a
// signature's up to the end of its signer's key ID, a user ID's as many as its text holds.
static const uint32_t KEY_BODY_KEPT = KEY_BODY_MODULUS + (65535 + 7) / 8,
                      SIG_BODY_KEPT = SIG_BODY_SIGNER + KEY_ID_BYTES,
                      USER_ID_KEPT = QEL_USER_ID_TEXT_SIZE - 1;

// The two hexadecimal digits of each byte value, "00" to "FF".
struct HexPairTable {
    char pair[256][2];
    constexpr HexPairTable() : pair()
    {
        const char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < 256; i++) {
            pair[i][0] = digits[i >> 4];
            pair[i][1] = digits[i & 15];
        }
    }
};
static constexpr HexPairTable HexPairs;

// "0x%02X%02X%02X%02X" of four bytes, written by hand: it runs for every key and signature.
static void FormatKeyIdText(char *out, unsigned b0, unsigned b1, unsigned b2, unsigned b3)
{
    out[0] = '0';
    out[1] = 'x';
    memcpy(out + 2, HexPairs.pair[b0 & 0xFF], 2);
    memcpy(out + 4, HexPairs.pair[b1 & 0xFF], 2);
    memcpy(out + 6, HexPairs.pair[b2 & 0xFF], 2);
    memcpy(out + 8, HexPairs.pair[b3 & 0xFF], 2);
    out[KEY_FIELD_TEXT_LENGTH] = '\0';
}

// Body byte i of the current key (0 past what the body holds).
static unsigned KeyBodyByte(uint32_t i)
{
    return i < KeyRec.BodyLength ? KeyRec.Body[i] : 0;
}

static uint32_t KeyBodyNumber(uint32_t offset, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; i++)
        v = (v << 8) | KeyBodyByte(offset + (uint32_t)i);
    return v;
}

uint32_t KeyCreationTime(void)
{
    return KeyBodyNumber(KEY_BODY_CREATED, 4);
}

uint32_t KeyValidityDays(void)
{
    return KeyBodyNumber(KEY_BODY_VALIDITY, 2);
}

static void ShowSkippedPacket(uint32_t type)
{
    char text[96];
    snprintf(text, sizeof text,
             "Expected key packet, found other packet, type %d.  Skipping it.  Keyring possibly corupt.",
             (int)type);
    QelMessage(NULL, text, "", QEL_MB_OK);
}

static void ShowMissingUserId(uint32_t type)
{
    char text[64];
    snprintf(text, sizeof text, "Expected 1st UID for key, got Bad Packet, type = %02X", (unsigned)type);
    QelMessage(NULL, text, "", QEL_MB_OK);
}

// True while KeyRec and the arena hold nothing: a walk frees each key and then reads the
// next, which would otherwise empty them twice.
static bool KeyRecEmpty = true;

static void EmptyKeyRecord(void)
{
    if (KeyRecEmpty)
        return;
    KeyArenaReset();
    memset(&KeyRec, 0, sizeof KeyRec);
    KeyRecEmpty = true;
}

// Whether the key packet whose header was just read has a body of the layout read here: its
// version byte, looked at in place, is 2 or 3. A body too short to hold a version byte has
// no layout to read either.
static bool KeyOfReadVersion(uint32_t length)
{
    if (length == 0)
        return false;
    int version = BlockPeek(&KeyringStream.in);
    return version >= KEY_VERSION_FIRST_READ && version <= KEY_VERSION_LAST_READ;
}

// Skips packets up to the next key packet of a version read here, and reads its body and the
// fields taken from it. A packet that is no key is remarked on, unless it belongs to a key of
// another version: such a key is passed over with all that follows it up to the next key
// packet (its user IDs, signatures, trust packets and subkeys).
static int ReadKeyPacket(void)
{
    uint32_t type, length;
    bool inOtherKey = false;
    for (;;) {
        int r = ReadHeader(&type, &length);
        if (r != READ_OK)
            return r;
        bool isKey = type == PKT_SECRET_KEY || type == PKT_PUBLIC_KEY;
        if (isKey && KeyOfReadVersion(length))
            break;
        if (isKey)
            inOtherKey = true;
        else if (!inOtherKey)
            ShowSkippedPacket(type);
        BlockSkip(&KeyringStream.in, length);  // the end of the file shows at the next header
    }
    KeyRec.PacketType = type;
    uint32_t kept = length < KEY_BODY_KEPT ? length : KEY_BODY_KEPT;
    KeyRec.Body = (unsigned char *)KeyAllocRaw(kept ? kept : 1);
    if (!KeyRec.Body)
        return READ_NO_MEMORY;
    KeyRec.BodyLength = kept;
    if (!ReadBodyPrefix(length, KeyRec.Body, kept))
        return READ_END;

    KeyRec.Algorithm = KeyBodyByte(KEY_BODY_ALGORITHM);
    KeyRec.Bits = (int32_t)KeyBodyNumber(KEY_BODY_MODULUS_BITS, 2);
    uint32_t keyIdAt = KEY_BODY_MODULUS + ((uint32_t)KeyRec.Bits + 7) / 8 - KEY_ID_BYTES;
    FormatKeyIdText(KeyRec.KeyId, KeyBodyByte(keyIdAt), KeyBodyByte(keyIdAt + 1), KeyBodyByte(keyIdAt + 2),
                    KeyBodyByte(keyIdAt + 3));
    // the date text, made in place (copying it right after it was written costs a stall)
    uint32_t created = KeyCreationTime();
    if (created && created <= (uint32_t)INT32_MAX)
        FormatDateInto(created, KeyRec.Created);
    return READ_OK;
}

// The key's own trust packets and revocations, up to its first user ID.
static int ReadKeyTrustAndRevocations(uint32_t *next)
{
    for (;;) {
        if (PeekType(next) != READ_OK)
            return READ_END;  // a keyring that ends right after a key ends the enumeration
        if (*next == PKT_TRUST) {
            uint32_t trust = 0;
            int r = ReadTrustPacket(&trust);
            if (r != READ_OK)
                return r;
            KeyRec.Trust = (KeyRec.Trust & ~0xFFu) | trust;
        } else if (*next == PKT_SIGNATURE) {
            uint32_t type, length;
            int r = ReadHeader(&type, &length);
            if (r != READ_OK)
                return r;
            KeyRec.Revoked = 1;
            if (!BlockSkip(&KeyringStream.in, length))
                return READ_END;
        } else {
            return READ_OK;
        }
    }
}

// A signature record with the first bytes of its body right behind it, in one allocation.
struct SigWithBody {
    SigRec sig;
    unsigned char body[SIG_BODY_KEPT];
};

static int ReadSignature(SigRec ***tail)
{
    uint32_t type, length;
    int r = ReadHeader(&type, &length);
    if (r != READ_OK)
        return r;
    SigWithBody *made = (SigWithBody *)KeyAllocRaw(sizeof(SigWithBody));
    if (!made)
        return READ_NO_MEMORY;
    SigRec *sig = &made->sig;
    sig->Body = made->body;
    sig->SignerKeyId[0] = '\0';  // as it stays when the file ends inside the body
    sig->SigClass = 0;
    sig->Trust = 0;
    sig->NextSig = NULL;
    **tail = sig;
    *tail = &sig->NextSig;
    sig->BodyLength = length < SIG_BODY_KEPT ? length : SIG_BODY_KEPT;
    BlockReader *s = &KeyringStream.in;
    if (length >= SIG_BODY_KEPT && length <= BlockInHand(s)) {  // the usual body, whole in hand
        memcpy(sig->Body, s->data + s->pos, SIG_BODY_KEPT);
        s->pos += length;
    } else {
        memset(sig->Body, 0, SIG_BODY_KEPT);  // what a short body lacks reads as 0
        if (!ReadBodyPrefix(length, sig->Body, SIG_BODY_KEPT))
            return READ_END;
    }
    const unsigned char *signer = sig->Body + SIG_BODY_SIGNER;
    FormatKeyIdText(sig->SignerKeyId, signer[0], signer[1], signer[2], signer[3]);
    sig->SigClass = sig->Body[SIG_BODY_CLASS];

    uint32_t next;
    if (PeekType(&next) == READ_OK && next == PKT_TRUST) {
        uint32_t trust = 0;
        r = ReadTrustPacket(&trust);
        sig->Trust = (uint8_t)trust;
        if (r != READ_OK && r != READ_END)
            return r;
    }
    return READ_OK;
}

// One user ID with its trust and signatures. *more: another user ID follows.
static int ReadUserId(UserIdRec *uid, bool *more)
{
    *more = false;
    uint32_t type, length;
    int r = ReadHeader(&type, &length);
    if (r != READ_OK)
        return r;
    BlockReader *s = &KeyringStream.in;
    uint32_t want = length < USER_ID_KEPT ? length : USER_ID_KEPT, got = want;
    bool whole = true;
    if (length <= BlockInHand(s)) {
        CopyBytes(uid->Text, s->data + s->pos, want);
        s->pos += length;
    } else {
        got = BlockRead(s, uid->Text, want);
        whole = got == want && BlockSkip(s, length - want);
    }
    uid->Text[got] = '\0';
    uid->Kept = got;
    // nothing was taken from the arena since the record: its text's room past the end is free
    KeyArenaShrinkLast(uid, sizeof(UserIdRec), offsetof(UserIdRec, Text) + got + 1);
    if (!whole)
        return READ_OK;  // the key ends with this user ID

    uint32_t next;
    if (PeekType(&next) != READ_OK)
        return READ_OK;
    if (next == PKT_TRUST) {
        r = ReadTrustPacket(&uid->Trust);
        if (r == READ_END)
            return READ_OK;
        if (r != READ_OK)
            return r;
    }
    SigRec **tail = &uid->Sigs;
    for (;;) {
        if (PeekType(&next) != READ_OK)
            return READ_OK;
        if (next != PKT_SIGNATURE)
            break;
        r = ReadSignature(&tail);
        if (r != READ_OK)
            return r;
    }
    *more = next == PKT_USER_ID;  // anything else begins the next key and stays unread
    return READ_OK;
}

int ReadNextKey(void)
{
    EmptyKeyRecord();
    KeyRecEmpty = false;
    ReaderState.KeySerial++;
    int r = ReadKeyPacket();
    if (r != READ_OK)
        return r;
    uint32_t next;
    r = ReadKeyTrustAndRevocations(&next);
    if (r != READ_OK)
        return r;
    if (next != PKT_USER_ID) {
        ShowMissingUserId(next);
        return READ_NO_USER_ID;
    }
    UserIdRec **tail = &KeyRec.UserIds;
    for (bool more = true; more;) {
        UserIdRec *uid = (UserIdRec *)KeyAllocRaw(sizeof(UserIdRec));  // the text is read into
        if (!uid)
            return READ_NO_MEMORY;
        uid->Text[0] = '\0';
        uid->Kept = 0;
        uid->Trust = 0;
        uid->Sigs = NULL;
        uid->NextUserId = NULL;
        *tail = uid;
        tail = &uid->NextUserId;
        r = ReadUserId(uid, &more);
        if (r != READ_OK)
            return r;
    }
    return READ_OK;
}

void FreeKey(void)
{
    EmptyKeyRecord();
    ReaderState.UserIdCursor = NULL;
}
