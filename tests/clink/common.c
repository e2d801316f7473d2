/* The record list from C. */
#include <string.h>
#include "qelw2x_32.h"
#include "check.h"

void clink_common(void)
{
    RecList list;
    RecNode *node = NULL;
    char *data = NULL;
    /* Zeroing the list first means Started reads 0 before StartList runs. */
    memset(&list, 0, sizeof list);

    StartList(&list, 1024);
    CHECK(AddRecAtTail(&list, "tail", 5) == QEL_LIST_ADDED);
    CHECK(AddRecAtHead(&list, "head", 5) == QEL_LIST_ADDED);
    /* "key" is not yet in the list, so FindAddTail appends it, which brings the count to 3. */
    CHECK(FindAddTail(&list, "key", 4, &node, &data) == QEL_LIST_APPENDED);
    CHECK(FindRec(&list, "key", 4, &node, &data) == QEL_LIST_FOUND && strcmp(data, "key") == 0);
    CHECK(RecCount(&list) == 3);
    /* After SetFirstLastFlag, NextRec is expected to start from the head, not from the node
       FindRec left, and to return the record's size: "head" is 5 bytes with its NUL. */
    SetFirstLastFlag(&list);
    CHECK(NextRec(&list, &node, &data) == 5 && strcmp(data, "head") == 0);
    /* With a NULL node, PrevRec is expected to give the tail record, "key", which is 4 bytes. */
    node = NULL;
    CHECK(PrevRec(&list, &node, &data) == 4 && strcmp(data, "key") == 0);
    FreeList(&list);
    /* FreeList must clear Started. */
    CHECK(list.Started == 0);
}
