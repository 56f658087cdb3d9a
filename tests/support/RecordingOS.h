#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform_OS.h"

// An OS service that records what the engine reports instead of showing it,
// so tests can see fatal errors, assertions and debugger lines. Reports
// return, as the real ones do when the user chooses to go on.
class RecordingOS : public Platform_OS {
public:
    struct Report {
        std::string message;
        std::string file;
        int line;
    };

    std::vector<Report> fatalErrors;
    std::vector<Report> assertions; // message holds "expression: message"
    std::vector<std::string> debugLines;
    bool exitRequested = false;
    bool focus = true;
    int yields = 0;

    void SetWindowTitle(const char* title) override { windowTitle = title ? title : ""; }
    const char* GetCommandLineString() override { return nullptr; }
    const char* GetExecutableFolder() override { return ""; }
    bool HasFocus() override { return focus; }
    void OsYield() override { ++yields; }

    void ReportAssert(const char* expression, const char* message, const char* file, int line) override
    {
        assertions.push_back({std::string(expression) + ": " + message, file, line});
    }

    void OutputDebugText(const char* format, ...) override
    {
        char text[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        debugLines.emplace_back(text);
    }

    void ReportFatalError(const char* message, const char* file, int line) override
    {
        fatalErrors.push_back({message, file, line});
    }

    bool ExitRequested() override { return exitRequested; }

    std::string windowTitle;
};

// A RecordingOS with a command line, for the services that read their
// options from it.
class CommandLineOS : public RecordingOS {
public:
    explicit CommandLineOS(std::string line)
        : commandLine(std::move(line))
    { }
    const char* GetCommandLineString() override { return commandLine.c_str(); }

private:
    std::string commandLine;
};
