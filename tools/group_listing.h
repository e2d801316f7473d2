// qelhost groups list FILE: a group file's groups and members in a readable form, read with
// the library's own bounded record reader (src/groupfile/group_file.cpp, built into the host),
// and where and how a damaged file goes wrong.
#ifndef QEL_TOOLS_GROUP_LISTING_H
#define QEL_TOOLS_GROUP_LISTING_H

// Prints the file's records to stdout and a damaged file's fault to stderr. Returns 0 when
// the file was read to its clean end, 1 when it could not be read or is damaged.
int ListGroupFile(const char *path);

#endif
