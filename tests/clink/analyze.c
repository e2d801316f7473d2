/* File type analysis from C, on files written here. */
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "qelw2x_32.h"
#include "check.h"

/* Analyze is expected to report this armored text as signed, and IsTextFile to call it text. */
static const char SignedText[] = "-----BEGIN QEL SIGNED MESSAGE-----\n\nSee you at eight.\n";
/* Four binary bytes that Analyze is expected to report as a key and that IsTextFile must not call
   text. */
static const unsigned char KeyBytes[] = {0x99, 0x01, 0x0D, 0x02};

/* Fills path with the temp directory, the process id and name, even when the open then fails;
   returns 0 only if fopen fails. */
static int WriteTemp(char *path, size_t size, const char *name, const void *bytes, size_t n)
{
    char dir[MAX_PATH];
    FILE *f;
    GetTempPathA(sizeof dir, dir);
    /* The process id in the name keeps runs of this program in separate processes from overwriting
       each other's files. */
    snprintf(path, size, "%sclink-%lu-%s", dir, (unsigned long)GetCurrentProcessId(), name);
    f = fopen(path, "wb");
    if (!f)
        return 0;
    fwrite(bytes, 1, n, f);
    fclose(f);
    return 1;
}

void clink_analyze(void)
{
    char text[MAX_PATH], key[MAX_PATH];
    CHECK(WriteTemp(text, sizeof text, "signed.asc", SignedText, strlen(SignedText)));
    CHECK(WriteTemp(key, sizeof key, "key.pkr", KeyBytes, sizeof KeyBytes));

    CHECK(Analyze(text) == QEL_ANALYZE_SIGNED);
    CHECK(IsTextFile(text) == 1);
    CHECK(Analyze(key) == QEL_ANALYZE_KEY);
    CHECK(IsTextFile(key) == 0);
    /* A relative name that is never written: Analyze has its own code for an unreadable file,
       while IsTextFile simply answers 0. */
    CHECK(Analyze("clink-no-such-file.asc") == QEL_ANALYZE_CANNOT_READ);
    CHECK(IsTextFile("clink-no-such-file.asc") == 0);

    DeleteFileA(text);
    DeleteFileA(key);
}
