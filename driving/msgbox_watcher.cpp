#include <string.h>
#include "msgbox_watcher.h"
#include "qel_library.h"

typedef int(WINAPI *MessageBoxFn)(HWND, LPCSTR, LPCSTR, UINT);

static MessageBoxWatcher *Active;
// the system's own entry point: the address of MessageBoxA taken in this program could be
// a stub that jumps through the very import entry that gets patched
static MessageBoxFn RealMessageBox = (MessageBoxFn)(void *)GetProcAddress(GetModuleHandleA("user32.dll"), "MessageBoxA");

MessageBoxWatcher::MessageBoxWatcher(std::vector<int> initialScript)
    : script(std::move(initialScript)),
      program_(GetModuleHandleA(NULL), "USER32.dll", "MessageBoxA", (void *)&Recorder),
      library_(QelLibrary(), "USER32.dll", "MessageBoxA", (void *)&Recorder)
{
    Active = this;
    hook_ = SetWindowsHookExA(WH_CBT, CbtHook, NULL, GetCurrentThreadId());
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    UnhookWindowsHookEx(hook_);
    Active = NULL;
}

std::string BoxesSummary(const std::vector<SeenBox> &boxes)
{
    std::string s;
    for (size_t i = 0; i < boxes.size(); i++)
        s += "box " + std::to_string(i) + ": [" + boxes[i].caption + "] " + boxes[i].text + "\n";
    return s.empty() ? "no message box" : s;
}

int WINAPI MessageBoxWatcher::Recorder(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    if (Active)
        Active->boxes.push_back({owner, text ? text : "", caption ? caption : "", style, 0});
    int answer = RealMessageBox(owner, text, caption, style);
    if (Active && !Active->boxes.empty())
        Active->boxes.back().answer = answer;
    return answer;
}

int MessageBoxWatcher::NextAnswer(HWND box)
{
    size_t index = answered_++;
    if (whileShown && index < boxes.size())
        whileShown(index, boxes[index]);
    if (index < script.size())
        return script[index];
    if (answer && index < boxes.size())
        return answer(box, boxes[index]);
    return GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDOK;
}

LRESULT CALLBACK MessageBoxWatcher::CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && Active) {
        HWND window = (HWND)wParam;
        char cls[16] = "";
        GetClassNameA(window, cls, sizeof cls);
        // the recorder saw the call before the box appeared: a dialog activated while a
        // recorded box is unanswered is that box; other dialogs are left alone
        if (strcmp(cls, "#32770") == 0 && Active->answered_ < Active->boxes.size())
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(Active->NextAnswer(window), BN_CLICKED), 0);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}
