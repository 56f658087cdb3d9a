/*
 * Creates a DirectSound device from dsound.dll, which is loaded at run time. Each stream it makes
 * is tied to this technology and the shared device, and it keeps a list of the live streams.
 * Remove takes a stream out of that list. On destruction, the streams still listed are orphaned
 * before the device and the library go.
 */
#include "platform/win32/Platform_Win32_Sound_DSound.h"

#include <dsound.h>

#include <new>

#include "core/Diagnostics.h"
#include "platform/win32/Platform_Win32_Sound_SoundStream_DSound.h"

namespace {

using DirectSoundCreateFunction = HRESULT(WINAPI*)(LPCGUID device, LPDIRECTSOUND* made, LPUNKNOWN outer);

} // namespace

Platform_Win32_Sound_DSound::Platform_Win32_Sound_DSound(HWND window)
    : window_(window)
{ }

Platform_Win32_Sound_DSound::~Platform_Win32_Sound_DSound()
{
    // Orphaning first lets the surviving streams drop their buffers while the device and the
    // library's code still exist.
    for (Platform_Win32_Sound_SoundStream_DSound* stream : streams_)
        stream->Orphan();
    if (device_)
        device_->Release();
    if (library_)
        FreeLibrary(library_);
}

bool Platform_Win32_Sound_DSound::Setup()
{
    library_ = LoadLibraryA("dsound.dll");
    if (!library_) {
        DebugText("Couldn't load dsound.dll\n");
        return false;
    }
    // Through the generic function type, which any other converts from.
    const auto create = reinterpret_cast<DirectSoundCreateFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library_, "DirectSoundCreate")));
    if (!create || FAILED(create(nullptr, &device_, nullptr)) || !device_) {
        // Clearing the pointer keeps the destructor from releasing whatever a failed create left
        // in device_.
        device_ = nullptr;
        DebugText("Couldn't create DirectSound object\n");
        return false;
    }
    if (FAILED(device_->SetCooperativeLevel(window_, DSSCL_NORMAL))) {
        // The device stays in device_, and the destructor releases it.
        DebugText("Couldn't set cooperative level for DirectSound object\n");
        return false;
    }
    return true;
}

Platform_Sound_SoundStream* Platform_Win32_Sound_DSound::CreateSoundStream(int channels, int frequency,
                                                                           int bitsPerSample, int bufferSize)
{
    Platform_Win32_Sound_SoundStream_DSound* stream =
        new (std::nothrow) Platform_Win32_Sound_SoundStream_DSound(
            this, device_, channels, frequency, bitsPerSample, bufferSize);
    // A failed allocation returns null and is not recorded.
    if (stream)
        streams_.push_back(stream);
    return stream;
}

void Platform_Win32_Sound_DSound::Remove(Platform_Win32_Sound_SoundStream_DSound* stream)
{
    for (size_t i = 0; i < streams_.size(); ++i) {
        if (streams_[i] == stream) {
            // The last entry fills the gap, so the order is not kept; a stream that is not in the
            // list is ignored.
            streams_[i] = streams_.back();
            streams_.pop_back();
            return;
        }
    }
}
