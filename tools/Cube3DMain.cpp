// cube3d: the 3-D device at work. A lit, textured cube turns in the engine's
// 626 x 596 window, over a picture drawn with the 2-D bitmap calls into a
// back buffer, which reaches the 3-D frame as a texture: the screen and the
// 3-D device take turns in the window, so one frame is shown by one of them.
//
//   cube3d [IMAGE] [--frames N]
//
// IMAGE (any file the engine imports) textures the cube instead of a
// checkerboard; --frames ends the program after N frames. Escape or closing
// the window ends it, Alt+Enter switches between the window and full screen.
// With --frames it ends saying how long a frame took on average. Exit codes:
// 0 done, 1 nothing to draw with (no OpenGL 2.1 on Linux, no Direct3D 9 on
// Windows), 2 wrong usage.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "app/FrameTime.h"
#include "assets/Asset.h"
#include "platform/Device3D.h"
#include "platform/Platform.h"
#include "platform/Platform3DSetup.h"
#include "platform/PlatformMain.h"
#include "platform/PlatformSetup.h"
#include "platform/Platform_3D_IndexBuffer.h"
#include "platform/Platform_3D_Texture.h"
#include "platform/Platform_3D_VertexBuffer.h"
#include "platform/Platform_Input.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_OS.h"
#include "platform/Platform_Time.h"
#include "platform/VertexFormat.h"
#include "render/Bitmap_16bit.h"
#include "render/Image.h"
#include "render/ImageDecoders.h"
#include "render/Rgb565.h"

namespace {

constexpr int kWidth = 626;
constexpr int kHeight = 596;
constexpr int kKeyEnter = 13;
constexpr int kKeyAlt = 18;
constexpr int kKeyEscape = 27;

// Direct3D's row-vector matrices, row by row.
struct Matrix {
    float m[16];

    Matrix operator*(const Matrix& b) const
    {
        Matrix r{};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                for (int k = 0; k < 4; ++k)
                    r.m[i * 4 + j] += m[i * 4 + k] * b.m[k * 4 + j];
            }
        }
        return r;
    }
};

Matrix RotationX(float a)
{
    float c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}};
}

Matrix RotationY(float a)
{
    float c = std::cos(a), s = std::sin(a);
    return {{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}};
}

Matrix Translation(float x, float y, float z)
{
    return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

// Left-handed perspective: depth 0 at the near plane, 1 at the far one.
Matrix Perspective(float fieldOfView, float aspect, float nearZ, float farZ)
{
    float y = 1.0f / std::tan(fieldOfView / 2);
    float q = farZ / (farZ - nearZ);
    return {{y / aspect, 0, 0, 0, 0, y, 0, 0, 0, 0, q, 1, 0, 0, -q * nearZ, 0}};
}

struct Options {
    std::string image;
    long frames = 0; // 0: until Escape or the window closes
};

bool ReadOptions(const char* commandLine, Options& options)
{
    std::istringstream words(commandLine ? commandLine : "");
    std::string word;
    while (words >> word) {
        if (word == "--frames") {
            std::string count;
            char* end = nullptr;
            if (!(words >> count) || (options.frames = std::strtol(count.c_str(), &end, 10)) <= 0 || *end)
                return false;
        } else if (word[0] == '-' || !options.image.empty()) {
            return false;
        } else {
            options.image = word;
        }
    }
    return true;
}

// The 2-D picture: an evening sky in bands, a horizon and a frame, drawn
// with the bitmap calls the engine's sprites use.
void DrawBackBuffer(Bitmap_16bit& picture)
{
    for (int y = 0; y < kHeight; y += 4) {
        int t = y * 31 / kHeight;
        uint16_t color = Pack565(t, t / 2, 31 - t);
        picture.Fill(0, y, kWidth, y + 4, color, 255);
    }
    for (int x = 0; x < kWidth; x += 32)
        picture.Line(kWidth / 2, kHeight / 2, x, kHeight, 0xFFE0, 255);
    picture.Fill(0, kHeight / 2 - 1, kWidth, kHeight / 2 + 1, 0xFFFF, 255);
    picture.Box(8, 8, kWidth - 9, kHeight - 9, 0xFFFF, 255);
}

// An image of the bitmap's pixels, each channel widened as a display shows it.
std::unique_ptr<Image> ToImage(Bitmap_16bit& picture)
{
    auto image = std::make_unique<Image>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            image->SetPixel(x, y, Widen565(picture.GetPixelColor(x, y, 0)));
    }
    return image;
}

std::unique_ptr<Image> Checkerboard()
{
    auto image = std::make_unique<Image>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            image->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xFFF0C040u : 0xFF3060C0u);
    }
    return image;
}

// The background: two triangles over the whole frame in window pixels, the
// corners half a pixel out so that each texel lands on its pixel.
void WriteBackground(Platform_3D_VertexBuffer& quad, float width, float height)
{
    if (!quad.Lock())
        return;
    const float corners[6][4] = {
        {0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    auto* position = reinterpret_cast<uint8_t*>(quad.GetTransformedPosition());
    auto* uv = reinterpret_cast<uint8_t*>(quad.GetTextureCoordinates(0));
    int stride = quad.GetTransformedPositionStride();
    for (int i = 0; i < 6; ++i) {
        float p[4] = {corners[i][0] * width - 0.5f, corners[i][1] * height - 0.5f, 1.0f, 1.0f};
        std::memcpy(position + i * stride, p, sizeof(p));
        std::memcpy(uv + i * stride, &corners[i][2], 8);
    }
    quad.Unlock();
}

// The cube: four corners a face, clockwise seen from outside, with the face's
// normal, a tint and the texture's corners; two triangles a face.
void WriteCube(Platform_3D_VertexBuffer& vertices, Platform_3D_IndexBuffer& indices)
{
    struct Face {
        float normal[3];
        float corners[4][3];
        uint32_t tint;
    };
    const Face faces[] = {
        {{0, 0, -1}, {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, 0xFFFFFFFF},
        {{1, 0, 0}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}, 0xFFFFD0D0},
        {{0, 0, 1}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}, 0xFFD0FFD0},
        {{-1, 0, 0}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, 0xFFD0D0FF},
        {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}, 0xFFFFFFD0},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, 0xFFD0FFFF},
    };
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (!vertices.Lock() || !indices.Lock())
        return;
    int stride = vertices.GetPositionStride();
    auto* position = reinterpret_cast<uint8_t*>(vertices.GetPosition());
    auto* normal = reinterpret_cast<uint8_t*>(vertices.GetNormal());
    auto* tint = reinterpret_cast<uint8_t*>(vertices.GetDiffuse());
    auto* uv = reinterpret_cast<uint8_t*>(vertices.GetTextureCoordinates(0));
    uint16_t* index = indices.GetIndices();
    int n = 0;
    for (const Face& face : faces) {
        for (uint16_t corner : {0, 1, 2, 0, 2, 3})
            *index++ = static_cast<uint16_t>(n + corner);
        for (int corner = 0; corner < 4; ++corner, ++n) {
            std::memcpy(position + n * stride, face.corners[corner], 12);
            std::memcpy(normal + n * stride, face.normal, 12);
            std::memcpy(tint + n * stride, &face.tint, 4);
            std::memcpy(uv + n * stride, uvs[corner], 8);
        }
    }
    indices.Unlock();
    vertices.Unlock();
}

} // namespace

int GameMain(const char* commandLine)
{
    Options options;
    if (!ReadOptions(commandLine, options)) {
        std::fprintf(stderr, "usage: cube3d [IMAGE] [--frames N]\n");
        return 2;
    }
    PlatformSetup(nullptr, kWidth, kHeight);
    Platform_OS* os = Platform::GetPlatform_OS();
    if (!os)
        return 1;
    os->SetWindowTitle("Quibb 3-D example");
    RegisterImageDecoders();
    Device3D* device = PlatformCreate3D(kWidth, kHeight);
    if (!device)
        return 1;
    Platform::SetPlatform_3D(device);
    if (device->GetTechnologyIndex() != 0) {
        std::fprintf(stderr, "cube3d: no %s to draw with\n", device->GetTechnologyName());
        return 1;
    }

    // Resources go before the device, which the registry deletes at exit.
    Bitmap_16bit backBuffer(kWidth, kHeight);
    DrawBackBuffer(backBuffer);
    std::unique_ptr<Platform_3D_Texture> background(device->CreateTexture(*ToImage(backBuffer)));
    std::unique_ptr<Platform_3D_VertexBuffer> backgroundQuad(
        device->CreateVertexBuffer(VertexFormat::TransformedPosition | VertexFormat::Texture1, 6, true));
    std::unique_ptr<Platform_3D_Texture> cubeTexture;
    if (!options.image.empty()) {
        Asset file{Filename(options.image.c_str())};
        cubeTexture.reset(device->CreateTexture(file));
        if (cubeTexture && cubeTexture->GetWidth() == 0) {
            // The resource manager's line above says why.
            std::fprintf(stderr, "cube3d: %s is no image the engine reads\n", options.image.c_str());
            return 1;
        }
    } else {
        cubeTexture.reset(device->CreateTexture(*Checkerboard()));
    }
    std::unique_ptr<Platform_3D_VertexBuffer> cube(device->CreateVertexBuffer(
        VertexFormat::Position | VertexFormat::Normal | VertexFormat::Diffuse | VertexFormat::Texture1,
        24,
        false));
    std::unique_ptr<Platform_3D_IndexBuffer> cubeIndices(device->CreateIndexBuffer(36, false));
    if (!background || !backgroundQuad || !cubeTexture || !cube || !cubeIndices)
        return 1;
    WriteCube(*cube, *cubeIndices);

    device->SetAmbientColor(0xFF303040);
    device->SetDirectionalLight(0, 1.0f, 0.95f, 0.85f, 0.5f, -0.6f, 0.6f);
    Platform_Input* input = Platform::GetPlatform_Input();
    Platform_Input_KeyboardDevice* keyboard = input ? input->GetKeyboardDevice() : nullptr;
    FrameTime frameTime;
    float angle = 0.0f;
    int quadWidth = 0;
    int quadHeight = 0;
    bool switchHeld = false;
    Platform_Time* time = Platform::GetPlatform_Time();
    float start = time ? time->GetTime() : 0.0f;
    long frame = 0;
    for (; !os->ExitRequested() && (options.frames == 0 || frame < options.frames); ++frame) {
        angle += frameTime.Update();
        if (keyboard && keyboard->IsKeyDown(kKeyEscape))
            break;
        bool switchDown = keyboard && keyboard->IsKeyDown(kKeyAlt) && keyboard->IsKeyDown(kKeyEnter);
        if (switchDown && !switchHeld)
            device->SetFullscreen(!device->GetFullscreen());
        switchHeld = switchDown;

        int width = device->GetWidth();
        int height = device->GetHeight();
        if (width != quadWidth || height != quadHeight) {
            WriteBackground(*backgroundQuad, static_cast<float>(width), static_cast<float>(height));
            quadWidth = width;
            quadHeight = height;
        }
        device->BeginFrame(0xFF000000, 1.0f, 0);
        device->SetDepthTest(false);
        device->SetDepthWrite(false);
        backgroundQuad->Bind();
        background->Bind(0);
        device->DrawTriangles(0, 6);

        device->SetDepthTest(true);
        device->SetDepthWrite(true);
        Matrix projection =
            Perspective(0.9f, static_cast<float>(width) / static_cast<float>(height), 1.0f, 100.0f);
        Matrix world = RotationY(angle) * RotationX(angle * 0.6f) * Translation(0.0f, 0.0f, 5.0f);
        device->SetProjectionMatrix(projection.m);
        device->SetWorldMatrix(world.m);
        cube->Bind();
        cubeIndices->Bind();
        cubeTexture->Bind(0);
        device->DrawIndexedTriangles(0, 24, 0, 36);
        device->EndFrame();
        os->OsYield();
    }
    if (options.frames > 0 && time && frame > 0)
        std::printf("cube3d: %ld frames, %.2f ms a frame (%s)\n",
                    frame,
                    (time->GetTime() - start) * 1000.0f / static_cast<float>(frame),
                    device->GetTechnologyName());
    return 0;
}
