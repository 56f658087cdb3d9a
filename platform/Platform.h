#pragma once

class Platform_OS;
class Platform_Time;
class Platform_Sound;
class Platform_Input;
class Platform_Screen;
class Platform_FileSystem;
class Platform_Network;
class Platform_3D;
class PlatformEventListener;

// The registry of the current platform services and of the event listeners.
// Each slot owns its service. Every caller tests a service for null and
// skips the call when it is absent.
class Platform {
public:
    // The first service handed to a slot stays current; a later one is
    // deleted at once.
    static void SetPlatform_OS(Platform_OS* service);
    static void SetPlatform_Time(Platform_Time* service);
    static void SetPlatform_Sound(Platform_Sound* service);
    static void SetPlatform_Input(Platform_Input* service);
    static void SetPlatform_Screen(Platform_Screen* service);
    static void SetPlatform_FileSystem(Platform_FileSystem* service);
    static void SetPlatform_Network(Platform_Network* service);
    static void SetPlatform_3D(Platform_3D* service);

    static Platform_OS* GetPlatform_OS();
    static Platform_Time* GetPlatform_Time();
    static Platform_Sound* GetPlatform_Sound();
    static Platform_Input* GetPlatform_Input();
    static Platform_Screen* GetPlatform_Screen();
    static Platform_FileSystem* GetPlatform_FileSystem();
    static Platform_Network* GetPlatform_Network();
    static Platform_3D* GetPlatform_3D();

    // Deletes the services in the order time, input, file system, network,
    // sound, screen, 3-D, OS. Registered to run at process exit.
    static void Shutdown();

    // At most 63 listeners; further registrations are ignored.
    static void RegisterEventListener(PlatformEventListener* listener);
    // Removes the first entry equal to the listener; the last entry takes its place.
    static void UnregisterEventListener(PlatformEventListener* listener);

    // Visit the listeners in list order, re-reading the count at each step so
    // that a listener removed during the walk shortens it.
    static void SendEvent(const char* eventName, void* eventData);
    static void SendOsYield();
};
