#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/BackendFileSystem.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TempDirectory.h"

// The backend's file system over a fresh directory, with what it reports
// recorded, and the names of a listing sorted.
class FileSystemTest : public ::testing::Test {
public:
    using Lines = std::vector<std::string>;

protected:
    void SetUp() override
    {
        os = new RecordingOS;
        Platform::SetPlatform_OS(os);
    }
    void TearDown() override { Platform::Shutdown(); }

    Lines TakeLines()
    {
        Lines lines = os->debugLines;
        os->debugLines.clear();
        return lines;
    }

    std::unique_ptr<Platform_FileSystem_File> File(const std::string& path)
    {
        return std::unique_ptr<Platform_FileSystem_File>(fs.CreateFileObject(path.c_str()));
    }

    std::unique_ptr<Platform_FileSystem_Directory> Directory(const std::string& path)
    {
        return std::unique_ptr<Platform_FileSystem_Directory>(fs.CreateDirectoryObject(path.c_str()));
    }

    static Lines Sorted(Lines names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    static Lines Subdirectories(Platform_FileSystem_Directory& directory)
    {
        Lines names;
        for (int i = 0; i < directory.GetSubdirectoryCount(); ++i)
            names.push_back(directory.GetSubdirectory(i));
        return Sorted(names);
    }

    static Lines Files(Platform_FileSystem_Directory& directory)
    {
        Lines names;
        for (int i = 0; i < directory.GetFileCount(); ++i)
            names.push_back(directory.GetFile(i));
        return Sorted(names);
    }

    RecordingOS* os = nullptr;
    BackendFileSystem fs;
    TempDirectory dir;
};
