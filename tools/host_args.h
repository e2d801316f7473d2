// The host program's argument forms shared by its commands: numbers and comma lists.
#ifndef QEL_TOOLS_HOST_ARGS_H
#define QEL_TOOLS_HOST_ARGS_H

#include <windows.h>
#include <vector>

// A whole decimal or 0x-hexadecimal number.
bool ParseNumber(const char *text, long *value);

// "0,2,5": whole numbers, each at least minimum, in the order given.
bool ParseNumberList(const char *text, long minimum, std::vector<long> *list);

// "1,2,3" into a zero-terminated list of algorithm numbers (each above 0; the library
// itself refuses those above 4).
bool ParseAlgorithms(const char *text, std::vector<DWORD> *list);

#endif
