#pragma once

// The checks every 3-D device passes, one table for all of them: each
// backend's test opens its device on a real window and reads the window
// back as its display shows it, and runs every check of the table on it.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform_3D.h"
#include "platform/Platform_3D_IndexBuffer.h"
#include "platform/Platform_3D_Texture.h"
#include "platform/Platform_3D_VertexBuffer.h"
#include "platform/VertexFormat.h"
#include "render/Image.h"
#include "render/ImageDecoders.h"
#include "support/MemoryAsset.h"
#include "support/TgaBytes.h"

namespace Device3DChecks {

// A window's picture as 0x00RRGGBB pixels, row by row.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// What a backend's test gives the checks.
class Harness {
public:
    virtual ~Harness() = default;
    // The device, open on a window of kWidth x kHeight.
    virtual Platform_3D& Device() = 0;
    // What the window shows now.
    virtual Frame Capture() = 0;
    // Lets the window's events arrive until the display shows it at the size.
    virtual void WaitForSize(int width, int height) = 0;
    // The desktop, which full screen covers.
    virtual std::pair<int, int> DesktopSize() = 0;
};

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr uint32_t kClear = 0xFF102030;
constexpr uint32_t kAmbient = 0xFF404040;
constexpr float kAmbientLevel = 64.0f / 255.0f;
constexpr float kLightLevel = 0.6f;

using Matrix = std::array<float, 16>;

struct Vec3 {
    float x, y, z;
};

// Row-vector matrices, as the device takes them: a turn about the y axis,
// and an orthographic projection of x and y in -2..2 and z in -5..5 to
// depth 0..1.
inline Matrix RotationY(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}
const Matrix kProjection = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0.5f, 1};
const float kTurn = 0.785398163f; // 45 degrees: the front face looks left of the viewer, the right face right

// The cube's faces as seen from outside: the normal, and the corners from
// the top left clockwise, which take the texture's corners in that order.
struct Face {
    Vec3 normal;
    Vec3 corners[4];
};
const Face kFaces[] = {
    {{0, 0, -1}, {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}}, // front
    {{1, 0, 0}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},      // right
    {{0, 0, 1}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},      // back
    {{-1, 0, 0}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}}, // left
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},      // top
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}, // bottom
};
constexpr int kFront = 0;
constexpr int kRight = 1;
const float kCornerUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The light shines straight into the front face; the right face is edge-on to it.
const Vec3 kLightDirection = {0.70710678f, 0.0f, 0.70710678f};

// The texture: 8 x 8 texels in four quadrants of one colour each, top left,
// top right, bottom left, bottom right. The middle of a quadrant lies two
// texels from any other colour, so filtering leaves it pure.
const uint32_t kQuadrants[4] = {0xFFC83C28, 0xFF28C83C, 0xFF3C28C8, 0xFFC8C828};
const float kQuadrantUv[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};

inline std::vector<uint32_t> QuadrantPixels(const uint32_t (&quadrants)[4])
{
    std::vector<uint32_t> pixels(64);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            pixels[y * 8 + x] = quadrants[(y / 4) * 2 + x / 4];
    }
    return pixels;
}

inline std::unique_ptr<Image> QuadrantImage(const uint32_t (&quadrants)[4])
{
    auto image = std::make_unique<Image>(8, 8);
    std::vector<uint32_t> pixels = QuadrantPixels(quadrants);
    for (int i = 0; i < 64; ++i)
        image->SetPixel(i % 8, i / 8, pixels[i]);
    return image;
}

// Where a point of the cube lands in a window of width x height.
inline std::pair<int, int> Project(Vec3 p, int width, int height)
{
    Matrix world = RotationY(kTurn);
    float x = p.x * world[0] + p.y * world[4] + p.z * world[8];
    float y = p.x * world[1] + p.y * world[5] + p.z * world[9];
    float ndcX = x * kProjection[0];
    float ndcY = y * kProjection[5];
    return {static_cast<int>((ndcX + 1.0f) * 0.5f * width), static_cast<int>((1.0f - ndcY) * 0.5f * height)};
}

inline std::pair<int, int> FacePoint(int face, float u, float v, int width, int height)
{
    const Vec3* c = kFaces[face].corners;
    Vec3 p = {c[0].x + u * (c[1].x - c[0].x) + v * (c[3].x - c[0].x),
              c[0].y + u * (c[1].y - c[0].y) + v * (c[3].y - c[0].y),
              c[0].z + u * (c[1].z - c[0].z) + v * (c[3].z - c[0].z)};
    return Project(p, width, height);
}

// A texel lit by a level, as 0x00RRGGBB.
inline uint32_t Lit(uint32_t texel, float level)
{
    auto channel = [&](int shift) {
        float value = static_cast<float>((texel >> shift) & 0xFF) * std::min(level, 1.0f);
        return static_cast<uint32_t>(std::lround(value)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Graphics arithmetic may round either way, a little.
inline bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -3 || d > 3)
            return false;
    }
    return true;
}

inline ::testing::AssertionResult Shows(const Frame& shown, std::pair<int, int> at, uint32_t expected)
{
    if (at.first < 0 || at.second < 0 || at.first >= shown.width || at.second >= shown.height)
        return ::testing::AssertionFailure() << "(" << at.first << ", " << at.second << ") lies outside the "
                                             << shown.width << " x " << shown.height << " frame";
    uint32_t pixel = shown.At(at.first, at.second);
    if (Near(pixel, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << std::hex << "0x" << pixel << " at (" << std::dec << at.first << ", " << at.second
        << "), expected near 0x" << std::hex << expected;
}

template <class T>
using Owned = std::unique_ptr<T>;

// The cube: 24 vertices with position, normal, diffuse colour and one set of
// texture coordinates, and 36 indices, two clockwise triangles a face.
struct Cube {
    Owned<Platform_3D_VertexBuffer> vertices;
    Owned<Platform_3D_IndexBuffer> indices;
};

constexpr uint32_t kCubeFormat =
    VertexFormat::Position | VertexFormat::Normal | VertexFormat::Diffuse | VertexFormat::Texture1;

inline void WriteCube(Platform_3D_VertexBuffer& vertices)
{
    ASSERT_TRUE(vertices.Lock());
    ASSERT_EQ(vertices.GetPositionStride(), 36);
    auto* base = reinterpret_cast<uint8_t*>(vertices.GetPosition());
    uint8_t* normals = reinterpret_cast<uint8_t*>(vertices.GetNormal());
    uint8_t* colors = reinterpret_cast<uint8_t*>(vertices.GetDiffuse());
    uint8_t* uvs = reinterpret_cast<uint8_t*>(vertices.GetTextureCoordinates(0));
    ASSERT_TRUE(base && normals && colors && uvs);
    int stride = vertices.GetPositionStride();
    int n = 0;
    for (const Face& face : kFaces) {
        for (int corner = 0; corner < 4; ++corner, ++n) {
            float position[3] = {face.corners[corner].x, face.corners[corner].y, face.corners[corner].z};
            float normal[3] = {face.normal.x, face.normal.y, face.normal.z};
            uint32_t white = 0xFFFFFFFF;
            std::memcpy(base + n * stride, position, 12);
            std::memcpy(normals + n * stride, normal, 12);
            std::memcpy(colors + n * stride, &white, 4);
            std::memcpy(uvs + n * stride, kCornerUv[corner], 8);
        }
    }
    vertices.Unlock();
}

inline Cube MakeCube(Platform_3D& device)
{
    Cube cube;
    cube.vertices.reset(device.CreateVertexBuffer(kCubeFormat, 24, false));
    cube.indices.reset(device.CreateIndexBuffer(36, false));
    if (!cube.vertices || !cube.indices)
        return cube;
    WriteCube(*cube.vertices);
    EXPECT_TRUE(cube.indices->Lock());
    uint16_t* index = cube.indices->GetIndices();
    for (uint16_t face = 0; face < 6; ++face) {
        for (uint16_t corner : {0, 1, 2, 0, 2, 3})
            *index++ = static_cast<uint16_t>(face * 4 + corner);
    }
    cube.indices->Unlock();
    return cube;
}

// Transforms, the light and the ambient colour of the test scene, set once.
inline void LightScene(Platform_3D& device)
{
    device.SetProjectionMatrix(kProjection.data());
    device.SetWorldMatrix(RotationY(kTurn).data());
    device.SetAmbientColor(kAmbient);
    device.SetDirectionalLight(
        0, kLightLevel, kLightLevel, kLightLevel, kLightDirection.x, kLightDirection.y, kLightDirection.z);
}

inline void DrawCube(Platform_3D& device, Cube& cube, Platform_3D_Texture* texture)
{
    device.BeginFrame(kClear, 1.0f, 0);
    cube.vertices->Bind();
    cube.indices->Bind();
    texture->Bind(0);
    device.DrawIndexedTriangles(0, 24, 0, 36);
    device.EndFrame();
}

// Quads in window pixels (transformed positions), one colour each.
constexpr uint32_t kQuadFormat = VertexFormat::TransformedPosition | VertexFormat::Diffuse;

struct Quad {
    float left, top, right, bottom, depth;
    uint32_t color;
};

inline Owned<Platform_3D_VertexBuffer> MakeQuads(Platform_3D& device, std::initializer_list<Quad> quads)
{
    Owned<Platform_3D_VertexBuffer> buffer(
        device.CreateVertexBuffer(kQuadFormat, static_cast<int>(quads.size()) * 6, false));
    if (!buffer || !buffer->Lock())
        return nullptr;
    auto* positions = reinterpret_cast<uint8_t*>(buffer->GetTransformedPosition());
    auto* colors = reinterpret_cast<uint8_t*>(buffer->GetDiffuse());
    int stride = buffer->GetTransformedPositionStride();
    int n = 0;
    for (const Quad& q : quads) {
        const float corners[6][2] = {{q.left, q.top},
                                     {q.right, q.top},
                                     {q.right, q.bottom},
                                     {q.left, q.top},
                                     {q.right, q.bottom},
                                     {q.left, q.bottom}};
        for (const auto& corner : corners) {
            float position[4] = {corner[0], corner[1], q.depth, 1.0f};
            std::memcpy(positions + n * stride, position, 16);
            std::memcpy(colors + n * stride, &q.color, 4);
            ++n;
        }
    }
    buffer->Unlock();
    return buffer;
}

// Both visible faces of the cube, each quadrant of the texture lit by the
// face's level, and the background around the cube.
inline void ExpectCube(Harness& harness, const uint32_t (&quadrants)[4], float frontLevel, float rightLevel)
{
    Frame shown = harness.Capture();
    ASSERT_EQ(shown.width, harness.Device().GetWidth());
    ASSERT_EQ(shown.height, harness.Device().GetHeight());
    int w = shown.width, h = shown.height;
    EXPECT_TRUE(Shows(shown, {2, 2}, kClear & 0xFFFFFF));
    EXPECT_TRUE(Shows(shown, {w / 2, h / 8}, kClear & 0xFFFFFF));
    for (int q = 0; q < 4; ++q) {
        EXPECT_TRUE(Shows(shown,
                          FacePoint(kFront, kQuadrantUv[q][0], kQuadrantUv[q][1], w, h),
                          Lit(quadrants[q], frontLevel)))
            << "front face, quadrant " << q;
        EXPECT_TRUE(Shows(shown,
                          FacePoint(kRight, kQuadrantUv[q][0], kQuadrantUv[q][1], w, h),
                          Lit(quadrants[q], rightLevel)))
            << "right face, quadrant " << q;
    }
}

// The front face takes the light straight on, the right face only the
// ambient light; without lighting both show the texture as it is, and with
// the light off both are lit by the ambient light alone.
inline void DrawsALitTexturedCube(Harness& harness)
{
    Platform_3D& device = harness.Device();
    Cube cube = MakeCube(device);
    ASSERT_TRUE(cube.vertices && cube.indices);
    Owned<Platform_3D_Texture> texture(device.CreateTexture(*QuadrantImage(kQuadrants)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 8);
    EXPECT_EQ(texture->GetHeight(), 8);
    LightScene(device);

    DrawCube(device, cube, texture.get());
    ExpectCube(harness, kQuadrants, kAmbientLevel + kLightLevel, kAmbientLevel);

    device.SetLighting(false);
    DrawCube(device, cube, texture.get());
    ExpectCube(harness, kQuadrants, 1.0f, 1.0f);

    device.SetLighting(true);
    device.DisableLight(0);
    DrawCube(device, cube, texture.get());
    ExpectCube(harness, kQuadrants, kAmbientLevel, kAmbientLevel);
}

// A texture made from a file, or one made from an image and then rewritten
// through Lock: both come back from their memory copies whenever the device
// is re-created, and so do the buffers, the bindings, the transforms and the
// light set once at the start.
inline void ResourcesSurviveAFullScreenSwitchAndAResize(Harness& harness, bool textureFromFile)
{
    Platform_3D& device = harness.Device();
    Cube cube = MakeCube(device);
    ASSERT_TRUE(cube.vertices && cube.indices);
    const uint32_t rewritten[4] = {0xFF808080, kQuadrants[1], kQuadrants[2], 0xFF20A0E0};
    Owned<Platform_3D_Texture> texture;
    std::unique_ptr<MemoryAsset> file;
    if (textureFromFile) {
        RegisterImageDecoders();
        file = std::make_unique<MemoryAsset>(Tga32(8, 8, QuadrantPixels(rewritten)));
        texture.reset(device.CreateTexture(file->Get()));
        ASSERT_TRUE(texture);
        EXPECT_FALSE(texture->Lock());
    } else {
        texture.reset(device.CreateTexture(*QuadrantImage(kQuadrants)));
        ASSERT_TRUE(texture);
        ASSERT_TRUE(texture->Lock());
        EXPECT_EQ(texture->GetLockedPitch(), 32);
        std::vector<uint32_t> pixels = QuadrantPixels(rewritten);
        std::copy(pixels.begin(), pixels.end(), texture->GetLockedPixels());
        texture->Unlock();
    }
    EXPECT_EQ(texture->GetWidth(), 8);
    LightScene(device);
    cube.vertices->Bind();
    cube.indices->Bind();
    texture->Bind(0);
    const float front = kAmbientLevel + kLightLevel;

    auto drawBound = [&] {
        device.BeginFrame(kClear, 1.0f, 0);
        device.DrawIndexedTriangles(0, 24, 0, 36);
        device.EndFrame();
    };
    drawBound();
    ExpectCube(harness, rewritten, front, kAmbientLevel);

    device.SetFullscreen(true);
    std::pair<int, int> desktop = harness.DesktopSize();
    EXPECT_EQ(device.GetWidth(), desktop.first);
    EXPECT_EQ(device.GetHeight(), desktop.second);
    harness.WaitForSize(desktop.first, desktop.second);
    drawBound();
    ExpectCube(harness, rewritten, front, kAmbientLevel);

    device.SetFullscreen(false);
    harness.WaitForSize(kWidth, kHeight);
    device.SetSize(400, 300);
    harness.WaitForSize(400, 300);
    drawBound();
    ExpectCube(harness, rewritten, front, kAmbientLevel);
}

// A vertex buffer of an invalid format or of no vertices is made but holds
// nothing: it cannot be locked, has no components, and drawing with it
// shows only the cleared frame. An index buffer of no indices likewise.
inline void RefusesInvalidVertexFormatsAndSizes(Harness& harness)
{
    Platform_3D& device = harness.Device();
    const struct {
        uint32_t format;
        int count;
    } refused[] = {
        {VertexFormat::Normal | VertexFormat::Diffuse, 3},
        {VertexFormat::Position | VertexFormat::TransformedPosition, 3},
        {VertexFormat::TransformedPosition | VertexFormat::Normal, 3},
        {VertexFormat::Position | VertexFormat::Texture1 | (VertexFormat::Texture1 << 1), 3},
        {VertexFormat::TransformedPosition | VertexFormat::Diffuse, 0},
        {VertexFormat::TransformedPosition | VertexFormat::Diffuse, -3},
        {VertexFormat::TransformedPosition | VertexFormat::Diffuse, INT_MAX},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(::testing::Message()
                     << "format 0x" << std::hex << c.format << std::dec << ", " << c.count);
        Owned<Platform_3D_VertexBuffer> buffer(device.CreateVertexBuffer(c.format, c.count, false));
        ASSERT_TRUE(buffer);
        EXPECT_FALSE(buffer->Lock());
        EXPECT_EQ(buffer->GetPosition(), nullptr);
        EXPECT_EQ(buffer->GetTransformedPosition(), nullptr);
        EXPECT_EQ(buffer->GetDiffuse(), nullptr);
        EXPECT_EQ(buffer->GetDiffuseStride(), 0);
        buffer->Bind();
        device.BeginFrame(kClear, 1.0f, 0);
        device.DrawTriangles(0, 3);
        device.EndFrame();
        EXPECT_TRUE(Shows(harness.Capture(), {kWidth / 2, kHeight / 2}, kClear & 0xFFFFFF));
    }
    for (int count : {0, -1}) {
        Owned<Platform_3D_IndexBuffer> indices(device.CreateIndexBuffer(count, false));
        ASSERT_TRUE(indices);
        EXPECT_FALSE(indices->Lock());
        EXPECT_EQ(indices->GetIndices(), nullptr);
    }
}

// A quad in window pixels covers exactly the pixels whose centres it
// contains, Direct3D's pixel centres lying on whole coordinates.
inline void TransformedVerticesCoverTheirPixels(Harness& harness)
{
    Platform_3D& device = harness.Device();
    Owned<Platform_3D_VertexBuffer> quad = MakeQuads(device, {{10, 20, 50, 60, 0.5f, 0xFFE03010}});
    ASSERT_TRUE(quad);
    quad->Bind();
    device.BeginFrame(kClear, 1.0f, 0);
    device.DrawTriangles(0, 6);
    device.EndFrame();
    Frame shown = harness.Capture();
    ASSERT_EQ(shown.width, kWidth);
    for (auto at : {std::pair{10, 20}, {49, 20}, {10, 59}, {49, 59}, {30, 40}})
        EXPECT_EQ(shown.At(at.first, at.second), 0xE03010u) << at.first << "," << at.second;
    for (auto at : {std::pair{9, 20}, {50, 20}, {10, 19}, {10, 60}})
        EXPECT_EQ(shown.At(at.first, at.second), kClear & 0xFFFFFF) << at.first << "," << at.second;
}

// A near red quad drawn before a far green one over it, under each depth
// setting. BeginFrame clears depth even when the frame before ended with a
// draw that wrote none.
inline void DepthTestAndWrite(Harness& harness)
{
    const struct {
        const char* name;
        bool test;
        bool write;
        bool nearQuadInTheFrameBefore;
        uint32_t shown;
    } cases[] = {
        {"test and write", true, true, false, 0xFF0000},
        {"no test", false, true, false, 0x00FF00},
        {"test without write", true, false, false, 0x00FF00},
        {"cleared after a frame ending without write", true, true, true, 0x00FF00},
    };
    Platform_3D& device = harness.Device();
    Owned<Platform_3D_VertexBuffer> quads =
        MakeQuads(device, {{40, 40, 120, 120, 0.2f, 0xFFFF0000}, {40, 40, 120, 120, 0.8f, 0xFF00FF00}});
    ASSERT_TRUE(quads);
    quads->Bind();
    for (const auto& c : cases) {
        device.SetDepthTest(true);
        device.SetDepthWrite(true);
        if (c.nearQuadInTheFrameBefore) {
            device.BeginFrame(kClear, 1.0f, 0);
            device.DrawTriangles(0, 6);
            device.SetDepthWrite(false);
            device.DrawTriangles(0, 6);
            device.EndFrame();
        }
        device.SetDepthTest(c.test);
        device.SetDepthWrite(c.write);
        device.BeginFrame(kClear, 1.0f, 0);
        if (!c.nearQuadInTheFrameBefore)
            device.DrawTriangles(0, 6);
        device.DrawTriangles(6, 6);
        device.EndFrame();
        EXPECT_EQ(harness.Capture().At(80, 80), c.shown) << c.name;
    }
}

// Draws that would read past a buffer, or index past the vertices, draw
// nothing; the same buffers within their bounds draw.
inline void DrawsNothingOutsideItsBuffers(Harness& harness)
{
    Platform_3D& device = harness.Device();
    Owned<Platform_3D_VertexBuffer> quad = MakeQuads(device, {{0, 0, kWidth, kHeight, 0.5f, 0xFFFFFFFF}});
    Owned<Platform_3D_IndexBuffer> indices(device.CreateIndexBuffer(6, false));
    ASSERT_TRUE(quad && indices && indices->Lock());
    EXPECT_EQ(indices->GetIndexSize(), 2);
    for (uint16_t i = 0; i < 6; ++i)
        indices->GetIndices()[i] = i;
    indices->Unlock();
    EXPECT_EQ(indices->GetIndices(), nullptr);
    quad->Bind();
    indices->Bind();

    const struct {
        const char* name;
        std::function<void()> draw;
        bool drawn;
    } draws[] = {
        {"all vertices", [&] { device.DrawTriangles(0, 6); }, true},
        {"past the last vertex", [&] { device.DrawTriangles(3, 6); }, false},
        {"before the first vertex", [&] { device.DrawTriangles(-3, 6); }, false},
        {"all indices", [&] { device.DrawIndexedTriangles(0, 6, 0, 6); }, true},
        {"past the last index", [&] { device.DrawIndexedTriangles(0, 6, 3, 6); }, false},
        {"base vertex past the vertices", [&] { device.DrawIndexedTriangles(3, 6, 0, 6); }, false},
        {"negative base vertex", [&] { device.DrawIndexedTriangles(-1, 6, 0, 6); }, false},
    };
    for (const auto& d : draws) {
        device.BeginFrame(kClear, 1.0f, 0);
        d.draw();
        device.EndFrame();
        EXPECT_EQ(harness.Capture().At(kWidth / 2, kHeight / 2), d.drawn ? 0xFFFFFFu : kClear & 0xFFFFFF)
            << d.name;
    }

    ASSERT_TRUE(indices->Lock());
    indices->GetIndices()[4] = 6;
    indices->Unlock();
    device.BeginFrame(kClear, 1.0f, 0);
    device.DrawIndexedTriangles(0, 6, 0, 6);
    device.EndFrame();
    EXPECT_EQ(harness.Capture().At(kWidth / 2, kHeight / 2), kClear & 0xFFFFFF)
        << "an index past the vertices";
}

struct Check {
    const char* name;
    std::function<void(Harness&)> run;
};

inline void PrintTo(const Check& check, std::ostream* out)
{
    *out << check.name;
}

inline std::string CheckName(const ::testing::TestParamInfo<Check>& info)
{
    return info.param.name;
}

// The table: a backend's test instantiates its parameterised test with it.
inline const Check kChecks[] = {
    {"DrawsALitTexturedCube", DrawsALitTexturedCube},
    {"SurvivesAFullScreenSwitchAndAResizeWithATextureFromAFile",
     [](Harness& harness) { ResourcesSurviveAFullScreenSwitchAndAResize(harness, true); }},
    {"SurvivesAFullScreenSwitchAndAResizeWithATextureRewrittenThroughLock",
     [](Harness& harness) { ResourcesSurviveAFullScreenSwitchAndAResize(harness, false); }},
    {"RefusesInvalidVertexFormatsAndSizes", RefusesInvalidVertexFormatsAndSizes},
    {"TransformedVerticesCoverTheirPixels", TransformedVerticesCoverTheirPixels},
    {"DepthTestAndWrite", DepthTestAndWrite},
    {"DrawsNothingOutsideItsBuffers", DrawsNothingOutsideItsBuffers},
};

} // namespace Device3DChecks
