#include "core/Diagnostics.h"
#include "render/BlitKernelParts.h"
#include "render/BlitKernels.h"

#include <cstdlib>
#include <cstring>

// The choice of the set of kernels every drawing call uses: once, at the
// first call, by what the processor can run and what the environment asks.

namespace {

const char* const pathNames[BlitPath_Count] = {"scalar", "sse2", "avx2", "avx512"};

// The compiler's run-time test also asks the operating system whether it
// saves the wider registers, so a path it allows really runs.
bool ProcessorRuns(BlitPath path)
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    switch (path) {
    case BlitPath_Scalar: return true;
    case BlitPath_SSE2: return __builtin_cpu_supports("sse2");
    case BlitPath_AVX2: return __builtin_cpu_supports("avx2");
    case BlitPath_AVX512: return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    case BlitPath_Count: break;
    }
    return false;
#else
    return path == BlitPath_Scalar;
#endif
}

const BlitKernelTable* BuiltTable(BlitPath path)
{
    switch (path) {
    case BlitPath_Scalar: return &ScalarBlitKernels();
    case BlitPath_SSE2: return Sse2BlitKernels();
    case BlitPath_AVX2: return Avx2BlitKernels();
    case BlitPath_AVX512: return Avx512BlitKernels();
    case BlitPath_Count: break;
    }
    return nullptr;
}

BlitPath activePath = BlitPath_Scalar;
const BlitKernelTable* activeKernels = nullptr;

void ChooseAtStart()
{
    activePath = BlitPath_Scalar;
    for (int path = BlitPath_Count - 1; path > BlitPath_Scalar; --path) {
        if (GetBlitKernelTable(BlitPath(path))) {
            activePath = BlitPath(path);
            break;
        }
    }
    if (const char* wanted = std::getenv("QUIBB_BLIT_PATH")) {
        int path = 0;
        while (path < BlitPath_Count && std::strcmp(wanted, pathNames[path]) != 0) {
            ++path;
        }
        if (path == BlitPath_Count) {
            DebugText("QUIBB_BLIT_PATH=%s is not a path: scalar, sse2, avx2 or avx512\n", wanted);
        } else if (!GetBlitKernelTable(BlitPath(path))) {
            DebugText("QUIBB_BLIT_PATH=%s: this processor cannot run it, using %s\n",
                      wanted,
                      pathNames[activePath]);
        } else {
            activePath = BlitPath(path);
        }
    }
    activeKernels = GetBlitKernelTable(activePath);
}

} // namespace

const BlitKernelTable* GetBlitKernelTable(BlitPath path)
{
    if (path < 0 || path >= BlitPath_Count || !ProcessorRuns(path)) {
        return nullptr;
    }
    return BuiltTable(path);
}

const BlitKernelTable& ActiveBlitKernels()
{
    if (!activeKernels) {
        ChooseAtStart();
    }
    return *activeKernels;
}

BlitPath GetBlitPath()
{
    ActiveBlitKernels();
    return activePath;
}

bool SetBlitPath(BlitPath path)
{
    const BlitKernelTable* kernels = GetBlitKernelTable(path);
    if (!kernels) {
        return false;
    }
    activePath = path;
    activeKernels = kernels;
    return true;
}

const char* GetBlitPathName(BlitPath path)
{
    return path >= 0 && path < BlitPath_Count ? pathNames[path] : "";
}
