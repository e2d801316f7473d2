// The scan of writable sections on this program's own static buffers.
#include <stdio.h>
#include <string.h>
#include <string>
#include <gtest/gtest.h>
#include "secret_scan.h"

// Checks the writable-section scan on this program's own statics. It builds a pattern at run time,
// copies it into .bss and .data buffers, and expects the scan to find it at the address Locate
// reads from the headers. After SecureZeroMemory the pattern is no longer found. Read-only bytes,
// zero length and a NULL module give false.
static unsigned char Zeroed[64];                      // .bss
static unsigned char Initialised[64] = {1, 2, 3, 4};  // .data
static const unsigned char ReadOnly[16] = {0xF1, 0x3C, 0x88, 0x5A, 0x09, 0xE7, 0x61, 0xD2,
                                           0x4B, 0xA0, 0x17, 0xCE, 0x35, 0x9F, 0x72, 0x0D};

// "section+0xoffset" of an address in this program, read from its headers.
static std::string Locate(const void *address)
{
    const BYTE *base = (const BYTE *)GetModuleHandleA(NULL);
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
    const IMAGE_SECTION_HEADER *s = IMAGE_FIRST_SECTION(nt);
    DWORD rva = (DWORD)((const BYTE *)address - base);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; i++, s++)
        if (rva >= s->VirtualAddress && rva < s->VirtualAddress + s->Misc.VirtualSize) {
            char out[32];
            // %.8s bounds the read because a full 8-byte section name has no terminator.
            snprintf(out, sizeof out, "%.8s+0x%lx", (const char *)s->Name, (unsigned long)(rva - s->VirtualAddress));
            return out;
        }
    return "?";
}

TEST(WritableSectionScanTest, FindsBytesInStaticBuffersUntilCleared)
{
    // made at run time, on the stack, so no copy of it sits in the program
    unsigned char pattern[12];
    DWORD seed = GetTickCount() ^ GetCurrentProcessId();
    for (size_t i = 0; i < sizeof pattern; i++)
        pattern[i] = (unsigned char)(0x80 | ((seed >> (i % 4)) + 37 * i));
    HMODULE self = GetModuleHandleA(NULL);
    std::string where;

    // Before any copy, the pattern lives only on the stack, so nothing is found.
    EXPECT_FALSE(FindInWritableSections(self, pattern, sizeof pattern, &where)) << where;

    struct {
        const char *name;
        unsigned char *buffer;
        size_t at;
        const char *section;
    } cases[] = {
        {".bss", Zeroed, 5, ".bss"},
        {".data", Initialised, 40, ".data"},
        {"end of a buffer", Zeroed, sizeof Zeroed - sizeof pattern, ".bss"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        memcpy(c.buffer + c.at, pattern, sizeof pattern);
        where.clear();
        EXPECT_TRUE(FindInWritableSections(self, pattern, sizeof pattern, &where));
        EXPECT_EQ(where, Locate(c.buffer + c.at));
        EXPECT_EQ(where.compare(0, strlen(c.section) + 1, std::string(c.section) + "+"), 0) << where;
        EXPECT_TRUE(FindInWritableSections(self, pattern, sizeof pattern, NULL));
        // Clears the copy so the next case, and the check below, start from no hit.
        SecureZeroMemory(c.buffer + c.at, sizeof pattern);
        EXPECT_FALSE(FindInWritableSections(self, pattern, sizeof pattern, &where)) << where;
    }

    // read-only data is not searched; nothing is found for no bytes
    EXPECT_FALSE(FindInWritableSections(self, ReadOnly, sizeof ReadOnly, &where)) << where;
    EXPECT_FALSE(FindInWritableSections(self, pattern, 0, &where));
    EXPECT_FALSE(FindInWritableSections(NULL, pattern, sizeof pattern, &where));
}
