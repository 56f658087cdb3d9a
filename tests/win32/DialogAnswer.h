#pragma once

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// Answers the first message box with the given caption from a thread of its
// own, since a message box under Wine waits for ever: finds the dialog
// (class "#32770"), notes what it shows, and presses a button by posting
// its command. Joined when the object goes.
class DialogAnswer {
public:
    struct Seen {
        bool found = false;
        std::string text;
        std::vector<std::string> buttons; // in the dialog's order
        HICON icon = nullptr;

        // "buttons &Abort &Retry &Ignore, warning icon", say.
        std::string Describe() const
        {
            std::string description = "buttons";
            for (const std::string& button : buttons)
                description += " " + button;
            const char* iconName = icon == LoadIcon(nullptr, IDI_ERROR) ? "error"
                : icon == LoadIcon(nullptr, IDI_WARNING)                ? "warning"
                                                                        : "other";
            return description + ", " + iconName + " icon";
        }
    };

    // With tell, what the dialog showed is written to the standard error
    // stream before the button is pressed, for a test whose process the
    // button ends.
    DialogAnswer(const char* caption, int button, bool tell = false)
        : thread_([this, caption = std::string(caption), button, tell] { Answer(caption, button, tell); })
    { }

    ~DialogAnswer()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // What the dialog showed; waits for the answer to have been given.
    const Seen& Wait()
    {
        if (thread_.joinable())
            thread_.join();
        return seen_;
    }

private:
    void Answer(const std::string& caption, int button, bool tell)
    {
        HWND dialog = nullptr;
        // Shown once it is whole.
        for (int i = 0; i < 1000 && !(dialog && IsWindowVisible(dialog)); ++i) {
            dialog = FindWindowA("#32770", caption.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!dialog || !IsWindowVisible(dialog))
            return;
        seen_.found = true;
        EnumChildWindows(dialog, Note, reinterpret_cast<LPARAM>(&seen_));
        if (tell)
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), seen_.Describe().c_str());
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }

    static BOOL CALLBACK Note(HWND child, LPARAM data)
    {
        Seen* seen = reinterpret_cast<Seen*>(data);
        char className[64] = {};
        char text[4096] = {};
        GetClassNameA(child, className, sizeof(className));
        GetWindowTextA(child, text, sizeof(text));
        const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
        if (lstrcmpiA(className, "Button") == 0 && (style & WS_VISIBLE)) {
            seen->buttons.push_back(text);
        } else if (lstrcmpiA(className, "Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON)
                seen->icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            else if (text[0])
                seen->text = text;
        }
        return TRUE;
    }

    Seen seen_;
    std::thread thread_;
};
