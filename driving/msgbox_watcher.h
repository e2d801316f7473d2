// Answers every message box the library shows and records what it was asked to show.
//
// The library's MessageBoxA import (in the test program and in qelw2x_32.dll, whichever is
// loaded) is routed through a recorder that keeps the owner, text, caption and style and
// then shows the real box; a CBT hook presses a button in it as soon as it is activated.
// The destructor puts the import entries back.
// Answers are taken from the script in order; after the script, what `answer` says, or
// without it Cancel where the box has one, OK otherwise. One watcher at a time.
#ifndef QEL_DRIVING_MSGBOX_WATCHER_H
#define QEL_DRIVING_MSGBOX_WATCHER_H

#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "iat_patch.h"

struct SeenBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
    int answer;  // the button pressed
};

// The captions and texts of message boxes, for a failure message.
std::string BoxesSummary(const std::vector<SeenBox> &boxes);

class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(std::vector<int> script = {});
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher &) = delete;
    MessageBoxWatcher &operator=(const MessageBoxWatcher &) = delete;

    std::vector<SeenBox> boxes;
    std::vector<int> script;
    // Runs while box number `index` is on screen, before its button is pressed.
    std::function<void(size_t index, const SeenBox &box)> whileShown;
    // The answer to a box after the script, given the box on screen and what it was asked
    // to show.
    std::function<int(HWND box, const SeenBox &seen)> answer;

    // Texts of all boxes so far, for a readable failure message.
    std::string Summary() const { return BoxesSummary(boxes); }

private:
    static int WINAPI Recorder(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    int NextAnswer(HWND box);
    ImportPatch program_, library_;
    HHOOK hook_;
    size_t answered_ = 0;
};

#endif
