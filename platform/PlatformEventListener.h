#pragma once

// Receives the platform's per-frame yield and its named events. Services
// that need events derive from their interface first and from this second,
// register in their constructor and unregister in their destructor.
//
// Event names ("OnGainFocus", "OnLoseFocus", "OnRestore", "OnMinimize",
// "OnWmSize", "OnWmChar", "OnWmKeyUp", "SetCursor") are compared without
// regard to case. Event data lives only for the duration of the call:
// receivers copy what they keep.
class PlatformEventListener {
public:
    // Once per OsYield, before the system's messages are pumped.
    virtual void OnOsYield() { }
    virtual void OnEvent(const char* eventName, void* eventData)
    {
        (void)eventName;
        (void)eventData;
    }

protected:
    // Listeners are never deleted through this interface.
    ~PlatformEventListener() = default;
};

// Data of "OnWmSize": the new client area.
struct PlatformEvent_Size {
    int width;
    int height;
};

// Data of "OnWmChar": the typed character and the last key seen going down.
struct PlatformEvent_Char {
    int character;
    int lastKeyDown;
};

// Data of "OnWmKeyUp": the released key's virtual-key code.
struct PlatformEvent_KeyUp {
    int keyCode;
};
