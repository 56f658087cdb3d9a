#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#if defined(_WIN32)
#include <windows.h>

#include <chrono>
#include <thread>
#endif

// The build machine's shell, for tests that make their files with its tools
// (sox, jlha, zip) or drive its display (xdotool). On Linux that is the
// test's own system. A Windows test runs under Wine on the same machine:
// Wine starts a Unix program when asked, but without a handle to wait for,
// so the command writes its exit status into a file when it ends, and the
// test waits for that file.
namespace HostShell {

#if defined(_WIN32)

// The Unix path of a Windows one, from Wine's kernel32.
inline std::string Path(const std::filesystem::path& path)
{
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    FARPROC exported = GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name");
    auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(exported));
    if (!unixFileName)
        return std::string();
    char* unix = unixFileName(std::filesystem::absolute(path).wstring().c_str());
    if (!unix)
        return std::string();
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// The command's exit status; -1 when it could not be started or did not
// end within two minutes.
inline int Run(const std::string& command)
{
    constexpr auto kTimeout = std::chrono::minutes(2);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string name = "quibb-host-" + std::to_string(std::random_device()());
    const std::filesystem::path script = folder / (name + ".sh");
    const std::filesystem::path status = folder / (name + ".status");
    const std::string statusPath = Path(status);
    if (statusPath.empty())
        return -1;
    // The command in a subshell of its own, so that its exit still writes
    // the status; the status is renamed into place once it is whole.
    std::ofstream(script, std::ios::binary) << "(\n"
                                            << command << "\n)\necho $? >'" << statusPath << ".part'\nmv '"
                                            << statusPath << ".part' '" << statusPath << "'\n";
    std::string commandLine = "/bin/sh \"" + Path(script) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    int result = -1;
    if (CreateProcessA(
            nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream in(status);
            if (in >> result)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::error_code ignored;
    std::filesystem::remove(script, ignored);
    std::filesystem::remove(status, ignored);
    return result;
}

#else

inline std::string Path(const std::filesystem::path& path)
{
    return path.string();
}

inline int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status == -1 ? -1 : (status >> 8) & 0xFF;
}

#endif

// What the command printed on its standard output and error, without the
// line ends at the end; empty when it failed.
inline std::string Output(const std::string& command)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
        ("quibb-host-output-" + std::to_string(std::random_device()()));
    std::string text;
    if (Run(command + " >'" + Path(file) + "' 2>&1") == 0) {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace HostShell
