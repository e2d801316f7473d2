// The expansion of chosen groups read as passes over the file, kept as the model that the
// library's one-read expansion must agree with, key for key and in the same order.
// Header-only, so that the native fuzz target uses it as it is.
//
// Each pass: the names collected so far become WantedGroups and the other list, emptied,
// becomes FoundGroups; the file is read from the start; a header starts a group to expand
// when its name is wanted and can be added to ExpandedGroups; in such a group a member group
// sets `nested` and adds its name to FoundGroups, a continuation line is skipped, a key with
// an old status is skipped and every other key line, cut before its expiry, goes into the
// selected keys with FindAddTail. Another pass runs while `nested` is set. This reads the
// whole file once per level of nesting: fine for a model, not for the library.
#ifndef QEL_TEST_EXPAND_MODEL_H
#define QEL_TEST_EXPAND_MODEL_H

#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>
#include "groupfile/group_file.h"
#include "qelw2x_32.h"

namespace model {

inline size_t TabFieldStart(const std::string &line, int n)
{
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] == '\t' && --n == 0)
            return i + 1;
    return line.size();
}

inline bool OldStatus(const std::string &line)
{
    size_t at = TabFieldStart(line, 3) + 3;
    if (line.size() < at + 3)
        return false;
    std::string status = line.substr(at, 3);
    return status == "exp" || status == "rem" || status == "rev" || status == "dis";
}

inline std::string CutBeforeExpiry(const std::string &line)
{
    int tabs = 0;
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] == '\t' && ++tabs == 5)
            return line.substr(0, i);
    return line;
}

inline bool Holds(RecList *list, const std::string &text)
{
    RecNode *node;
    char *data;
    return FindRec(list, text.c_str(), (LONG)text.size() + 1, &node, &data) == 1;
}

inline bool AddName(RecList *list, const std::string &text)
{
    RecNode *node;
    char *data;
    return FindAddTail(list, text.c_str(), (LONG)text.size() + 1, &node, &data) == 2;
}

// Calls visit(kind, sub, text) for each record of the file, read from its start.
template <typename Visit> void ForEachRecord(const unsigned char *file, size_t size, Visit visit)
{
    GroupReader *reader = new GroupReader;
    GroupReaderFromMemory(reader, file, size);
    GroupRec rec;
    while (ReadGroupRec(&rec, reader) == GROUP_READ_RECORD)
        visit(rec.Kind, rec.Sub, std::string(rec.Text));
    delete reader;
}

// A record as the reader gives it.
struct Record {
    char kind, sub;
    std::string text;
};

// One pass over the records forEach(visit) hands out; true when it met a member group.
template <typename ForEach>
bool ExpandPass(ForEach forEach, RecList *wanted, RecList *found, RecList *expanded, RecList *selectedKeys)
{
    bool inGroup = false, nested = false;
    forEach([&](char kind, char sub, const std::string &text) {
        if (kind == 'P') {
            inGroup = Holds(wanted, text) && AddName(expanded, text);
        } else if (!inGroup) {
            return;
        } else if (sub == 'G') {
            nested = true;
            AddName(found, text.substr(TabFieldStart(text, 4)));
        } else if (text[0] != '\t' && !OldStatus(text)) {
            AddName(selectedKeys, CutBeforeExpiry(text));
        }
    });
    return nested;
}

// Expands the groups named in `chosen` (started and filled by the caller, and freed here)
// into selectedKeys, each pass over the records forEach hands out; stops after maxPasses
// passes, and then returns false.
template <typename ForEach>
bool ExpandPasses(ForEach forEach, RecList *chosen, RecList *selectedKeys, size_t maxPasses = SIZE_MAX)
{
    RecList other = {}, expanded = {};
    StartList(&other, 1024);
    StartList(&expanded, 1024);
    RecList *lists[2] = {chosen, &other};
    int filled = 0;
    bool nested = true;
    for (size_t pass = 0; nested && pass < maxPasses; pass++) {
        RecList *wanted = lists[filled], *found = lists[1 - filled];
        FreeList(found);
        StartList(found, 1024);
        nested = ExpandPass(forEach, wanted, found, &expanded, selectedKeys);
        filled = 1 - filled;
    }
    FreeList(&other);
    FreeList(&expanded);
    FreeList(chosen);
    return !nested;
}

// The expansion reading the file from its start on every pass.
inline void ExpandGroups(const unsigned char *file, size_t size, RecList *chosen, RecList *selectedKeys)
{
    ExpandPasses([&](auto visit) { ForEachRecord(file, size, visit); }, chosen, selectedKeys);
}

// The same over the file's records read once before, in at most maxPasses passes; false
// when that was not enough (the fuzz target, which has the records at hand and runs
// thousands of times a second). Pass after pass the keys found so far only grow at the end.
inline bool ExpandGroups(const std::vector<Record> &records, RecList *chosen, RecList *selectedKeys,
                         size_t maxPasses)
{
    return ExpandPasses(
        [&](auto visit) {
            for (const Record &r : records)
                visit(r.kind, r.sub, r.text);
        },
        chosen, selectedKeys, maxPasses);
}

// The records of a list, in list order.
inline std::vector<std::string> Records(const RecList *list)
{
    std::vector<std::string> out;
    for (const RecNode *node = list->Recs.First; node; node = node->Next)
        out.push_back(std::string(node->Data, (size_t)node->Size));
    return out;
}

}  // namespace model

#endif
