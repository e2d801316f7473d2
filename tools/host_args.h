// The host program's argument forms shared by its commands: numbers, comma lists and the
// chain of keyring paths.
#ifndef QEL_TOOLS_HOST_ARGS_H
#define QEL_TOOLS_HOST_ARGS_H

#include <string>
#include <vector>
#include "qelw2x_32.h"

// A whole decimal or 0x-hexadecimal number.
bool ParseNumber(const char *text, long *value);

// "0,2,5": whole numbers, each at least minimum, in the order given.
bool ParseNumberList(const char *text, long minimum, std::vector<long> *list);

// "1,2,3" into a zero-terminated list of algorithm numbers (each above 0; the library
// itself refuses those above 4).
bool ParseAlgorithms(const char *text, std::vector<DWORD> *list);

// The paths as a chain of keyrings in the order given, as the main program chains them; the
// chain points into the paths, which must stay as they are while it is used.
void ChainKeyrings(std::vector<std::string> &paths, std::vector<KeyringList> *chain);

#endif
