#include "platform/Platform.h"

#include <cstdlib>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_3D.h"
#include "platform/Platform_FileSystem.h"
#include "platform/Platform_Input.h"
#include "platform/Platform_Network.h"
#include "platform/Platform_OS.h"
#include "platform/Platform_Screen.h"
#include "platform/Platform_Sound.h"
#include "platform/Platform_Time.h"

namespace {

Platform_OS* osService = nullptr;
Platform_Time* timeService = nullptr;
Platform_Sound* soundService = nullptr;
Platform_Input* inputService = nullptr;
Platform_Screen* screenService = nullptr;
Platform_FileSystem* fileSystemService = nullptr;
Platform_Network* networkService = nullptr;
Platform_3D* device3DService = nullptr;

// 64 places, of which 63 are ever used.
constexpr int kListenerSlots = 64;
constexpr int kMaxListeners = kListenerSlots - 1;
PlatformEventListener* listeners[kListenerSlots];
int listenerCount = 0;

template <class T>
void Install(T*& slot, T* service)
{
    if (!slot)
        slot = service;
    else
        delete service;
}

template <class T>
void Remove(T*& slot)
{
    delete slot;
    slot = nullptr;
}

// The services are torn down when the process ends normally, after the
// program's entry function has returned.
const int shutdownRegistered = std::atexit(Platform::Shutdown);

} // namespace

void Platform::SetPlatform_OS(Platform_OS* service)
{
    Install(osService, service);
}
void Platform::SetPlatform_Time(Platform_Time* service)
{
    Install(timeService, service);
}
void Platform::SetPlatform_Sound(Platform_Sound* service)
{
    Install(soundService, service);
}
void Platform::SetPlatform_Input(Platform_Input* service)
{
    Install(inputService, service);
}
void Platform::SetPlatform_Screen(Platform_Screen* service)
{
    Install(screenService, service);
}
void Platform::SetPlatform_FileSystem(Platform_FileSystem* service)
{
    Install(fileSystemService, service);
}
void Platform::SetPlatform_Network(Platform_Network* service)
{
    Install(networkService, service);
}
void Platform::SetPlatform_3D(Platform_3D* service)
{
    Install(device3DService, service);
}

Platform_OS* Platform::GetPlatform_OS()
{
    return osService;
}
Platform_Time* Platform::GetPlatform_Time()
{
    return timeService;
}
Platform_Sound* Platform::GetPlatform_Sound()
{
    return soundService;
}
Platform_Input* Platform::GetPlatform_Input()
{
    return inputService;
}
Platform_Screen* Platform::GetPlatform_Screen()
{
    return screenService;
}
Platform_FileSystem* Platform::GetPlatform_FileSystem()
{
    return fileSystemService;
}
Platform_Network* Platform::GetPlatform_Network()
{
    return networkService;
}
Platform_3D* Platform::GetPlatform_3D()
{
    return device3DService;
}

void Platform::Shutdown()
{
    (void)shutdownRegistered;
    Remove(timeService);
    Remove(inputService);
    Remove(fileSystemService);
    Remove(networkService);
    Remove(soundService);
    Remove(screenService);
    Remove(device3DService);
    Remove(osService);
}

void Platform::RegisterEventListener(PlatformEventListener* listener)
{
    if (listenerCount < kMaxListeners)
        listeners[listenerCount++] = listener;
}

void Platform::UnregisterEventListener(PlatformEventListener* listener)
{
    for (int i = 0; i < listenerCount; ++i) {
        if (listeners[i] == listener) {
            listeners[i] = listeners[--listenerCount];
            return;
        }
    }
}

void Platform::SendEvent(const char* eventName, void* eventData)
{
    for (int i = 0; i < listenerCount; ++i)
        listeners[i]->OnEvent(eventName, eventData);
}

void Platform::SendOsYield()
{
    for (int i = 0; i < listenerCount; ++i)
        listeners[i]->OnOsYield();
}
