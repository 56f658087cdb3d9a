#include "app/Screenshot.h"

#include <cstdio>
#include <string>

#include "core/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/Platform_Time.h"
#include "render/PngWriter.h"
#include "render/RgbaFrame.h"

namespace {

// Shots within one second get a number; this many is far beyond a finger.
constexpr int kMaxSameSecond = 1000;

bool NameIsFree(const std::string& name)
{
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file)
        return true;
    std::fclose(file);
    return false;
}

} // namespace

bool Screenshot::Save(Bitmap* frame)
{
    RgbaFrame pixels;
    if (!frame || !pixels.Expand(*frame)) {
        DebugText("Screenshot: there is no frame to save\n");
        return false;
    }
    DateTime now = {};
    if (Platform_Time* time = Platform::GetPlatform_Time())
        now = time->GetDateTime(false);
    char stem[64];
    std::snprintf(stem,
                  sizeof(stem),
                  "Screenshot-%04u-%02u-%02u-%02u%02u%02u",
                  unsigned(now.year),
                  unsigned(now.month),
                  unsigned(now.day),
                  unsigned(now.hour),
                  unsigned(now.minute),
                  unsigned(now.second));
    std::string name = std::string(stem) + ".png";
    for (int number = 2; !NameIsFree(name); ++number) {
        if (number > kMaxSameSecond) {
            DebugText("Screenshot: %s and the numbered names after it are taken\n", name.c_str());
            return false;
        }
        name = std::string(stem) + "-" + std::to_string(number) + ".png";
    }
    std::string error;
    if (!WritePng(name.c_str(), pixels.GetWidth(), pixels.GetHeight(), pixels.GetPixels(), error)) {
        DebugText("Screenshot: %s\n", error.c_str());
        return false;
    }
    DebugText("Screenshot: saved %s\n", name.c_str());
    return true;
}
