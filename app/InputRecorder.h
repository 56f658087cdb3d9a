#pragma once

#include <cstdint>

struct InputFrame;
class Platform_FileSystem_File;

// Writes a run's input to a recording (see InputRecording), frame by frame
// as the run goes, so that a run cut short by a crash still leaves its
// frames on disk; the frame count in the header is written when the
// recording is finished.
class InputRecorder {
public:
    InputRecorder() = default;
    // Finishes the recording.
    ~InputRecorder();

    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file and writes the header and the input before the first
    // frame. False, with a line of debugger text, when the file cannot be
    // written (or there is no file system); nothing is recorded then.
    bool Start(const char* path, uint32_t seed, const InputFrame& before);
    // Appends one frame. A failed write is reported and finishes the recording.
    void Record(const InputFrame& frame);
    // Writes the frame count and closes the file; nothing after the first call.
    void Finish();

    bool IsRecording() const { return file != nullptr; }
    uint32_t GetFrameCount() const { return frameCount; }

private:
    bool WriteAll(const uint8_t* bytes, int count);
    void Close();

    Platform_FileSystem_File* file = nullptr;
    uint32_t frameCount = 0;
};
