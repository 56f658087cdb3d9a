#include "platform/PlatformMain.h"
#include "platform/PlatformSetup.h"

namespace {
constexpr int kScreenWidth = 626;
constexpr int kScreenHeight = 596;
}  // namespace

int GameMain(const char* commandLine)
{
    PlatformSetup(commandLine, kScreenWidth, kScreenHeight);
    return 0;
}
