/*
 * Open resolves the path and writes either in place, for an existing target that is neither a
 * regular file nor a folder, or to that target's name plus ".partial". Write keeps only the first
 * error. Commit flushes, closes and renames the temporary file over the resolved target. The
 * destructor closes any file still open and removes a temporary file Commit did not rename, so an
 * early return leaves the target as it was. Open comes before Write and Commit.
 */
#include "tools/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

OutputFile::OutputFile(const char* outputPath)
    : path(outputPath)
{ }

OutputFile::~OutputFile()
{
    if (file) {
        std::fclose(file);
    }
    if (!temporary.empty()) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
}

namespace {

// The file a path names, its links followed, so that a link keeps pointing
// at the new file and /dev/stdout sent to a file is that file.
fs::path Resolve(const char* path)
{
    std::error_code error;
    // weakly_canonical allows a target that does not exist yet; on any error the path is used as
    // written.
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? fs::path(path) : resolved;
}

} // namespace

std::string OutputFile::TemporaryPath(const char* path)
{
    return Resolve(path).string() + ".partial";
}

bool OutputFile::Fail(int code, std::string& error)
{
    error = path + ": cannot be written: " + std::strerror(code);
    return false;
}

bool OutputFile::Open(std::string& error)
{
    std::error_code statusError;
    const fs::path resolved = Resolve(path.c_str());
    const fs::file_status status = fs::status(resolved, statusError);
    // A missing path fails the status check, so it is not in place and gets a temporary file.
    const bool inPlace = fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
    const std::string target = inPlace ? resolved.string() : TemporaryPath(path.c_str());
    file = std::fopen(target.c_str(), "wb");
    if (!file) {
        return Fail(errno, error);
    }
    if (!inPlace) {
        temporary = target;
        finalPath = resolved.string();
    }
    return true;
}

void OutputFile::Write(const void* bytes, size_t size)
{
    if (!file || writeError != 0 || size == 0) {
        return;
    }
    // Cleared first so that a short write that sets no errno is still reported, as EIO.
    errno = 0;
    if (std::fwrite(bytes, 1, size, file) != size) {
        writeError = errno != 0 ? errno : EIO;
    }
    written += size;
}

bool OutputFile::Commit(std::string& error)
{
    if (!file) {
        return Fail(EBADF, error);
    }
    // Written bytes may wait in the buffer: a full disk can show only here.
    int problem = writeError;
    errno = 0;
    if (std::fflush(file) != 0 && problem == 0) {
        problem = errno != 0 ? errno : EIO;
    }
    // Closed even after a failed flush, keeping the first error; file is then cleared so the
    // destructor does not close it again.
    if (std::fclose(file) != 0 && problem == 0) {
        problem = errno != 0 ? errno : EIO;
    }
    file = nullptr;
    if (problem != 0) {
        return Fail(problem, error);
    }
    if (!temporary.empty()) {
        std::error_code renameError;
        fs::rename(temporary, finalPath, renameError);
        if (renameError) {
            error = path + ": cannot be written: " + renameError.message();
            return false;
        }
        // Cleared so that the destructor does not remove the file now at finalPath.
        temporary.clear();
    }
    return true;
}

bool OutputFile::WriteWhole(const char* path, const void* bytes, size_t size, std::string& error)
{
    OutputFile output(path);
    if (!output.Open(error)) {
        return false;
    }
    output.Write(bytes, size);
    return output.Commit(error);
}
