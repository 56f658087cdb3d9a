/*
 * Chooses one sound technology at construction through SoundTechnologyChain, starting where the
 * command line says. Stream creation and the per-yield update are passed on to that technology.
 */
#include "platform/win32/Platform_Win32_Sound.h"

#include <new>

#include "platform/Platform.h"
#include "platform/Platform_OS.h"
#include "platform/SoundTechnologyChain.h"
#include "platform/win32/Platform_Win32_Sound_DSound.h"
#include "platform/win32/Platform_Win32_Sound_NoSound.h"
#include "platform/win32/Platform_Win32_Sound_WMM.h"

Platform_Win32_Sound::Platform_Win32_Sound(Platform_OS* os, HWND window)
    : window_(window ? window : GetDesktopWindow())
    , technology_(SoundTechnologyChain::kNone)
{
    // Registers for platform events, which reach OnOsYield.
    Platform::RegisterEventListener(this);
    // window_ is already set by the initializer list, so the factory below can hand it to
    // DirectSound.
    technology_ = SoundTechnologyChain::SetUp(
        SoundTechnologyChain::FirstFromCommandLine(os ? os->GetCommandLineString() : nullptr),
        technologyObject_,
        [this](int number) -> Platform_Win32_Sound_Technology* {
            switch (number) {
            case SoundTechnologyChain::kFirst: return new (std::nothrow) Platform_Win32_Sound_DSound(window_);
            case SoundTechnologyChain::kBlocks: return new (std::nothrow) Platform_Win32_Sound_WMM;
            // Any other number gets silent streams.
            default: return new (std::nothrow) Platform_Win32_Sound_NoSound;
            }
        });
}

Platform_Win32_Sound::~Platform_Win32_Sound()
{
    // The technology is deleted first, and GetTechnologyIndex then reports none.
    technologyObject_.reset();
    technology_ = SoundTechnologyChain::kNone;
    Platform::UnregisterEventListener(this);
}

Platform_Sound_SoundStream* Platform_Win32_Sound::CreateSoundStream(int channels, int frequency,
                                                                    int bitsPerSample, int bufferSize)
{
    // When there is no technology, for example because the chain ended at none, no stream is made.
    if (!technologyObject_)
        return nullptr;
    return technologyObject_->CreateSoundStream(channels, frequency, bitsPerSample, bufferSize);
}

void Platform_Win32_Sound::OnOsYield()
{
    if (technologyObject_)
        technologyObject_->Update();
}
