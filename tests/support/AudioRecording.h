#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// A file that something records what a device plays into, raw signed
// 16-bit samples at the pace of real time: SDL's disk audio driver, or a
// recorder of a sound server's output.
class AudioRecording {
public:
    explicit AudioRecording(std::string file)
        : path(std::move(file))
    { }

    // The file's signed 16-bit samples.
    std::vector<int16_t> Samples() const
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
        return samples;
    }

    // Bytes written so far (a recorder writes through a buffer of a few KiB).
    uintmax_t Size() const
    {
        std::error_code ignored;
        const uintmax_t size = std::filesystem::file_size(path, ignored);
        return size == uintmax_t(-1) ? 0 : size;
    }

    // Waits until the file holds at least that many bytes: a device keeps
    // the pace of real time only roughly, and falls behind on a busy machine.
    bool WaitForSize(uintmax_t bytes, double timeoutSeconds = 20) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (Size() < bytes) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The index of the first sample that is not silent, or the count.
    static size_t FirstSound(const std::vector<int16_t>& samples, size_t from = 0)
    {
        while (from < samples.size() && samples[from] == 0)
            ++from;
        return from;
    }

    const std::string& GetPath() const { return path; }

private:
    std::string path;
};
