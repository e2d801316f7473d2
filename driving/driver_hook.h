// What the dialog drivers share: one CBT hook on this thread for all the live drivers of a
// kind, set when the first one comes and taken away when the last one goes, and the test
// for a dialog window.
#ifndef QEL_DRIVING_DRIVER_HOOK_H
#define QEL_DRIVING_DRIVER_HOOK_H

#include <windows.h>
#include <algorithm>
#include <vector>

// A window of the dialog class, as DialogBox and CreateDialog make them.
bool IsDialogWindow(HWND window);

// The live drivers of one kind, oldest first, and their hook.
template <typename Driver>
class LiveDrivers {
public:
    // The first driver sets the hook, its kind's CBT hook procedure.
    void Add(Driver *driver, HOOKPROC hook)
    {
        if (live_.empty())
            hook_ = SetWindowsHookExA(WH_CBT, hook, NULL, GetCurrentThreadId());
        live_.push_back(driver);
    }

    void Remove(Driver *driver)
    {
        live_.erase(std::find(live_.begin(), live_.end(), driver));
        if (live_.empty()) {
            UnhookWindowsHookEx(hook_);
            hook_ = NULL;
        }
    }

    size_t size() const { return live_.size(); }
    Driver *operator[](size_t i) const { return live_[i]; }

private:
    HHOOK hook_ = NULL;
    std::vector<Driver *> live_;
};

#endif
