#pragma once

#include <string>
#include <vector>

#include "platform/PlatformEventListener.h"

// Writes every event as one text with its data, and each OsYield as "yield",
// so that a test sees in which yield an event went out.
class RecordingListener : public PlatformEventListener {
public:
    using Log = std::vector<std::string>;
    Log log;

    void OnOsYield() override { log.push_back("yield"); }

    void OnEvent(const char* eventName, void* eventData) override
    {
        std::string entry = eventName;
        if (entry == "OnWmSize") {
            auto* size = static_cast<PlatformEvent_Size*>(eventData);
            entry += " " + std::to_string(size->width) + " " + std::to_string(size->height);
        } else if (entry == "OnWmChar") {
            auto* typed = static_cast<PlatformEvent_Char*>(eventData);
            entry += " " + std::to_string(typed->character) + " " + std::to_string(typed->lastKeyDown);
        } else if (entry == "OnWmKeyUp") {
            entry += " " + std::to_string(static_cast<PlatformEvent_KeyUp*>(eventData)->keyCode);
        } else if (eventData) {
            entry += " with data";
        }
        log.push_back(entry);
    }
};
