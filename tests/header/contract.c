/* The public header on its own, as a program's first include: it must compile without a
 * warning as C89, C99, C11, C++98 and C++17, and for the MSVC ABI, its layout checks
 * included. Included twice, so its guard is checked too. Compiled as C and as C++. */
#include "qelw2x_32.h"
#include "qelw2x_32.h"
