/*
 * Run walks the folder, collects each regular file as an Entry named by its '/'-separated path
 * under the folder, sorts them by name and refuses the whole set before writing anything if a
 * check the engine makes on mounting fails. Only then does it open an OutputFile and write, per
 * entry, a local header carrying the CRC and size from Measure, then the stored bytes. A central
 * directory pointing back at each local header's offset and the end record follow. Writer emits
 * every integer little-endian through OutputFile::Write, and its Written count gives the offsets.
 */
#include "tools/PackCommand.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "assets/Archive.h"
#include "assets/Filename.h"
#include "tools/OutputFile.h"
#include "tools/QbbTool.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxEntries = 65535;
constexpr uint64_t kCentralHeaderSize = 46;
constexpr uint16_t kVersionNeeded = 10;            // 1.0: stored entries
constexpr uint16_t kVersionMadeBy = (3 << 8) | 30; // Unix, 3.0
// DOS date: years since 1980 from bit 9, month from bit 5, day in the low five bits; 0, 1 and 1
// give 33, 1980-01-01.
constexpr uint16_t kDate1980 = (0 << 9) | (1 << 5) | 1;
// Unix mode octal 0100644, a regular file writable by its owner and readable by all, in the high
// 16 bits of the external attributes.
constexpr uint32_t kRegularFileMode = 0100644u << 16;

// crc and size stay 0 until Measure runs in the write pass, and offset until the local header is
// written.
struct Entry {
    fs::path file;
    std::string name;
    uint32_t size = 0;
    uint32_t crc = 0;
    uint32_t offset = 0;
};

class Writer {
public:
    explicit Writer(OutputFile& file)
        : out(file)
    { }
    void U16(uint16_t v) { Bytes({uint8_t(v), uint8_t(v >> 8)}); }
    void U32(uint32_t v) { Bytes({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
    void Text(const std::string& text) { Raw(text.data(), text.size()); }
    void Raw(const char* data, size_t size) { out.Write(data, size); }
    uint64_t Written() const { return out.GetWritten(); }

private:
    // Holds at most four bytes, which is all U16 and U32 pass.
    void Bytes(std::initializer_list<uint8_t> bytes)
    {
        uint8_t buffer[4];
        size_t size = 0;
        for (uint8_t b : bytes) {
            buffer[size++] = b;
        }
        out.Write(buffer, size);
    }
    OutputFile& out;
};

// The fields the local and the central header share, from the version
// needed to the name's length.
void CommonFields(Writer& w, const Entry& e)
{
    w.U16(kVersionNeeded);
    w.U16(0); // flags
    w.U16(0); // method: stored
    w.U16(0); // time
    w.U16(kDate1980);
    w.U32(e.crc);
    w.U32(e.size);
    // Compressed and uncompressed size, equal because nothing is compressed.
    w.U32(e.size);
    w.U16(uint16_t(e.name.size()));
    w.U16(0); // extra field
}

bool SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code missing;
    // False, not an error, when either path does not exist, as when the archive has not been made
    // yet.
    return fs::equivalent(a, b, missing);
}

// The file's CRC-32 and size, read through once; false when it cannot be read.
bool Measure(Entry& e, std::string& problem)
{
    std::ifstream in(e.file, std::ios::binary);
    std::vector<char> buffer(1 << 16);
    uLong crc = crc32(0, Z_NULL, 0);
    uint64_t size = 0;
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize got = in.gcount();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(got));
        size += uint64_t(got);
        if (size > Archive::kMaxBytes) {
            problem = "larger than an archive holds (2 GiB)";
            return false;
        }
    }
    // The loop also ends on a read error or a file that did not open; neither sets eof, and errno
    // gives the reason.
    if (!in.eof()) {
        problem = std::strerror(errno);
        return false;
    }
    e.crc = uint32_t(crc);
    e.size = uint32_t(size);
    return true;
}

} // namespace

int PackCommand::Run(const char* folder, const char* archive)
{
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        std::fprintf(err, "qbbtool: %s: not a folder\n", folder);
        return QbbTool::kExitUnreadable;
    }
    const std::string temporary = OutputFile::TemporaryPath(archive);

    // Gathered and checked first: nothing is written for a folder the
    // engine could not mount. The archive, old or being written, is known
    // by what it is, however the two paths are spelt.
    std::vector<Entry> entries;
    // The walk does not enter linked folders, while is_regular_file follows links, so a link to a
    // file is packed as that file.
    fs::recursive_directory_iterator walk(folder, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::path path = walk->path();
        // SameFile compares what the paths name, so the archive or its ".partial" file inside the
        // folder is skipped however the argument spells it.
        if (!walk->is_regular_file(error) || SameFile(path, archive) || SameFile(path, temporary)) {
            continue;
        }
        entries.push_back({path, path.lexically_relative(folder).generic_string()});
    }
    if (error) {
        std::fprintf(err, "qbbtool: %s: %s\n", folder, error.message().c_str());
        return QbbTool::kExitUnreadable;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    if (entries.size() > kMaxEntries) {
        std::fprintf(err,
                     "qbbtool: %s: %zu files, more than an archive holds (%zu)\n",
                     folder,
                     entries.size(),
                     kMaxEntries);
        return QbbTool::kExitUnreadable;
    }
    // The names are checked as mounting checks them, and told apart by the
    // identifier the engine looks them up by.
    std::unordered_map<const char*, const Entry*> named;
    uint64_t directoryBytes = 0;
    for (const Entry& e : entries) {
        const char* problem = Filename::WhyNotArchivePath(e.name.c_str(), e.name.size());
        if (problem) {
            std::fprintf(err,
                         "qbbtool: %s: %s %s: the engine would not mount the archive\n",
                         folder,
                         e.name.c_str(),
                         problem);
            return QbbTool::kExitUnreadable;
        }
        // Name lengths fill a 16-bit header field.
        if (e.name.size() > 65535) {
            std::fprintf(err, "qbbtool: %s: %s has a name too long for an archive\n", folder, e.name.c_str());
            return QbbTool::kExitUnreadable;
        }
        const auto added = named.emplace(Filename(e.name.c_str()).GetStringId().GetString(), &e);
        if (!added.second) {
            std::fprintf(err,
                         "qbbtool: %s: %s and %s differ only in letter case, which the engine does not "
                         "tell apart\n",
                         folder,
                         added.first->second->name.c_str(),
                         e.name.c_str());
            return QbbTool::kExitUnreadable;
        }
        // Each name costs a 46-byte central header plus itself: 1000 names of 20 bytes make 66000
        // bytes.
        directoryBytes += kCentralHeaderSize + e.name.size();
    }
    if (directoryBytes > Archive::kMaxDirectoryBytes) {
        std::fprintf(err,
                     "qbbtool: %s: the names of its %zu files make a central directory of %llu bytes, more "
                     "than the %u the engine reads\n",
                     folder,
                     entries.size(),
                     static_cast<unsigned long long>(directoryBytes),
                     unsigned(Archive::kMaxDirectoryBytes));
        return QbbTool::kExitUnreadable;
    }

    // Opened only now, so a refused folder leaves any old archive as it was.
    OutputFile file(archive);
    std::string problem;
    if (!file.Open(problem)) {
        std::fprintf(err, "qbbtool: %s\n", problem.c_str());
        return QbbTool::kExitUnreadable;
    }
    Writer w(file);
    // A failed pack leaves nothing: the file removes its temporary bytes.
    auto fail = [&](const std::string& what, const std::string& reason) {
        std::fprintf(err, "qbbtool: %s: %s\n", what.c_str(), reason.c_str());
        return QbbTool::kExitUnreadable;
    };
    std::vector<char> buffer(1 << 16);
    for (Entry& e : entries) {
        // Measured just before copying because the local header must carry the CRC and size ahead
        // of the data, with flag 0 promising no descriptor after it.
        if (!Measure(e, problem)) {
            return fail(e.file.string(), problem);
        }
        e.offset = uint32_t(w.Written());
        // 30 is the local header's size: a 4-byte signature and 26 bytes of CommonFields.
        if (w.Written() + 30 + e.name.size() + e.size > Archive::kMaxBytes) {
            return fail(archive, "the files hold more than an archive holds (2 GiB)");
        }
        w.U32(0x04034b50);
        CommonFields(w, e);
        w.Text(e.name);
        // Copied in a second pass; a file that changed size meanwhile is refused.
        std::ifstream in(e.file, std::ios::binary);
        uint64_t copied = 0;
        while (in) {
            in.read(buffer.data(), std::streamsize(buffer.size()));
            copied += uint64_t(in.gcount());
            // The chunk that crosses the measured size is not written, so no more than e.size
            // bytes follow the header.
            if (copied > e.size) {
                break;
            }
            w.Raw(buffer.data(), size_t(in.gcount()));
        }
        if (copied != e.size) {
            return fail(e.file.string(), "changed while it was packed");
        }
    }
    const uint64_t directory = w.Written();
    for (const Entry& e : entries) {
        w.U32(0x02014b50);
        w.U16(kVersionMadeBy);
        CommonFields(w, e);
        w.U16(0); // comment
        w.U16(0); // disk
        w.U16(0); // internal attributes
        w.U32(kRegularFileMode);
        w.U32(e.offset);
        w.Text(e.name);
    }
    // Taken from the bytes written, which equal the sum checked against kMaxDirectoryBytes.
    directoryBytes = w.Written() - directory;
    // 22 is the end record's size.
    if (w.Written() + 22 > Archive::kMaxBytes) {
        return fail(archive, "the files hold more than an archive holds (2 GiB)");
    }
    w.U32(0x06054b50);
    w.U16(0); // this disk
    w.U16(0); // the directory's disk
    // Entries on this disk and in all, exact because more than 65535 were refused.
    w.U16(uint16_t(entries.size()));
    w.U16(uint16_t(entries.size()));
    w.U32(uint32_t(directoryBytes));
    w.U32(uint32_t(directory));
    w.U16(0); // comment
    // Any write that failed along the way, a full disk among them, is reported here, before the
    // archive is renamed into place.
    if (!file.Commit(problem)) {
        std::fprintf(err, "qbbtool: %s\n", problem.c_str());
        return QbbTool::kExitUnreadable;
    }
    std::fprintf(
        out, "%s: %zu files, %llu bytes\n", archive, entries.size(), (unsigned long long)w.Written());
    return QbbTool::kExitDone;
}
