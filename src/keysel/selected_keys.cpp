// The key selection dialog's confirm: the chosen key lines, and the keys of the chosen
// groups, into the dialog's list of selected keys.
#include <string.h>
#include "common/fileopen.h"
#include "common/notify.h"
#include "groupfile/group_passes.h"
#include "groupfile/group_paths.h"
#include "keylines/line_columns.h"
#include "keysel/selected_keys.h"

enum { NAME_LIST_BLOCK = 1024 };

// The key line that line i stands for: a continuation line (it begins with a tab) stands
// for the nearest key line above it. False when there is none.
static bool ReadKeyLine(const ListPair &lists, LONG i, char *line)
{
    ReadPairLine(lists, FORM_DETAILS, i, line);
    while (line[0] == '\t') {
        if (--i < 0)
            return false;
        ReadPairLine(lists, FORM_DETAILS, i, line);
    }
    return true;
}

// false when the key could not be added for want of memory.
static bool AddSelectedKey(RecList *selectedKeys, char *line)
{
    size_t length = CutBeforeExpiry(line);
    RecNode *node;
    char *data;
    LONG r = FindAddTail(selectedKeys, line, (LONG)(length + 1), &node, &data);
    return r == QEL_LIST_FOUND || r == QEL_LIST_APPENDED;
}

// A choice that lost keys for want of memory is not handed over as if it were whole.
static void TellChoiceNotCollected(void)
{
    QelMessage(NULL, "Not enough memory to collect the chosen keys.", QEL_MESSAGE_CAPTION, QEL_MB_OK);
}

static void TellGroupsNotExpanded(const char *path)
{
    char text[LIST_LINE_SIZE];
    snprintf(text, sizeof text, "Not enough memory to read the group file: \n%s\nThe chosen groups were not expanded.",
             path);
    QelMessage(NULL, text, "Key Group Error", QEL_MB_OK);
}

// The chosen groups' member keys into selectedKeys. False when the choice could not be
// collected whole for want of memory: the group file could not be held (the user is told
// so, by name) or a member key found no room (the user is told the choice was not
// collected). A group file that cannot be opened leaves no groups to expand: true.
static bool ExpandChosenGroups(const FrontEndOptions *options, const RecList *chosenNames, RecList *selectedKeys)
{
    char path[GROUP_FILE_PATH_SIZE];
    MakeGroupFilePath(path, sizeof path, options ? options->GroupDefDir : NULL, GroupFileName);
    FILE *groupFile = OpenFileWithRetry(path, "rb");
    if (!groupFile)
        return true;  // the chosen keys themselves still count
    ExpandResult result = ExpandGroups(groupFile, chosenNames, selectedKeys);
    fclose(groupFile);
    if (result == EXPAND_NO_MEMORY)
        TellGroupsNotExpanded(path);
    else if (result == EXPAND_KEYS_LOST)
        TellChoiceNotCollected();
    return result == EXPAND_DONE;
}

LONG GetSelectedKeys(const ListPair &lists, ListForm shownForm, const FrontEndOptions *options,
                     RecList *selectedKeys)
{
    HWND shown = lists.list[shownForm];
    LONG lines = (LONG)SendMessageA(shown, LB_GETCOUNT, 0, 0);
    RecList chosenNames = {};
    StartList(&chosenNames, NAME_LIST_BLOCK);
    LONG selected = 0;
    bool whole = true;  // every chosen key and group name found room
    char line[LIST_LINE_SIZE];
    for (LONG i = 0; i < lines; i++) {
        if (SendMessageA(shown, LB_GETSEL, (WPARAM)i, 0) <= 0)
            continue;
        selected++;
        ReadPairLine(lists, FORM_DETAILS, i, line);
        if (IsDetailsGroupLine(line)) {
            const char *name = DetailsGroupName(line);
            whole &= AddRecAtTail(&chosenNames, name, (LONG)strlen(name) + 1) == QEL_LIST_ADDED;
        } else if (ReadKeyLine(lists, i, line)) {
            whole &= AddSelectedKey(selectedKeys, line);
        }
    }
    if (!whole)
        TellChoiceNotCollected();
    else if (RecCount(&chosenNames) > 0)
        whole = ExpandChosenGroups(options, &chosenNames, selectedKeys);
    FreeList(&chosenNames);
    return whole ? selected : (LONG)SELECTED_KEYS_NO_MEMORY;
}
