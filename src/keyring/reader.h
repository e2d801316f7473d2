// The keyring packet reader: walks the packets of one open keyring into the one current
// key record, applies the signed-by, search and kind/algorithm filters, and hands keys out
// one user ID at a time. Platform-free: it reports through the messaging function only.
//
// A starter opens a stream with OpenFileWithRetry ("rb"), attaches it with
// AttachKeyringStream, sets the filter state and clears UserIdCursor; then calls
// NextUserIdLine (or ReadNextMatchingKey) until a non-zero result; then closes the stream
// with CloseKeyringStream. Only one keyring is read at a time.
//
// A keyring is a sequence of packets: a tag byte (type in bits 2 to 5, length form in bits
// 0 and 1), a length of 1, 2 or 4 bytes (most significant first), a body. A key is a key
// packet, any run of trust and signature packets, then user IDs each with an optional trust
// packet and signatures (each with an optional trust packet). The key ends at the first
// packet after a user ID's signatures that is not a user ID.
#ifndef QEL_KEYRING_READER_H
#define QEL_KEYRING_READER_H

#include <stdint.h>
#include <stdio.h>

enum ReaderResult {
    READ_OK = 0,
    READ_END = 8,          // end of file, or a short read
    READ_BAD_FORM = 9,     // length form 3
    READ_BAD_LENGTH = 10,  // the length bytes are missing
    READ_NO_DATE = 13,     // creation time 0 or not formattable (internal)
    READ_NO_MEMORY = 15,
    READ_NO_USER_ID = 16,  // the packet after a key's trust and signatures is no user ID
};

enum PacketKind {
    PKT_SIGNATURE = 2,
    PKT_SECRET_KEY = 5,
    PKT_PUBLIC_KEY = 6,
    PKT_TRUST = 12,
    PKT_USER_ID = 13,
};

enum { USER_ID_TEXT_SIZE = 256, KEY_ID_TEXT_SIZE = 12, DATE_TEXT_SIZE = 12 };

struct SigRec {
    unsigned char *Body;        // the first bytes of the signature body (see BodyLength)
    char SignerKeyId[KEY_ID_TEXT_SIZE];
    uint8_t SigClass;
    uint8_t Trust;
    SigRec *NextSig;
    uint32_t BodyLength;        // bytes held in Body
};

struct UserIdRec {
    char Text[USER_ID_TEXT_SIZE];
    uint32_t Trust;
    SigRec *Sigs;
    UserIdRec *NextUserId;
};

// The current key. Body holds the key packet's body (bytes past BodyLength read as 0).
struct KeyRecord {
    uint32_t PacketType;        // 5 secret key, 6 public key
    unsigned char *Body;
    char Created[DATE_TEXT_SIZE];
    int32_t Bits;
    uint32_t Algorithm;
    char KeyId[KEY_ID_TEXT_SIZE];
    uint32_t Trust;
    uint32_t Revoked;
    UserIdRec *UserIds;
    uint32_t BodyLength;        // bytes held in Body
};

// The reader state, library-wide.
extern KeyRecord KeyRec;
extern char SearchText[USER_ID_TEXT_SIZE];   // empty: no search filter
extern const char *SignerKeyId;               // null or empty: no signed-by filter
extern const uint32_t *AlgorithmList;         // null or first entry 0: all algorithms
extern int32_t RingMode;                      // 1 public only, 2 secret only, other both
extern UserIdRec *UserIdCursor;
extern uint32_t KeySerial;                    // changes with every key read

// The open keyring. Attaching takes over the stream; closing fcloses it.
void AttachKeyringStream(FILE *stream);
void CloseKeyringStream(void);
bool KeyringStreamOpen(void);

// Sets SearchText, cutting a text longer than 255 characters.
void SetSearchText(const char *text);

int ReadPacketHeader(uint32_t *type, uint32_t *length);
int PeekPacketType(uint32_t *type);
int ReadNextKey(void);
int ReadNextMatchingKey(void);
void FreeKey(void);
int NextUserIdLine(char *userId, char *keyId, char *created, int32_t *bits);

// Body byte i of the current key (0 past what the body holds).
unsigned KeyBodyByte(uint32_t i);

// "%4d/%02d/%02d" of a time in UTC, in one shared buffer; null for a negative time.
const char *FormatDate(int32_t t);
// The same for any time from 1970 on, into a caller's buffer of DATE_TEXT_SIZE bytes.
void FormatDateWide(int64_t t, char *out);

// Status ("rev", "dis", "exp", "   " or "%3d" days), usage ("es", "e ", "s ") and expiry
// texts of the current key, as of the time `now`.
void FormatKeyStatusAt(int64_t now, char *status, char *usage, char *expiry);
void FormatKeyStatus(char *status, char *usage, char *expiry);
// The usage text alone; an algorithm other than 1 to 3 leaves the caller's text.
void FormatKeyUsage(char *usage);

#endif
