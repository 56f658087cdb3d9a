#pragma once

// A ring of PCM bytes that the device plays in a loop once started. The
// engine writes new data behind the play position while it plays. Offsets
// and sizes are in bytes of the ring.
class Platform_Sound_SoundStream {
public:
    virtual ~Platform_Sound_SoundStream() = default;

    virtual int GetChannels() = 0;
    virtual int GetFrequency() = 0;
    virtual int GetBitsPerSample() = 0;
    // Bytes in the ring.
    virtual int GetBufferSize() = 0;

    // Starts looping playback from the current position.
    virtual void Play() = 0;
    // Ends playback; the position stays where it is.
    virtual void Stop() = 0;

    // The byte offset in the ring that playback has reached.
    virtual int GetPosition() = 0;
    virtual void SetPosition(int offset) = 0;

    // Gain, 1.0 full.
    virtual float GetVolume() = 0;
    virtual void SetVolume(float volume) = 0;

    // Silences size bytes from the offset.
    virtual void ClearData(int offset, int size) = 0;
    // Copies size bytes into the ring at the offset.
    virtual void WriteData(int offset, const void* data, int size) = 0;
};
