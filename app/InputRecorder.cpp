#include "app/InputRecorder.h"

#include <cstring>

#include "app/InputRecording.h"
#include "core/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/Platform_FileSystem.h"
#include "platform/Platform_FileSystem_File.h"

InputRecorder::~InputRecorder()
{
    Finish();
}

bool InputRecorder::Start(const char* path, uint32_t seed, const InputFrame& before)
{
    Finish();
    Platform_FileSystem* fileSystem = Platform::GetPlatform_FileSystem();
    file = fileSystem ? fileSystem->CreateFileObject(path) : nullptr;
    if (!file || !file->Create()) {
        DebugText("Recording %s: the file cannot be written; the run is not recorded\n", path);
        delete file;
        file = nullptr;
        return false;
    }
    frameCount = 0;
    uint8_t header[InputRecording::kHeaderSize + InputRecording::kFrameSize];
    std::memcpy(header, InputRecording::kMagic, sizeof(InputRecording::kMagic));
    InputRecording::Put32(header + 8, InputRecording::kVersion);
    InputRecording::Put32(header + 12, seed);
    InputRecording::Put32(header + InputRecording::kFrameCountOffset, 0);
    InputRecording::EncodeFrame(before, header + InputRecording::kHeaderSize);
    if (!WriteAll(header, int(sizeof(header)))) {
        DebugText("Recording %s: the file cannot be written; the run is not recorded\n", path);
        Close();
        return false;
    }
    return true;
}

void InputRecorder::Record(const InputFrame& frame)
{
    if (!file)
        return;
    uint8_t bytes[InputRecording::kFrameSize];
    InputRecording::EncodeFrame(frame, bytes);
    if (!WriteAll(bytes, int(sizeof(bytes)))) {
        DebugText("Recording %s: writing failed after %u frames; the recording ends there\n",
                  file->GetPath(),
                  unsigned(frameCount));
        Finish();
        return;
    }
    ++frameCount;
}

void InputRecorder::Finish()
{
    if (!file)
        return;
    uint8_t count[4];
    InputRecording::Put32(count, frameCount);
    if (file->SetPosition(InputRecording::kFrameCountOffset, 0) != InputRecording::kFrameCountOffset ||
        !WriteAll(count, int(sizeof(count))))
        DebugText("Recording %s: its frame count cannot be written\n", file->GetPath());
    Close();
}

bool InputRecorder::WriteAll(const uint8_t* bytes, int count)
{
    return file->Write(bytes, count) == count;
}

void InputRecorder::Close()
{
    file->Close();
    delete file;
    file = nullptr;
}
