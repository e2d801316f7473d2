// mkgroups: writes the sample group file, GROUPDEF.QEL, into a folder. A native program;
// scripts/make-samples.sh builds and runs it.
//
// Its groups hold keys of the sample keyrings (sample/tools/mksample.cpp), each member stored as
// the very line the details list shows for it, continuation lines included:
//
//   Friends    Alice (both user IDs), Bob
//   Old keys   Dave (exp), Eve (rev), Frank (dis), Grace: shown as "groupx"; only Grace is
//              handed over when the group is chosen
//   Project    Heidi (both user IDs), the group Friends
//   Everyone   Bob, the groups Project and Old keys: Bob, then Heidi and Grace, then Alice
//
// Carol is in no group: her key's status counts down from April 2033 (see mksample.cpp), so
// a line stored today would stop matching the list then. Every other sample line stays the
// same whatever the day, and the file comes out the same byte for byte on every run.
#include <stdio.h>
#include <string>
#include "group_builder.h"

using gb::GroupFile;
using gb::KeyLine;

// The sample keys' first lines, as the details list shows them; a revoked or disabled key
// has no expiry text.
static const std::string Alice = KeyLine("0xA11CE001", "Alice Example <alice@example.org>", "   ", "Never", "es", 2048,
                                         "1998/03/15");
static const std::string Bob = KeyLine("0xB0B0B002", "Bob Builder <bob@example.net>", "   ", "Never", "e ", 1024,
                                       "2001/07/01");
static const std::string Dave = KeyLine("0xDA7E0004", "Dave Expired <dave@example.org>", "exp", "1999/01/01", "es",
                                        1024, "1997/01/01");
static const std::string Eve = KeyLine("0x0E7E0005", "Eve Revoked <eve@example.com>", "rev", "", "es", 2048,
                                       "1999/05/05");
static const std::string Frank = KeyLine("0xF4A40006", "Frank Disabled <frank@example.net>", "dis", "", "es", 1024,
                                         "2003/09/09");
static const std::string Grace = KeyLine("0x64ACE007", "Grace Withdrawn <grace@example.org>", "   ", "Never", "e ",
                                         2047, "2005/06/30");
static const std::string Heidi = KeyLine("0x4E1D1008", "Heidi Longterm <heidi@example.de>", "   ", "Never", "es",
                                         4096, "2012/02/29");

static GroupFile SampleGroups()
{
    GroupFile file;
    file.Header("Friends").Key(Alice).Continuation("Alice Example <alice@work.example.com>").Key(Bob);
    file.Header("Old keys").Key(Dave).Key(Eve).Key(Frank).Key(Grace);
    file.Header("Project").Key(Heidi).Continuation("Heidi L. <hl@example.de>").Group("Friends");
    file.Header("Everyone").Key(Bob).Group("Project").Group("Old keys", true);
    return file;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: mkgroups FOLDER\n");
        return 2;
    }
    std::string path = std::string(argv[1]) + "/GROUPDEF.QEL";
    GroupFile file = SampleGroups();
    if (!file.Save(path)) {
        fprintf(stderr, "mkgroups: cannot write %s\n", path.c_str());
        return 1;
    }
    printf("%s: %zu bytes\n", path.c_str(), file.bytes().size());
    return 0;
}
