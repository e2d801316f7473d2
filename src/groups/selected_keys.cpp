// The key selection dialog's confirm: the chosen key lines, and the keys of the chosen
// groups, into the dialog's list of selected keys.
#include <string.h>
#include "common/fileopen.h"
#include "common/notify.h"
#include "groups/group_paths.h"
#include "groups/group_passes.h"
#include "groups/selected_keys.h"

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

static void AddSelectedKey(RecList *selectedKeys, char *line)
{
    size_t length = CutBeforeExpiry(line);
    RecNode *node;
    char *data;
    FindAddTail(selectedKeys, line, (LONG)(length + 1), &node, &data);
}

static void TellGroupsNotExpanded(const char *path)
{
    char text[LIST_LINE_SIZE];
    snprintf(text, sizeof text, "Not enough memory to read the group file: \n%s\nThe chosen groups were not expanded.",
             path);
    QelMessage(NULL, text, "Key Group Error", QEL_MB_OK);
}

static void ExpandChosenGroups(const FrontEndOptions *options, const RecList *chosenNames, RecList *selectedKeys)
{
    char path[GROUP_FILE_PATH_SIZE];
    MakeGroupFilePath(path, sizeof path, options ? options->GroupDefDir : NULL, GroupFileName);
    FILE *groupFile = OpenFileWithRetry(path, "rb");
    if (!groupFile)
        return;  // no groups to expand: the chosen keys themselves still count
    ExpandResult result = ExpandGroups(groupFile, chosenNames, selectedKeys);
    fclose(groupFile);
    if (result == EXPAND_NO_MEMORY)
        TellGroupsNotExpanded(path);
}

LONG GetSelectedKeys(const ListPair &lists, ListForm shownForm, const FrontEndOptions *options,
                     RecList *selectedKeys)
{
    HWND shown = lists.list[shownForm];
    LONG lines = (LONG)SendMessageA(shown, LB_GETCOUNT, 0, 0);
    RecList chosenNames = {};
    StartList(&chosenNames, NAME_LIST_BLOCK);
    LONG selected = 0;
    char line[LIST_LINE_SIZE];
    for (LONG i = 0; i < lines; i++) {
        if (SendMessageA(shown, LB_GETSEL, (WPARAM)i, 0) <= 0)
            continue;
        selected++;
        ReadPairLine(lists, FORM_DETAILS, i, line);
        if (IsDetailsGroupLine(line)) {
            const char *name = DetailsGroupName(line);
            AddRecAtTail(&chosenNames, name, (LONG)strlen(name) + 1);
        } else if (ReadKeyLine(lists, i, line)) {
            AddSelectedKey(selectedKeys, line);
        }
    }
    if (RecCount(&chosenNames) > 0)
        ExpandChosenGroups(options, &chosenNames, selectedKeys);
    FreeList(&chosenNames);
    return selected;
}
