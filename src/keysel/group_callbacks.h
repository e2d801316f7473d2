// The key selection dialog's callbacks for the group dialog it starts: AddGroupName (exported,
// in the public header) and DeleteGroup, and AddGroupName in the callbacks' shape.
#ifndef QEL_KEYSEL_GROUP_CALLBACKS_H
#define QEL_KEYSEL_GROUP_CALLBACKS_H

#include "qelw2x_32.h"

// AddGroupName in the shape of the group dialog's callbacks, which give nothing back: the
// key selection dialog hands it to StartKeyGroups as on-saved, with DeleteGroup as on-deleted.
void CALLBACK KeySelGroupSaved(const char *groupName);

#endif
