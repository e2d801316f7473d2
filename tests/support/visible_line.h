// A list line as a failure message shows it: quoted, with its tabs written "\t".
#ifndef QEL_TEST_VISIBLE_LINE_H
#define QEL_TEST_VISIBLE_LINE_H

#include <string>

inline std::string Visible(const std::string &line)
{
    std::string shown;
    for (char c : line)
        shown += c == '\t' ? std::string("\\t") : std::string(1, c);
    return "\"" + shown + "\"";
}

#endif
