// The templates of qelw2x_32.dll as the tests expect them.
#include "templates_fixture.h"

// Kept outside the anonymous namespace so the layout test can put it into the error line and check
// that it fits whole on one line.
const char ErrorText[] = "Invalid Passphrase. Please check Caps Lock and try again.";

namespace {

// The title every pass-phrase template gets.
const char PwdTitle[] = "Enter Pass Phrase";
// Each Lines(id) control shows this three-line text centred.
const char ThreeLines[] = "Line1\nLine2\nLine3";

// Entry 200 is in every pass-phrase template, and ExpectedTemplates makes it each one's first tab
// stop.
const Control Pass = {200, Entry, ""};
// The second entry is only in the two pairs that ask for the phrase twice, and those pairs have no
// error line.
const Control Pass2 = {204, Entry, ""};
const Control Error = {1107, ErrorLine, ""};
// Ids 1 and 2 are IDOK and IDCANCEL.
const Control Ok = {1, DefButton, "OK"};
const Control Cancel = {2, Button, "Cancel"};
Control Lines(int id) { return {id, Placeholder, ThreeLines}; }

// The pass-phrase templates come in pairs: the first hides what is typed, the second shows it.
struct Pair {
    // Template ids: hidden is the one whose entry may hide typing.
    int hidden, shown;
    const char *name;
    // Set only for "decrypt", which turns off the password flag of its hidden template.
    bool plainWhenHidden;  // the entries are plain in both
    // Becomes the Template's fourth field for the hidden template; the shown one always gets true,
    // and only "idea_encrypt" has it false.
    bool helpWhenHidden;   // the hidden template has the context-help button too
    // A fourth Control value is the id the control takes in the shown template: sign_file's 226
    // becomes 1108 there.
    std::vector<Control> controls;
};

// Each pair gives two templates, hidden then shown, 16 in all.
const Pair Pairs[] = {
    {208, 212, "access", false, true, {
        {201, LeftText, "Enter pass phrase for access to private key for User ID:"},
        Lines(202), Pass, Error, Ok, Cancel}},
    {214, 215, "sign_file", false, true, {
        {201, LeftText, "Digitally sign file:"},
        Lines(205),
        {226, LeftText, "Using private key for User ID:", 1108},
        Lines(202),
        {203, LeftText, "Enter the pass phrase protecting this private key."},
        Pass, Error, Ok, Cancel}},
    {216, 217, "sign_key", false, true, {
        {1108, LeftText, "Digitally sign the PUBLIC key for User ID:"},
        Lines(206),
        {1109, LeftText, "Sign it using the PRIVATE key for User ID:"},
        Lines(202),
        {203, LeftText, "Enter the pass phrase protecting this PRIVATE key."},
        Pass, Error, Ok, Cancel}},
    {218, 219, "decrypt", true, true, {
        {1108, LeftText, "Decrypt file:"},
        Lines(205),
        {1110, LeftText, "Using private key for User ID:"},
        Lines(202),
        {1109, LeftText, "Enter the pass phrase protecting this private key."},
        Pass, Error, Ok, Cancel}},
    {220, 221, "idea_decrypt", false, true, {
        {1109, LeftText, "File named:"},
        Lines(205),
        {1108, LeftText, "has been Conventionally (IDEA) encrypted."},
        {1110, LeftText, "Enter Pass Phrase to be used as IDEA key to decrypt this file:"},
        Pass, Error, Ok, Cancel}},
    {224, 225, "custom", false, true, {
        {201, Prompt, "Prompt1"},
        Lines(202),
        {203, Prompt, "Prompt2"},
        Pass, Error, Ok, Cancel}},
    {209, 213, "keygen", false, true, {
        {1108, LeftText, "Specify the pass phrase that will be used to protect the private key for User ID:"},
        Lines(202),
        {1109, LeftText, "The pass phrase can be any sentence or phrase and may have many words, "
                         "spaces, punctuation, or any other printable characters."},
        {210, LeftText, "Enter your pass phrase here:"},
        Pass,
        {211, LeftText, "Enter your pass phrase again here to ensure you entered it correctly:"},
        Pass2, Ok, Cancel}},
    {222, 223, "idea_encrypt", false, false, {
        {1108, LeftText, "File named:"},
        Lines(205),
        {1109, LeftText, "Will be Conventionally (IDEA) encrypted."},
        {210, LeftText, "Enter pass phrase to be used as IDEA key to encrypt this file:"},
        Pass,
        {211, LeftText, "Enter the pass phrase again here to ensure you entered it correctly:"},
        Pass2, Ok, Cancel}},
};

// Random bits: entry 302 takes the first tab stop, and bar 500 has no text.
const Template RandomBits = {300, "random_bits", "Random Bits Needed", true, false, {
    {301, RightText, "Text"},
    {1108, LeftText, "random bits are needed."},
    {500, Bar, ""},
    {1111, LeftText, "0%"},
    {1112, RightText, "100%"},
    {1109, CentredText, "These random bits will be derived from your keystrokes and mouse movements.  "},
    {1110, CentredText, "Enter random text on your keyboard and/or move the mouse around within this dialog box."},
    {302, Entry, ""},
    Cancel},
    302};

// The two key selection templates have the same controls: the details pair, the short pair
// in the same place, the search, the buttons and the three extra buttons in one place.
enum { HeaderPlace = 1, ListPlace, ExtraPlace };
// Controls sharing a place value overlap by design: the layout test skips their overlap check and
// the reading-order check for all but the first of each place.
const std::vector<Control> KeySelControls = {
    {1105, Header, "", 0, HeaderPlace},
    {101, KeyList, "", 0, ListPlace},
    {1106, Header, "", 0, HeaderPlace},
    {103, KeyList, "", 0, ListPlace},
    {508, CentredText, "Display only keys whose User ID contains:"},
    {504, Entry, ""},
    Ok,
    Cancel,
    {505, Button, "Help"},
    {102, Button, "Hide Key Details"},
    {1014, HiddenButton, "Define Groups", 0, ExtraPlace},
    {1015, HiddenButton, "Copy To Def Keyring", 0, ExtraPlace},
    {1016, HiddenButton, "Check Entire Keyring", 0, ExtraPlace},
    {506, Button, "Encrypt Using Secret Key (IDEA) Only"},
};

// The two forms of the group definition dialog: the same controls in two columns, the lists,
// fields and their labels on the left, the buttons on the right; they differ in the header
// list and the button that swaps them.
enum { ButtonColumn = 1 };
// details chooses header 1105 and "Hide Details" 1013; the short form gets 1106 and "Show Details"
// 1012.
std::vector<Control> GroupControls(bool details)
{
    // ButtonColumn makes the layout test require the first button to begin right of every control
    // listed before it.
    return {
        details ? Control{1105, Header, ""} : Control{1106, Header, ""},
        {1006, KeyList, ""},
        {1108, LeftText, "Search String"},
        {1109, LeftText, "Group Name"},
        {508, Entry, ""},
        {1009, Entry, ""},
        {1007, KeyList, ""},
        {1003, Button, "Add Keys", 0, 0, ButtonColumn},
        {1016, Button, "Edit Group", 0, 0, ButtonColumn},
        {1015, Button, "Delete Group", 0, 0, ButtonColumn},
        {104, Button, "Remove Keys", 0, 0, ButtonColumn},
        {1017, Button, "Save Group", 0, 0, ButtonColumn},
        {1018, Button, "Clear Group", 0, 0, ButtonColumn},
        details ? Control{1013, Button, "Hide Details", 0, 0, ButtonColumn}
                : Control{1012, Button, "Show Details", 0, 0, ButtonColumn},
        {505, Button, "Help", 0, 0, ButtonColumn},
        {1, DefButton, "Close", 0, 0, ButtonColumn},
    };
}

}  // namespace

// Order: 16 pass-phrase templates, random bits, key selection 501 and 502, then both group forms,
// 21 templates in all.
std::vector<Template> ExpectedTemplates()
{
    std::vector<Template> all;
    for (const Pair &p : Pairs) {
        for (bool shown : {false, true}) {
            // Names read like "access (hidden)"; the fifth value, whether the entry hides typing,
            // can be true only for a hidden template.
            Template t{shown ? p.shown : p.hidden, std::string(p.name) + (shown ? " (shown)" : " (hidden)"),
                       PwdTitle, shown || p.helpWhenHidden, !shown && !p.plainWhenHidden, {}, 200};
            // Control is copied here, so renumbering for the shown template leaves Pairs
            // unchanged.
            for (Control c : p.controls) {
                if (shown && c.shownId)
                    c.id = c.shownId;
                t.controls.push_back(c);
            }
            all.push_back(t);
        }
    }
    all.push_back(RandomBits);
    Template multiple = {501, "key_selection (several keys)", "Dialog Title", true, false, KeySelControls, 101};
    // The controls test expects LBS_EXTENDEDSEL and no integral height for this key list only.
    multiple.extendedSelection = true;
    multiple.integralHeight = false;
    all.push_back(multiple);
    all.push_back({502, "key_selection (one key)", "Dialog Title", true, false, KeySelControls, 101});
    // GroupIds[0] is the details form, the same order the layout test follows for GroupSizeUnits.
    for (bool details : {true, false}) {
        Template t = {details ? GroupIds[0] : GroupIds[1], details ? "groups (details)" : "groups (short)",
                      "Key Group Create and Edit", true, false, GroupControls(details), 1006};
        t.extendedSelection = true;
        all.push_back(t);
    }
    return all;
}

std::string Label(const Template &t)
{
    // Gives text such as "template 208 access (hidden)" for SCOPED_TRACE.
    return "template " + std::to_string(t.id) + " " + t.name;
}
