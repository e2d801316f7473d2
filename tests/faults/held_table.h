// A table of the library's opens, each run with its file held by another task in each way
// that collides with the open's sharing mode. A read open shares the file with readers
// only, so a writer collides, also one that shares everything; a write open shares nothing,
// so a reader collides too. For every row and holder: the retry prompt names the file;
// Cancel gives the row's result and writes nothing; OK after the other task let go gives
// what the operation gives with no holder, with the same messages after the prompt.
#ifndef QEL_TEST_HELD_TABLE_H
#define QEL_TEST_HELD_TABLE_H

#include <functional>
#include <string>
#include <vector>

enum HeldBy {
    HELD_BY_WRITER = 1,          // writes, shares nothing
    HELD_BY_SHARING_WRITER = 2,  // writes, shares reading, writing and deleting
    HELD_BY_READER = 4,          // reads, shares reading
};

struct HeldOpen {
    const char *name;
    std::string path;      // the file the operation opens, which the other task holds
    bool writes;           // opened for writing: a reader collides too
    int elsewhere;         // holders (HeldBy bits) already tried with this open by other tests
    std::function<void()> prepare;     // lays out the files, before the other task comes
    std::function<std::string()> run;  // the operation; what it gave back
    const char *cancelled;             // what it gives back after Cancel (null: as with no holder)
    // The captions of the boxes that follow the prompt after Cancel ("<path>": the held path).
    std::vector<std::string> cancelBoxes;
    std::vector<std::string> watched;  // files that Cancel leaves as they were (the held one too)
};

// Runs every row with every holder that collides with it and is not tried elsewhere.
void CheckHeldOpens(const std::vector<HeldOpen> &rows);

#endif
