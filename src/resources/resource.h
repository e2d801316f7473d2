// Control and template ids of every dialog of the library, grouped by dialog. Shared by
// the resource script and the code.
#ifndef QEL_RESOURCE_H
#define QEL_RESOURCE_H

#define QEL_VERSION_MAJOR   1
#define QEL_VERSION_MINOR   0
#define QEL_VERSION_TEXT    "1.0.0"

#endif
