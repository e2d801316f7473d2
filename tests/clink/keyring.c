/* Key enumeration and counting from C, on a one-key keyring written here. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

/* 0x98 is followed by a one-byte length of 14 covering the key body, and 0xB4 by a length of 5 for
   "Alice". The modulus bit count 0x0020 is the 32 that bits must report. */
static const unsigned char OneKey[] = {
    0x98, 0x0E,                                     /* public key packet, 14 bytes */
    0x02, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, /* version, created, never expires, alg 1 */
    0x00, 0x20, 0xDE, 0xAD, 0xBE, 0xEF,             /* 32-bit modulus: the key ID */
    0xB4, 0x05, 'A', 'l', 'i', 'c', 'e',            /* user ID */
};

void clink_keyring(void)
{
    char path[MAX_PATH], dir[MAX_PATH];
    char userId[QEL_USER_ID_TEXT_SIZE], keyId[QEL_KEY_ID_TEXT_SIZE], created[QEL_DATE_TEXT_SIZE];
    char expiry[QEL_DATE_TEXT_SIZE], usage[QEL_USAGE_TEXT_SIZE], status[QEL_STATUS_TEXT_SIZE];
    /* Starting values of -1 and 0 differ from the expected results, so the checks prove that
       KeySelGetNextKey wrote them. */
    LONG bits = 0, validity = -1, algorithm = 0;
    DWORD algorithms[2] = {1, 0};
    KeyringList ring;
    FILE *f;

    GetTempPathA(sizeof dir, dir);
    snprintf(path, sizeof path, "%sclink-%lu.pkr", dir, (unsigned long)GetCurrentProcessId());
    f = fopen(path, "wb");
    CHECK(f != NULL);
    if (!f)
        return;
    fwrite(OneKey, 1, sizeof OneKey, f);
    fclose(f);

    /* The ring must be opened before KeySelGetNextKey can enumerate it. */
    CHECK(KeySelOpenKeyRing(NULL, path, QEL_RING_PUBLIC) == QEL_OK);
    CHECK(KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &validity, &algorithm,
                           usage, status) == QEL_OK);
    CHECK(strcmp(userId, "Alice") == 0 && strcmp(keyId, "0xDEADBEEF") == 0 && bits == 32);
    CHECK(validity == 0 && algorithm == 1 && strcmp(expiry, "Never") == 0);
    /* The ring holds one key, so the second call must report the end of the keyring rather than an
       error. */
    CHECK(KeySelGetNextKey(NULL, userId, keyId, &bits, created, expiry, &validity, &algorithm,
                           usage, status) == QEL_END_OF_KEYRING);
    CHECK(KeySelCloseKeyRing(NULL) == 1);

    /* A one-node ring list whose Data holds the keyring path. */
    ring.Next = NULL;
    ring.Data = path;
    /* The lowercase "alice" must still count the key whose user ID is "Alice". */
    CHECK(CountKeys(QEL_RING_PUBLIC, &ring, "alice", algorithms, NULL, 0, 1) == 1);
    /* With no ring list at all, the count must be 0. */
    CHECK(CountKeys(QEL_RING_PUBLIC, NULL, "", NULL, NULL, 0, 1) == 0);
    DeleteFileA(path);
}
