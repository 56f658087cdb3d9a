#pragma once

#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "tests/support/BackendFileSystem.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TempDirectory.h"

// The registry that tests of real files need: an OS service that records
// what is reported, and the POSIX file system over a fresh directory that
// is the working directory while the test runs. The services go with
// Platform::Shutdown at the end; a test that builds managers over them
// destroys those first, then calls this TearDown.
class OnDiskFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
        Platform::SetPlatform_FileSystem(new BackendFileSystem);
        dir.EnterAsWorkingDirectory();
    }
    void TearDown() override { Platform::Shutdown(); }

    RecordingOS* os = nullptr;
    TempDirectory dir;
};
