#include "platform/win32/Platform_Win32_Sound_WMM.h"

#include <new>

#include "platform/win32/Platform_Win32_Sound_SoundStream_WMM.h"

Platform_Win32_Sound_WMM::~Platform_Win32_Sound_WMM()
{
    for (int i = 0; i < streams_.GetCount(); ++i)
        streams_.Get(i)->Orphan();
}

void Platform_Win32_Sound_WMM::Update()
{
    for (int i = 0; i < streams_.GetCount(); ++i)
        streams_.Get(i)->Update();
}

Platform_Sound_SoundStream* Platform_Win32_Sound_WMM::CreateSoundStream(int channels, int frequency,
                                                                        int bitsPerSample, int bufferSize)
{
    Platform_Win32_Sound_SoundStream_WMM* stream = new (std::nothrow)
        Platform_Win32_Sound_SoundStream_WMM(this, channels, frequency, bitsPerSample, bufferSize);
    if (stream)
        streams_.Add(stream);
    return stream;
}

void Platform_Win32_Sound_WMM::Remove(Platform_Win32_Sound_SoundStream_WMM* stream)
{
    const int last = streams_.GetCount() - 1;
    for (int i = 0; i <= last; ++i) {
        if (streams_.Get(i) == stream) {
            streams_.Get(i) = streams_.Get(last);
            streams_.Remove(last);
            return;
        }
    }
}
