#pragma once

#include <string>

// Shell snippets for driving a test's X server with its command-line tools.
namespace XShell {

// A shell command that runs commands (xdotool's, say) on the given display.
inline std::string OnDisplay(const std::string& display, const std::string& commands)
{
    return "export DISPLAY=" + display + "; " + commands;
}

// Shell commands that wait up to 15 s for the window of that name to be
// shown and give it the focus; then "$id" names it. xwininfo finds it:
// xdotool's search skips windows without a class, as SDL's dialogs are.
inline std::string FocusWindow(const std::string& name)
{
    return "for i in $(seq 150); do info=$(xwininfo -name '" + name +
        "' 2>/dev/null); case \"$info\" in *IsViewable*) break;; esac; sleep 0.1; done; "
        "id=$(echo \"$info\" | awk '/Window id:/ {print $4}'); "
        "[ -n \"$id\" ] && timeout 10 xdotool windowfocus --sync \"$id\"";
}

} // namespace XShell
