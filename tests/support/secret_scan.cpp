/*
 * Searches the writable sections of a loaded module for a byte string. It walks the section
 * headers found through the DOS and NT headers, keeps only sections marked writable, and scans
 * each section's mapped bytes for the first occurrence, naming it by section and offset.
 */
#include <stdio.h>
#include <string.h>
#include "secret_scan.h"

bool FindInWritableSections(HMODULE module, const void *bytes, size_t n, std::string *where)
{
    if (!module || n == 0)
        return false;
    const BYTE *base = (const BYTE *)module;
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
    const IMAGE_SECTION_HEADER *section = IMAGE_FIRST_SECTION(nt);
    DWORD imageSize = nt->OptionalHeader.SizeOfImage;
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; i++, section++) {
        // A section starting at or past the image's end is not mapped, and would make the clamp
        // below underflow.
        if (!(section->Characteristics & IMAGE_SCN_MEM_WRITE) || section->VirtualAddress >= imageSize)
            continue;
        // what the loader maps: the virtual size (the raw size when that is 0), never past
        // the end of the image
        DWORD size = section->Misc.VirtualSize ? section->Misc.VirtualSize : section->SizeOfRawData;
        // Example: VirtualAddress 0x4000, VirtualSize 0x1200, SizeOfImage 0x5000 clamps size to
        // 0x1000.
        if (size > imageSize - section->VirtualAddress)
            size = imageSize - section->VirtualAddress;
        // Also keeps size - n in the loop from wrapping below zero.
        if (size < n)
            continue;
        const BYTE *start = base + section->VirtualAddress;
        for (DWORD at = 0; at <= size - n; at++) {
            // The first-byte test skips most positions before the fuller memcmp.
            if (start[at] != *(const BYTE *)bytes || memcmp(start + at, bytes, n) != 0)
                continue;
            if (where) {
                // A section name fills all 8 bytes with no terminator, so the buffer has one more
                // byte, left zero.
                char name[IMAGE_SIZEOF_SHORT_NAME + 1] = "";
                memcpy(name, section->Name, IMAGE_SIZEOF_SHORT_NAME);
                char offset[16];
                snprintf(offset, sizeof offset, "+0x%lx", (unsigned long)at);
                *where = std::string(name) + offset;
            }
            return true;
        }
    }
    return false;
}
