/*
 * Dispatches qbbtool's subcommands: info, topng and convert are carried out here, while play,
 * font, pack and text go to their command classes. The three local commands share Load, which lets
 * the engine read the file while the OS object captures the engine's text. Load then judges from
 * the cels whether anything was read and prints the engine's remaining lines as notes, and
 * WhyNothing picks the reason for a failed load. Every loaded strip is held in a HeldStrip, so it
 * is released on every return path. Exit codes are 0 done, 1 unreadable input or unwritable
 * output, 2 wrong usage.
 */
#include "tools/QbbTool.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/Asset.h"
#include "assets/Filename.h"
#include "assets/ResourceManager.h"
#include "core/DynamicBuffer.h"
#include "core/StringHelpers.h"
#include "render/Bitmap.h"
#include "render/Bitmap_RLE8.h"
#include "render/LogicalPlanes.h"
#include "render/PngWriter.h"
#include "render/RgbaFrame.h"
#include "tools/EncodeFrame.h"
#include "tools/FontCommand.h"
#include "tools/OutputFile.h"
#include "tools/PackCommand.h"
#include "tools/PlayCommand.h"
#include "tools/QbbToolOS.h"
#include "tools/TextCommand.h"
#include "tools/UnreadableReason.h"

namespace {

// Printed to err after a usage problem, and to out for --help.
const char kUsage[] = "usage: qbbtool info FILE...\n"
                      "       qbbtool topng FILE OUT.png [--frame N] [--cels N] [--transformation T]\n"
                      "       qbbtool convert IN OUT --class C [--cels N] [--transformation T]\n"
                      "                       [--quantize]\n"
                      "       qbbtool pack DIR OUT.zip\n"
                      "       qbbtool font FACE.ttf OUT.png [--cell W H] [--size PX]\n"
                      "       qbbtool text FONT TEXT OUT.png [--cell W H] [--spacing N] [--space N]\n"
                      "                    [--line-height N] [--wrap N] [--align N] [--color RRGGBB]\n"
                      "                    [--background RRGGBB]\n"
                      "       qbbtool play FILE [--loop] [--fade-in S] [--fade-out S] [--seconds S]\n"
                      "\n"
                      "Shows what the engine makes of a file, loaded as the engine loads it: names\n"
                      "ending in qbb, rle or abm (longer than 3 characters) or in bm or am are\n"
                      "engine bitmap files; every other file is imported as an image.\n"
                      "\n"
                      "  info   per file: engine bitmap file or imported image, the number of\n"
                      "         frames, and per frame its class, logical size and stored area.\n"
                      "  topng  writes one frame's logical pixels as an RGBA PNG.\n"
                      "         --frame N           the frame, from 0 (default 0)\n"
                      "         --cels N            an imported image cut into N cels stacked\n"
                      "                             top to bottom (default 1: its own frames)\n"
                      "         --transformation T  an imported image turned: 0 none, 1, 2, 3\n"
                      "                             by 90, 180, 270 degrees clockwise, 4 mirrored\n"
                      "                             left to right, 5 top to bottom (default 0)\n"
                      "         Engine bitmap files ignore --cels and --transformation.\n"
                      "  convert  writes every frame of IN (an engine bitmap file or an image)\n"
                      "         as an engine bitmap file of one class; OUT must have an engine\n"
                      "         bitmap file's name (such as NAME.qbb).\n"
                      "         --class C           16bit (colours, opaque), 16bitAlpha,\n"
                      "                             16bitAlphaCrop (stored for the visible\n"
                      "                             pixels), Alpha (alphas only), RLE8 (at most\n"
                      "                             255 colours, run-length), RLE16 (run-length)\n"
                      "         --cels N            as for topng\n"
                      "         --transformation T  every frame turned, as for topng; also for\n"
                      "                             engine bitmap files\n"
                      "         --quantize          RLE8: more than 255 colours are reduced to\n"
                      "                             255 (median cut) instead of refused\n"
                      "  font   renders a TrueType face into a glyph sheet (16 x 6 cells, ASCII\n"
                      "         32 to 127, white glyphs, the reference lines marked in magenta).\n"
                      "         --cell W H          cell size (default 48 56)\n"
                      "         --size PX           the face's pixel size (default 30)\n"
                      "  pack   writes every file under DIR into a zip archive of stored\n"
                      "         entries, named by their paths under DIR, as the engine mounts it.\n"
                      "  text   draws TEXT with a glyph-sheet font (16 cells a row, ASCII 32 to\n"
                      "         127) into a PNG just large enough for the glyphs.\n"
                      "         --cell W H          cell size (default 48 56, the game's font)\n"
                      "         --spacing N         pixels added to every glyph's advance (default 2)\n"
                      "         --space N           advance of a space (default 20)\n"
                      "         --line-height N     distance of wrapped lines (default 60)\n"
                      "         --wrap N            wrap lines at this width, 0 never (default 0)\n"
                      "         --align N           lines 0 left, 1 centred, 2 right (default 0)\n"
                      "         --color RRGGBB      the glyphs' colour (default 000000)\n"
                      "         --background RRGGBB the picture's colour (default FFFFFF)\n"
                      "  play   plays a music file (Ogg Vorbis, YM, tracker module) as the engine\n"
                      "         does and shows its position; plays it once, or for ever with\n"
                      "         --loop (Ctrl+C stops it).\n"
                      "         --loop              start again at the end\n"
                      "         --fade-in S         the volume rises over S seconds\n"
                      "         --fade-out S        and falls over the last S seconds\n"
                      "         --seconds S         stop after S seconds\n"
                      "\n"
                      "Exit codes: 0 done, 1 unreadable input or unwritable output, 2 wrong usage.\n";

// The highest --cels accepted by topng and convert.
constexpr int kMaxCels = 65535;

// The names --class takes, in the order of the engine's bitmap kinds.
const char* const kClassNames[BitmapFile::Kind_Count] = {
    "16bit", "16bitAlpha", "16bitAlphaCrop", "Alpha", "RLE8", "RLE16"};

// "the classes are 16bit, 16bitAlpha, ...", for a --class the tool does not know.
std::string ClassChoices()
{
    std::string choices = "the classes are";
    // Example result: "the classes are 16bit, 16bitAlpha, 16bitAlphaCrop, Alpha, RLE8, RLE16";
    // only the first name follows a space rather than a comma.
    for (int k = 0; k < BitmapFile::Kind_Count; ++k) {
        choices += std::string(k == 0 ? " " : ", ") + kClassNames[k];
    }
    return choices;
}

// The stored area: its place and size in the logical area.
struct StoredArea {
    int x;
    int y;
    int width;
    int height;
};

StoredArea GetStoredArea(Bitmap& frame)
{
    // Built once and compared with each frame's type name.
    static const StringId rle8("Bitmap_RLE8");
    if (frame.GetType() == rle8) {
        // The cast rests on the type check above; RLE8 frames report their stored rectangle
        // through their own getters.
        const Bitmap_RLE8& runs = static_cast<Bitmap_RLE8&>(frame);
        return {runs.GetStoredX(), runs.GetStoredY(), runs.GetStoredWidth(), runs.GetStoredHeight()};
    }
    // For other frames, the offsets give the stored area's place and the pitches its size.
    return {frame.GetHOffset(), frame.GetVOffset(), frame.GetHPitch(), frame.GetVPitch()};
}

// The engine's lines without its report of a failed load: the tool names
// the file and the reason in its own way.
std::string WithoutUnreadLine(const std::string& text)
{
    std::string kept;
    const std::string unread = ResourceManager::kUnreadLine;
    for (size_t start = 0; start < text.size();) {
        // Clamping to the last character keeps a final line that has no '\n'; "a\nb" gives the
        // pieces "a\n" and "b". An empty text never enters the loop, so size() - 1 is not reached.
        const size_t end = std::min(text.find('\n', start), text.size() - 1);
        // A line that begins with kUnreadLine is dropped; every other line is kept with its '\n'.
        if (text.compare(start, unread.size(), unread) != 0) {
            kept.append(text, start, end + 1 - start);
        }
        start = end + 1;
    }
    return kept;
}

// Releases the handle when the command is done with it.
class HeldStrip {
public:
    HeldStrip() = default;
    // Releases whatever the load left in the handle, after a failed load as well.
    ~HeldStrip() { ReleaseBitmapStrip(handle); }
    // Copying is deleted, so the handle is released by one owner only.
    HeldStrip(const HeldStrip&) = delete;
    HeldStrip& operator=(const HeldStrip&) = delete;

    BitmapStripRef handle;
};

} // namespace

int QbbTool::Usage(const UsageProblem& problem)
{
    if (problem.IsSet()) {
        std::fprintf(err, "qbbtool: %s\n", problem.GetText().c_str());
    }
    std::fputs(kUsage, err);
    return kExitUsage;
}

int QbbTool::Run(int argc, const char* const* argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, out);
        return kExitDone;
    }
    // Each command needs at least its fixed arguments here, and pack needs exactly two. Too few
    // arguments, or an unknown command, gives the usage with no problem line.
    if (argc >= 3 && std::strcmp(argv[1], "info") == 0) {
        return Info(argc - 2, argv + 2);
    }
    if (argc >= 4 && std::strcmp(argv[1], "topng") == 0) {
        return ToPng(argc - 2, argv + 2);
    }
    if (argc >= 3 && std::strcmp(argv[1], "play") == 0) {
        // play, font and text parse their own options; a failed Parse gives the usage, with the
        // problem it found.
        PlayCommand command(out, err, os);
        UsageProblem problem;
        return command.Parse(argc - 2, argv + 2, problem) ? command.Run() : Usage(problem);
    }
    if (argc >= 4 && std::strcmp(argv[1], "font") == 0) {
        FontCommand command(out, err);
        UsageProblem problem;
        return command.Parse(argc - 2, argv + 2, problem) ? command.Run() : Usage(problem);
    }
    if (argc == 4 && std::strcmp(argv[1], "pack") == 0) {
        return PackCommand(out, err).Run(argv[2], argv[3]);
    }
    if (argc >= 4 && std::strcmp(argv[1], "convert") == 0) {
        return Convert(argc - 2, argv + 2);
    }
    if (argc >= 5 && std::strcmp(argv[1], "text") == 0) {
        TextCommand command(err);
        UsageProblem problem;
        return command.Parse(argc - 2, argv + 2, problem) ? command.Run() : Usage(problem);
    }
    return Usage();
}

bool QbbTool::Load(const char* path, int celCount, Transformation transformation, BitmapStripRef& strip)
{
    // The file is opened by the engine alone, and only as often as the
    // engine opens it: a named pipe gives its bytes once.
    os.StartCapture();
    // What the engine prints while loading is collected until EndCapture instead of reaching the
    // console; its report of an unread file is then removed.
    LoadBitmapStrip(path, strip, celCount, transformation);
    const std::string engineText = WithoutUnreadLine(os.EndCapture());

    // Whether a file is an engine bitmap file goes by its name alone.
    const bool bitmapFile = ResourceManager::IsBitmapFileName(Filename(path).GetString());
    bool anyPixels = false;
    // An imported image counts as read only if some cel has a positive untransformed width and
    // height; an engine bitmap file needs only one cel.
    for (int i = 0; i < strip.GetCelCount(); ++i) {
        Bitmap* frame = strip.GetCel(i);
        anyPixels = anyPixels ||
            (frame->GetWidth(Transformation_None) > 0 && frame->GetHeight(Transformation_None) > 0);
    }
    // On failure the engine's text is not printed; only the line WhyNothing picks from it is.
    if (bitmapFile ? strip.GetCelCount() == 0 : !anyPixels) {
        std::fprintf(err, "qbbtool: %s: %s\n", path, WhyNothing(path, bitmapFile, engineText).c_str());
        return false;
    }
    // A damaged file read as far as it goes, say.
    for (size_t start = 0; start < engineText.size();) {
        // A last line without '\n' makes find answer npos, clamped to the end. A trailing '\n'
        // ends the loop without printing an empty line.
        const size_t end = std::min(engineText.find('\n', start), engineText.size());
        std::fprintf(err, "qbbtool: %s: %s\n", path, engineText.substr(start, end - start).c_str());
        start = end + 1;
    }
    return true;
}

std::string QbbTool::WhyNothing(const char* path, bool bitmapFile, const std::string& engineText)
{
    // The engine reports no failure to open, so the system is asked why,
    // without opening the file again.
    if (const char* reason = UnreadableReason(path)) {
        return reason;
    }
    // A decoder that took the file and then refused it said why, last.
    std::string text = engineText;
    // Trailing newlines go first, so the last line is not empty: "a\nb\n" gives "b".
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    if (!text.empty()) {
        const size_t lastLine = text.rfind('\n');
        return lastLine == std::string::npos ? text : text.substr(lastLine + 1);
    }
    return bitmapFile ? "not an engine bitmap file the engine can read" : "no image format reads this file";
}

int QbbTool::Info(int fileCount, const char* const* files)
{
    // An unreadable file makes the exit code 1, but the remaining files are still shown.
    int result = kExitDone;
    for (int f = 0; f < fileCount; ++f) {
        const char* path = files[f];
        // Declared inside the loop, so each file's strip is released before the next is loaded.
        HeldStrip strip;
        // Loaded as one cel, untransformed, so frames are reported as the file holds them.
        if (!Load(path, 1, Transformation_None, strip.handle)) {
            result = kExitUnreadable;
            continue;
        }
        const int frames = strip.handle.GetCelCount();
        const bool bitmapFile = ResourceManager::IsBitmapFileName(Filename(path).GetString());
        std::fprintf(out,
                     "%s: %s, %d frame%s\n",
                     path,
                     bitmapFile ? "engine bitmap file" : "imported image",
                     frames,
                     frames == 1 ? "" : "s");
        for (int i = 0; i < frames; ++i) {
            Bitmap* frame = strip.handle.GetCel(i);
            // The part of the frame that holds pixels, placed within its logical width and height.
            const StoredArea stored = GetStoredArea(*frame);
            std::fprintf(out,
                         "  frame %d: %s, %d x %d, stored %d x %d at (%d, %d)\n",
                         i,
                         frame->GetType().GetString(),
                         frame->GetWidth(Transformation_None),
                         frame->GetHeight(Transformation_None),
                         stored.width,
                         stored.height,
                         stored.x,
                         stored.y);
        }
    }
    return result;
}

int QbbTool::ToPng(int argc, const char* const* argv)
{
    const char* path = argv[0];
    const char* output = argv[1];
    int frameIndex = 0;
    int celCount = 1;
    int transformation = Transformation_None;
    UsageProblem problem;
    // Every option here takes a value, so options are read in pairs; a missing value reaches
    // Number as null.
    for (int i = 2; i < argc; i += 2) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = false;
        if (std::strcmp(option, "--frame") == 0) {
            // --frame only has to be non-negative here; whether the file has that frame is known
            // only after loading.
            good = problem.Number(option, value, 0, INT_MAX, frameIndex);
        } else if (std::strcmp(option, "--cels") == 0) {
            good = problem.Number(option, value, 1, kMaxCels, celCount);
        } else if (std::strcmp(option, "--transformation") == 0) {
            good = problem.Number(option, value, 0, Transformation_Count - 1, transformation);
        } else {
            // good stays false, so an unknown option ends in the usage.
            problem.Unknown(option);
        }
        if (!good) {
            return Usage(problem);
        }
    }

    HeldStrip strip;
    if (!Load(path, celCount, Transformation(transformation), strip.handle)) {
        return kExitUnreadable;
    }
    const int frames = strip.handle.GetCelCount();
    // Frames count from 0: a file of 3 frames accepts --frame 0 to 2.
    if (frameIndex >= frames) {
        std::fprintf(err,
                     "qbbtool: %s: no frame %d; the file has %d frame%s\n",
                     path,
                     frameIndex,
                     frames,
                     frames == 1 ? "" : "s");
        return kExitUnreadable;
    }
    RgbaFrame pixels;
    // Turns the frame's logical pixels into RGBA; when it cannot, GetProblem gives the reason.
    if (!pixels.Expand(*strip.handle.GetCel(frameIndex))) {
        std::fprintf(err, "qbbtool: %s: frame %d: %s\n", path, frameIndex, pixels.GetProblem());
        return kExitUnreadable;
    }
    std::vector<uint8_t> png;
    std::string error;
    if (!EncodePng(pixels.GetWidth(), pixels.GetHeight(), pixels.GetPixels(), png, error)) {
        std::fprintf(err, "qbbtool: %s: frame %d: %s\n", path, frameIndex, error.c_str());
        return kExitUnreadable;
    }
    // The PNG is complete in memory before the output is touched, so a failed encoding writes
    // nothing.
    if (!OutputFile::WriteWhole(output, png.data(), png.size(), error)) {
        std::fprintf(err, "qbbtool: %s\n", error.c_str());
        return kExitUnreadable;
    }
    return kExitDone;
}

int QbbTool::Convert(int argc, const char* const* argv)
{
    const char* path = argv[0];
    const char* output = argv[1];
    int kind = -1;
    int celCount = 1;
    int transformation = Transformation_None;
    bool quantize = false;
    UsageProblem problem;
    // Options are stepped one at a time because --quantize takes no value; an option with a value
    // skips it through the ++i at the end.
    for (int i = 2; i < argc; ++i) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = true;
        if (std::strcmp(option, "--quantize") == 0) {
            quantize = true;
            continue;
        }
        if (std::strcmp(option, "--class") == 0) {
            // Names compare without regard to case, so --class rle8 picks RLE8.
            for (int k = 0; k < BitmapFile::Kind_Count && value; ++k) {
                kind = StrICmp(value, kClassNames[k]) == 0 ? k : kind;
            }
            good = kind >= 0;
            if (!good) {
                problem.Wrong(option, value, ClassChoices().c_str());
            }
        } else if (std::strcmp(option, "--cels") == 0) {
            good = problem.Number(option, value, 1, kMaxCels, celCount);
        } else if (std::strcmp(option, "--transformation") == 0) {
            good = problem.Number(option, value, 0, Transformation_Count - 1, transformation);
        } else {
            problem.Unknown(option);
            good = false;
        }
        if (!good) {
            return Usage(problem);
        }
        ++i;
    }
    // --class has no default.
    if (kind < 0) {
        problem.Needed("--class C");
        return Usage(problem);
    }
    // Checked before loading, with exit 2: under any other name the engine would import OUT as an
    // image instead of reading the class written.
    if (!ResourceManager::IsBitmapFileName(Filename(output).GetString())) {
        std::fprintf(err,
                     "qbbtool: %s: the engine would import a file of this name as an image; name it "
                     "as an engine bitmap file, such as NAME.qbb\n",
                     output);
        return kExitUsage;
    }

    HeldStrip strip;
    // Loaded untransformed: the transformation is applied to each frame's planes below, so it
    // reaches engine bitmap files too.
    if (!Load(path, celCount, Transformation_None, strip.handle)) {
        return kExitUnreadable;
    }
    // Every frame is made before the file is written, so that a frame that
    // cannot be made leaves no file behind.
    std::vector<std::unique_ptr<Bitmap>> frames;
    for (int i = 0; i < strip.handle.GetCelCount(); ++i) {
        LogicalPlanes planes;
        std::string frameProblem;
        Bitmap* frame = nullptr;
        // Expand gives the frame's logical planes and Transform turns them; EncodeFrame then
        // builds a new frame of the chosen class, or fills frameProblem.
        if (planes.Expand(*strip.handle.GetCel(i)) && planes.Transform(transformation)) {
            frame = EncodeFrame(planes, BitmapFile::Kind(kind), quantize, frameProblem);
        } else {
            frameProblem = planes.GetProblem();
        }
        if (!frame) {
            // When RLE8 is refused for its colours without --quantize, the message points at the
            // option.
            if (kind == BitmapFile::Kind_RLE8 && !quantize &&
                frameProblem.find("colours") != std::string::npos) {
                frameProblem += " (--quantize reduces them)";
            }
            std::fprintf(err, "qbbtool: %s: frame %d: %s\n", path, i, frameProblem.c_str());
            return kExitUnreadable;
        }
        // The unique_ptr takes ownership, so frames made so far are freed if a later one fails.
        frames.emplace_back(frame);
    }
    // SaveFrames takes a plain array of frame pointers, while ownership stays in frames.
    std::vector<Bitmap*> pointers;
    for (const auto& frame : frames) {
        pointers.push_back(frame.get());
    }
    // Made in memory, then written whole or not at all.
    DynamicBuffer bytes;
    Asset file(&bytes);
    std::string error;
    // WriteWhole runs only after SaveFrames succeeds, so an empty error means SaveFrames failed,
    // which is reported as out of memory.
    if (!BitmapFile::SaveFrames(file, BitmapFile::Kind(kind), pointers.data(), int(pointers.size())) ||
        !OutputFile::WriteWhole(output, bytes.GetData(), size_t(bytes.GetSize()), error)) {
        std::fprintf(err, "qbbtool: %s\n", error.empty() ? "out of memory" : error.c_str());
        return kExitUnreadable;
    }
    return kExitDone;
}
