#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Screen.h"
#include "support/RecordingOS.h"
#include "support/XWindowCapture.h"
#include "support/XvfbServer.h"

// A real window on a private X server: the SDL OS service makes it, the
// screen shows pictures in it, and a recording OS service in the registry
// collects what both write to the debugger output.
class ScreenDisplayFixture : public ::testing::Test {
protected:
    static constexpr int kPictureWidth = 626;
    static constexpr int kPictureHeight = 596;

    virtual XvfbServer::Options ServerOptions() const { return XvfbServer::Options(); }

    void SetUp() override
    {
        KeepOpenGlDriverLoaded();
        setenv("SDL_VIDEODRIVER", "x11", 1);
        server = std::make_unique<XvfbServer>(ServerOptions());
        if (!server->IsRunning())
            GTEST_SKIP() << "No X server for this test: " << server->GetError();
        recorder = new RecordingOS;
        Platform::SetPlatform_OS(recorder);
    }

    void TearDown() override
    {
        screen.reset();
        os.reset();
        Platform::Shutdown();
        server.reset();
    }

    // Mesa unloads its driver when OpenGL is let go, after which the leak
    // checker cannot name the driver's memory that is still held at exit and
    // cannot be told to leave it alone. Loaded once more here, never to be
    // unloaded, it keeps its name.
    static void KeepOpenGlDriverLoaded()
    {
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    }

    // The window and the screen for a 626 x 596 picture.
    void Open(const char* commandLine)
    {
        os = std::make_unique<Platform_SDL_OS>(commandLine);
        ASSERT_NE(os->GetWindow(), nullptr) << SDL_GetError();
        screen = std::make_unique<Platform_SDL_Screen>(os.get(), kPictureWidth, kPictureHeight);
    }

    // Runs the OS service's frame yield for a while, as the frame loop would,
    // so that the window's events arrive.
    void Pump(int milliseconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            os->OsYield();
            SDL_Delay(5);
        }
    }

    XWindowCapture Capture()
    {
        XWindowCapture capture;
        EXPECT_TRUE(capture.Capture(os->GetWindow()));
        return capture;
    }

    bool Wrote(const std::string& line) const
    {
        const auto& lines = recorder->debugLines;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Every line written that starts with prefix.
    std::string LinesStartingWith(const std::string& prefix) const
    {
        std::string found;
        for (const std::string& line : recorder->debugLines) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                found += line;
        }
        return found;
    }

    std::unique_ptr<XvfbServer> server;
    RecordingOS* recorder = nullptr;
    std::unique_ptr<Platform_SDL_OS> os;
    std::unique_ptr<Platform_SDL_Screen> screen;
};

// An X server without OpenGL.
class ScreenWithoutGlxFixture : public ScreenDisplayFixture {
protected:
    XvfbServer::Options ServerOptions() const override
    {
        XvfbServer::Options options;
        options.glx = false;
        return options;
    }
};

// An X server with the openbox window manager, for focus and full screen.
class ScreenWithWindowManagerFixture : public ScreenDisplayFixture {
protected:
    XvfbServer::Options ServerOptions() const override
    {
        XvfbServer::Options options;
        options.windowManager = true;
        return options;
    }
};
