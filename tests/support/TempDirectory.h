#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh directory under the system's temporary folder, removed with all it
// holds when the object goes. It can stand in as the working directory for
// the object's lifetime, for code that takes relative paths.
class TempDirectory {
public:
    // A name not taken yet, made at once so that no other process takes it.
    TempDirectory()
    {
        std::random_device random;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            std::filesystem::path candidate = temporary / ("quibb-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                root_ = candidate;
        }
    }

    ~TempDirectory()
    {
        if (!previous_.empty())
            std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    void EnterAsWorkingDirectory()
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }

    const std::filesystem::path& Root() const { return root_; }
    std::string operator/(const std::string& relative) const { return (root_ / relative).string(); }

    void MakeDirectory(const std::string& relative) const
    {
        std::filesystem::create_directories(root_ / relative);
    }

    void WriteFile(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(root_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};
