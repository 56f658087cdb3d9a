#include "platform/win32/Platform_Win32_Sound_SoundStream_DSound.h"

#include <windows.h>

#include <dsound.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Diagnostics.h"
#include "platform/win32/Platform_Win32_Sound_DSound.h"

namespace {

constexpr float kSilentVolume = 0.0001f;

} // namespace

Platform_Win32_Sound_SoundStream_DSound::Platform_Win32_Sound_SoundStream_DSound(
    Platform_Win32_Sound_DSound* technology, IDirectSound* device, int channels, int frequency,
    int bitsPerSample, int bufferSize)
    : technology_(technology)
    , channels_(channels)
    , frequency_(frequency)
    , bits_(bitsPerSample)
    , bufferSize_(bufferSize)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(frequency);
    format.wBitsPerSample = WORD(bitsPerSample);
    format.nBlockAlign = WORD(channels * bitsPerSample / 8);
    format.nAvgBytesPerSec = DWORD(frequency) * format.nBlockAlign;
    format.cbSize = 0;
    // The description of DirectX 6 and before, 20 bytes, which every
    // DirectSound takes.
    DSBUFFERDESC1 description = {};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS |
        DSBCAPS_GETCURRENTPOSITION2;
    description.dwBufferBytes = DWORD(bufferSize);
    description.lpwfxFormat = &format;
    if (!device ||
        FAILED(
            device->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&description), &buffer_, nullptr))) {
        buffer_ = nullptr;
        DebugText("Couldn't create sound buffer\n");
    }
}

Platform_Win32_Sound_SoundStream_DSound::~Platform_Win32_Sound_SoundStream_DSound()
{
    if (technology_)
        technology_->Remove(this);
    Orphan();
}

void Platform_Win32_Sound_SoundStream_DSound::Orphan()
{
    if (buffer_)
        buffer_->Release();
    buffer_ = nullptr;
    technology_ = nullptr;
}

void Platform_Win32_Sound_SoundStream_DSound::Play()
{
    if (buffer_)
        buffer_->Play(0, 0, DSBPLAY_LOOPING);
}

void Platform_Win32_Sound_SoundStream_DSound::Stop()
{
    if (buffer_)
        buffer_->Stop();
}

int Platform_Win32_Sound_SoundStream_DSound::GetPosition()
{
    DWORD play = 0;
    DWORD write = 0;
    if (!buffer_ || FAILED(buffer_->GetCurrentPosition(&play, &write)))
        return 0;
    return int(play);
}

void Platform_Win32_Sound_SoundStream_DSound::SetPosition(int offset)
{
    if (buffer_)
        buffer_->SetCurrentPosition(DWORD(offset));
}

long Platform_Win32_Sound_SoundStream_DSound::ToBufferVolume(float volume)
{
    if (volume < kSilentVolume)
        return DSBVOLUME_MIN;
    return long(2000.0 * std::log10(double(volume)));
}

void Platform_Win32_Sound_SoundStream_DSound::SetVolume(float volume)
{
    volume_ = volume;
    if (buffer_)
        buffer_->SetVolume(ToBufferVolume(volume));
}

void Platform_Win32_Sound_SoundStream_DSound::ClearData(int offset, int size)
{
    Fill(offset, nullptr, size);
}

void Platform_Win32_Sound_SoundStream_DSound::WriteData(int offset, const void* data, int size)
{
    if (data)
        Fill(offset, data, size);
}

void Platform_Win32_Sound_SoundStream_DSound::Fill(int offset, const void* data, int size)
{
    if (!buffer_)
        return;
    if (int64_t(offset) + size > bufferSize_)
        DebugText("Sound buffer out of range\n");
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstSize = 0;
    DWORD secondSize = 0;
    HRESULT locked = buffer_->Lock(DWORD(offset), DWORD(size), &first, &firstSize, &second, &secondSize, 0);
    if (locked == DSERR_BUFFERLOST) {
        buffer_->Restore();
        locked = buffer_->Lock(DWORD(offset), DWORD(size), &first, &firstSize, &second, &secondSize, 0);
    }
    if (FAILED(locked)) {
        DebugText("Couldn't lock sound buffer\n");
        return;
    }
    if (data) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        std::memcpy(first, bytes, firstSize);
        if (second)
            std::memcpy(second, bytes + firstSize, secondSize);
    } else {
        std::memset(first, 0, firstSize);
        if (second)
            std::memset(second, 0, secondSize);
    }
    if (FAILED(buffer_->Unlock(first, firstSize, second, secondSize)))
        DebugText("Couldn't unlock sound buffer\n");
}
