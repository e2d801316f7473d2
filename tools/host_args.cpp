/*
 * Turns option texts into the forms the library takes: ParseNumber reads one number,
 * ParseNumberList splits on commas and checks each item, and ParseAlgorithms and ChainKeyrings
 * build the zero-terminated list and the linked chain from those.
 */
#include <stdlib.h>
#include <string>
#include "host_args.h"

bool ParseNumber(const char *text, long *value)
{
    char *end;
    // strtol would read "" as 0 with nothing left over, so empty text is refused first.
    if (!*text)
        return false;
    *value = strtol(text, &end, 0);
    return *end == '\0';
}

bool ParseNumberList(const char *text, long minimum, std::vector<long> *list)
{
    std::string item;
    list->clear();
    for (const char *p = text;; p++) {
        if (*p == ',' || *p == '\0') {
            long value;
            // An empty item fails here too: "0,,2" and "0,2," are refused.
            if (!ParseNumber(item.c_str(), &value) || value < minimum)
                return false;
            list->push_back(value);
            item.clear();
            if (*p == '\0')
                return true;
        } else {
            item += *p;
        }
    }
}

bool ParseAlgorithms(const char *text, std::vector<DWORD> *list)
{
    std::vector<long> numbers;
    if (!ParseNumberList(text, 1, &numbers))
        return false;
    list->assign(numbers.begin(), numbers.end());
    list->push_back(0);
    return true;
}

void ChainKeyrings(std::vector<std::string> &paths, std::vector<KeyringList> *chain)
{
    chain->resize(paths.size());
    for (size_t k = 0; k < chain->size(); k++) {
        (*chain)[k].Data = &paths[k][0];
        (*chain)[k].Next = k + 1 < chain->size() ? &(*chain)[k + 1] : NULL;
    }
}
