#include "platform/win32/Platform_Win32_Sound_SoundStream_WMM.h"

#include <new>

#include "core/Diagnostics.h"
#include "platform/win32/Platform_Win32_Sound_WMM.h"

namespace {

constexpr int kBlockSize = SoundBlockFeed::kBlockSize;

// How long Stop waits for the blocks in flight to play out (8 blocks last
// 0.37 s at 44100 Hz): a device that never finishes them is reset instead
// of holding the program for ever.
constexpr DWORD kMaxStopWaitMilliseconds = 2000;

} // namespace

Platform_Win32_Sound_SoundStream_WMM::Platform_Win32_Sound_SoundStream_WMM(
    Platform_Win32_Sound_WMM* technology, int channels, int frequency, int bitsPerSample, int bufferSize)
    : technology_(technology)
    , channels_(channels)
    , frequency_(frequency)
    , bits_(bitsPerSample)
    , bufferSize_(bufferSize)
{
    InitializeCriticalSection(&lock_);
    blocks_.reset(new (std::nothrow) uint8_t[size_t(kHeaders) * kBlockSize]);
    if (!blocks_ || !feed_.Allocate(bufferSize)) {
        DebugText("Couldn't create sound buffer\n");
        return;
    }
    for (int i = 0; i < kHeaders; ++i) {
        headers_[i].lpData = reinterpret_cast<LPSTR>(blocks_.get() + size_t(i) * kBlockSize);
        headers_[i].dwBufferLength = kBlockSize;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(frequency);
    format.wBitsPerSample = WORD(bitsPerSample);
    format.nBlockAlign = WORD(channels * bitsPerSample / 8);
    format.nAvgBytesPerSec = DWORD(frequency) * format.nBlockAlign;
    format.cbSize = 0;
    if (waveOutOpen(&device_,
                    WAVE_MAPPER,
                    &format,
                    reinterpret_cast<DWORD_PTR>(DeviceCallback),
                    reinterpret_cast<DWORD_PTR>(this),
                    CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        device_ = nullptr;
        DebugText("Couldn't open wave device\n");
    }
}

Platform_Win32_Sound_SoundStream_WMM::~Platform_Win32_Sound_SoundStream_WMM()
{
    Stop();
    CloseDevice();
    DeleteCriticalSection(&lock_);
    if (technology_)
        technology_->Remove(this);
}

void Platform_Win32_Sound_SoundStream_WMM::Orphan()
{
    Stop();
    CloseDevice();
    technology_ = nullptr;
}

void Platform_Win32_Sound_SoundStream_WMM::CloseDevice()
{
    if (device_)
        waveOutClose(device_);
    device_ = nullptr;
}

void CALLBACK Platform_Win32_Sound_SoundStream_WMM::DeviceCallback(HWAVEOUT, UINT message, DWORD_PTR instance,
                                                                   DWORD_PTR, DWORD_PTR)
{
    if (message != WOM_DONE)
        return;
    auto* stream = reinterpret_cast<Platform_Win32_Sound_SoundStream_WMM*>(instance);
    EnterCriticalSection(&stream->lock_);
    ++stream->completed_;
    LeaveCriticalSection(&stream->lock_);
}

int Platform_Win32_Sound_SoundStream_WMM::GetBlocksInFlight()
{
    EnterCriticalSection(&lock_);
    const int inFlight = submitted_ - completed_;
    LeaveCriticalSection(&lock_);
    return inFlight;
}

// A block the device will not take is handed over all the same: it never
// completes, so a stream without a device stays where Play left it.
void Platform_Win32_Sound_SoundStream_WMM::HandOverBlock()
{
    const int index = submitted_ % kHeaders;
    WAVEHDR& header = headers_[index];
    if (written_[index])
        waveOutUnprepareHeader(device_, &header, sizeof(header));
    written_[index] = false;
    feed_.TakeBlock(reinterpret_cast<uint8_t*>(header.lpData));
    header.dwBufferLength = kBlockSize;
    header.dwFlags = 0;
    if (device_ && waveOutPrepareHeader(device_, &header, sizeof(header)) == MMSYSERR_NOERROR) {
        if (waveOutWrite(device_, &header, sizeof(header)) == MMSYSERR_NOERROR)
            written_[index] = true;
        else
            waveOutUnprepareHeader(device_, &header, sizeof(header));
    }
    ++submitted_;
}

void Platform_Win32_Sound_SoundStream_WMM::Play()
{
    if (playing_ || !feed_.IsAllocated())
        return;
    EnterCriticalSection(&lock_);
    completed_ = 0;
    submitted_ = 0;
    LeaveCriticalSection(&lock_);
    for (int i = 0; i < feed_.GetMaxBlocksInFlight(); ++i)
        HandOverBlock();
    playing_ = true;
}

void Platform_Win32_Sound_SoundStream_WMM::Stop()
{
    if (!playing_)
        return;
    const DWORD start = GetTickCount();
    for (int i = 0; i < kHeaders; ++i) {
        // The device sets the flag from its own thread.
        while (written_[i] && !(static_cast<volatile DWORD&>(headers_[i].dwFlags) & WHDR_DONE)) {
            if (GetTickCount() - start > kMaxStopWaitMilliseconds) {
                waveOutReset(device_);
                break;
            }
            Sleep(0);
        }
    }
    for (int i = 0; i < kHeaders; ++i) {
        if (written_[i])
            waveOutUnprepareHeader(device_, &headers_[i], sizeof(headers_[i]));
        written_[i] = false;
    }
    playing_ = false;
}

void Platform_Win32_Sound_SoundStream_WMM::Update()
{
    if (!playing_)
        return;
    switch (feed_.Next(GetBlocksInFlight())) {
    case SoundBlockFeed::Step_Restart:
        Stop();
        Play();
        break;
    case SoundBlockFeed::Step_HandOverOne: HandOverBlock(); break;
    case SoundBlockFeed::Step_None: break;
    }
}

void Platform_Win32_Sound_SoundStream_WMM::ClearData(int, int)
{
    feed_.GetRing().ClearAll();
}

void Platform_Win32_Sound_SoundStream_WMM::WriteData(int offset, const void* data, int size)
{
    feed_.GetRing().Write(offset, data, size);
}
