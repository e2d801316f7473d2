// Looks for bytes left in a module's writable sections (its .data and .bss), for example a
// pass-phrase the library should have wiped from its static buffers.
//
//   std::string where;
//   EXPECT_FALSE(FindInWritableSections(QelLibrary(), phrase, len, &where))
//       << "found at " << where;
//
// Build the bytes to look for at run time (a literal sits in .rdata, which is not
// searched, but a static copy of it would be found).
#ifndef QEL_TEST_SECRET_SCAN_H
#define QEL_TEST_SECRET_SCAN_H

#include <windows.h>
#include <string>

// True when the n bytes occur in a section the module maps writable; `where` (may be
// NULL) then names the first hit as "section+0xoffset". Only the mapped part of each
// section is read. False for n == 0.
bool FindInWritableSections(HMODULE module, const void *bytes, size_t n, std::string *where);

#endif
