// Template, control and help-context ids of every dialog of the library, grouped by
// dialog. Shared by the resource script and the code.
#ifndef QEL_RESOURCE_H
#define QEL_RESOURCE_H

// Pass-phrase templates: pairs of (hidden, shown).
#define IDD_PWD_ACCESS          208     // private-key access
#define IDD_PWD_ACCESS_SHOWN    212
#define IDD_PWD_SIGN_FILE       214
#define IDD_PWD_SIGN_FILE_SHOWN 215
#define IDD_PWD_SIGN_KEY        216
#define IDD_PWD_SIGN_KEY_SHOWN  217
#define IDD_PWD_DECRYPT         218     // both edits of this pair are plain
#define IDD_PWD_DECRYPT_SHOWN   219
#define IDD_PWD_IDEA_DECRYPT    220
#define IDD_PWD_IDEA_DECRYPT_SHOWN 221
#define IDD_PWD_CUSTOM          224
#define IDD_PWD_CUSTOM_SHOWN    225
#define IDD_PWD_KEYGEN          209     // two entries
#define IDD_PWD_KEYGEN_SHOWN    213
#define IDD_PWD_IDEA_ENCRYPT    222     // two entries; no context-help button
#define IDD_PWD_IDEA_ENCRYPT_SHOWN 223

// Controls of the pass-phrase templates.
#define IDC_PWD_ENTRY           200     // the pass phrase (first entry)
#define IDC_PWD_PROMPT1         201     // fixed caption or first prompt
#define IDC_PWD_USER_ID         202     // placeholder: user ID
#define IDC_PWD_PROMPT2         203     // fixed caption or second prompt
#define IDC_PWD_ENTRY2          204     // second entry
#define IDC_PWD_FILE_NAME       205     // placeholder: file name
#define IDC_PWD_SIGNED_USER_ID  206     // placeholder: user ID of the key to be signed
#define IDC_PWD_ENTRY_LABEL     210
#define IDC_PWD_ENTRY2_LABEL    211
#define IDC_PWD_SIGN_USING      226     // in IDD_PWD_SIGN_FILE only; IDC_PWD_CAPTION_A in its pair
#define IDC_PWD_ERROR           1107    // read-only edit: the error line
// Fixed captions the code never changes; which text each holds differs from template to
// template.
#define IDC_PWD_CAPTION_A       1108
#define IDC_PWD_CAPTION_B       1109
#define IDC_PWD_CAPTION_C       1110

// Help contexts of the single-entry pass-phrase dialogs, in the context-help file.
#define IDH_PWD_USER_ID         111
#define IDH_PWD_OK              112
#define IDH_PWD_CANCEL          113
#define IDH_PWD_FILE_NAME       114
#define IDH_PWD_SIGNED_USER_ID  115
#define IDH_PWD_ERROR           116
#define IDH_PWD_ENTRY           117

// Help contexts of the two-entry (new pass phrase) dialogs.
#define IDH_NEWPWD_USER_ID      118
#define IDH_NEWPWD_OK           119
#define IDH_NEWPWD_CANCEL       120
#define IDH_NEWPWD_FILE_NAME    121
#define IDH_NEWPWD_ENTRY        122
#define IDH_NEWPWD_ENTRY2       123

// Random bits template and its controls.
#define IDD_RANDOM_BITS         300
#define IDC_RAND_COUNT          301     // bits still needed
#define IDC_RAND_ENTRY          302     // takes the keystrokes
#define IDC_RAND_BAR            500     // the progress bar
#define IDC_RAND_NEEDED_TEXT    1108
#define IDC_RAND_EXPLAIN1       1109
#define IDC_RAND_EXPLAIN2       1110
#define IDC_RAND_LEFT_END       1111
#define IDC_RAND_RIGHT_END      1112

// Help contexts of the random-bits dialog.
#define IDH_RAND_COUNT          124
#define IDH_RAND_ENTRY          125
#define IDH_RAND_BAR            126
#define IDH_RAND_CANCEL         127

// Key selection templates: the same controls, several keys or one.
#define IDD_KEYSEL_MULTIPLE     501     // extended selection
#define IDD_KEYSEL_SINGLE       502     // single selection

// Controls of the key selection templates. The two lists and their headers come in pairs,
// details and short; one pair is shown at a time. The three extra buttons share one place.
#define IDC_KEYSEL_DETAILS      101     // details list
#define IDC_KEYSEL_LAYOUT       102     // "Hide Key Details" / "Show Key Details"
#define IDC_KEYSEL_SHORT        103     // short list
#define IDC_KEYSEL_SEARCH       504     // the search text
#define IDC_KEYSEL_HELP         505
#define IDC_KEYSEL_IDEA         506     // "Encrypt Using Secret Key (IDEA) Only"
#define IDC_KEYSEL_SEARCH_LABEL 508
#define IDC_KEYSEL_DEFINE_GROUPS 1014
#define IDC_KEYSEL_COPY         1015    // "Copy To Def Keyring"
#define IDC_KEYSEL_CHECK        1016    // "Check Entire Keyring"
#define IDC_KEYSEL_DETAILS_HEADER 1105  // one-line list: the details list's column names
#define IDC_KEYSEL_SHORT_HEADER 1106

// Help contexts of the key selection dialog, in the context-help file.
#define IDH_KEYSEL_OK           89
#define IDH_KEYSEL_CANCEL       90
#define IDH_KEYSEL_SEARCH_LABEL 91
#define IDH_KEYSEL_SEARCH       92
#define IDH_KEYSEL_LAYOUT       93
#define IDH_KEYSEL_DEFINE_GROUPS 25
#define IDH_KEYSEL_COPY         94
#define IDH_KEYSEL_CHECK        95
#define IDH_KEYSEL_IDEA         96

// Topics the key selection dialog's Help button opens: in the main help file when the
// groups are listed, in the key management help file otherwise.
#define IDH_KEYSEL_GROUPS_DETAILS   4
#define IDH_KEYSEL_GROUPS_SHORT     3
#define IDH_KEYSEL_KEYS_DETAILS     3
#define IDH_KEYSEL_KEYS_SHORT       2

// Group definition templates: the same controls in two forms, kept in step, one shown.
#define IDD_GROUPS_DETAILS      1010    // all key columns
#define IDD_GROUPS_SHORT        1020    // type and user ID only

// Controls of the group definition templates. 1006 and 1007 are the upper list (groups
// and keys to choose from) and the lower list (the members of the group being edited).
#define IDC_GROUPS_ADD          1003    // "Add Keys"
#define IDC_GROUPS_REMOVE       104     // "Remove Keys"
#define IDC_GROUPS_UPPER        1006
#define IDC_GROUPS_LOWER        1007
#define IDC_GROUPS_NAME         1009    // the group name
#define IDC_GROUPS_SHOW_DETAILS 1012    // in the short form
#define IDC_GROUPS_HIDE_DETAILS 1013    // in the details form
#define IDC_GROUPS_DELETE       1015    // "Delete Group"
#define IDC_GROUPS_EDIT         1016    // "Edit Group"
#define IDC_GROUPS_SAVE         1017    // "Save Group"
#define IDC_GROUPS_CLEAR        1018    // "Clear Group"
#define IDC_GROUPS_HELP         505
#define IDC_GROUPS_SEARCH       508     // the search text
#define IDC_GROUPS_SEARCH_LABEL 1108    // "Search String"
#define IDC_GROUPS_NAME_LABEL   1109    // "Group Name"
#define IDC_GROUPS_DETAILS_HEADER 1105  // one-line list over the upper list: its column names
#define IDC_GROUPS_SHORT_HEADER 1106

// Help contexts of the group definition dialog, in the context-help file.
#define IDH_GROUPS_UPPER        97
#define IDH_GROUPS_LOWER        98
#define IDH_GROUPS_CLOSE        99
#define IDH_GROUPS_CANCEL       100     // Escape and the close box
#define IDH_GROUPS_SEARCH       101
#define IDH_GROUPS_NAME         102
#define IDH_GROUPS_EDIT         103
#define IDH_GROUPS_DELETE       104
#define IDH_GROUPS_SAVE         105
#define IDH_GROUPS_CLEAR        106
#define IDH_GROUPS_SHOW_DETAILS 107
#define IDH_GROUPS_HIDE_DETAILS 108
#define IDH_GROUPS_ADD          109
#define IDH_GROUPS_REMOVE       110

// The topic the group dialog's Help button opens, in the settings help file.
#define IDH_GROUPS_TOPIC        10

#endif
