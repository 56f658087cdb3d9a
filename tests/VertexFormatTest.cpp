#include <gtest/gtest.h>

#include "platform/VertexFormat.h"

namespace {

constexpr uint32_t P = VertexFormat::Position;
constexpr uint32_t T = VertexFormat::TransformedPosition;
constexpr uint32_t N = VertexFormat::Normal;
constexpr uint32_t D = VertexFormat::Diffuse;
constexpr uint32_t S = VertexFormat::Specular;

constexpr uint32_t Sets(int n)
{
    return VertexFormat::Texture1 << (n - 1);
}

// Each format's validity, vertex size, number of texture sets, and where
// each component starts (-1: absent): position, transformed position,
// normal, diffuse, specular, texture set 0.
struct FormatCase {
    uint32_t format;
    bool valid;
    int size;
    int sets;
    int offsets[6];
};

const FormatCase kFormatCases[] = {
    {P, true, 12, 0, {0, -1, -1, -1, -1, -1}},
    {T | D, true, 20, 0, {-1, 0, -1, 16, -1, -1}},
    {P | N | D | Sets(1), true, 36, 1, {0, -1, 12, 24, -1, 28}},
    {P | N | D | S | Sets(2), true, 48, 2, {0, -1, 12, 24, 28, 32}},
    {P | Sets(8), true, 76, 8, {0, -1, -1, -1, -1, 12}},
    {T | S | Sets(1), true, 28, 1, {-1, 0, -1, -1, 16, 20}},
    // No position, both positions, a normal with a transformed position,
    // two texture-set flags (the larger counts for the size).
    {N | D, false, 16, 0, {-1, -1, 0, 12, -1, -1}},
    {P | T, false, 28, 0, {0, 12, -1, -1, -1, -1}},
    {T | N, false, 28, 0, {-1, 0, 16, -1, -1, -1}},
    {P | Sets(1) | Sets(3), false, 36, 3, {0, -1, -1, -1, -1, 12}},
};

TEST(VertexFormat, ValiditySizesAndOffsets)
{
    const uint32_t components[] = {P, T, N, D, S};
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(::testing::Message() << "format 0x" << std::hex << c.format);
        EXPECT_EQ(VertexFormat::IsValid(c.format), c.valid);
        EXPECT_EQ(VertexFormat::GetSize(c.format), c.size);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(VertexFormat::GetOffset(c.format, components[i]), c.offsets[i]) << "component " << i;
        EXPECT_EQ(VertexFormat::GetTextureSetCount(c.format), c.sets);
        EXPECT_EQ(VertexFormat::GetTextureOffset(c.format, 0), c.offsets[5]);
        if (c.sets > 0) {
            EXPECT_EQ(VertexFormat::GetTextureOffset(c.format, c.sets - 1), c.size - 8);
        }
        EXPECT_EQ(VertexFormat::GetTextureOffset(c.format, c.sets), -1);
        EXPECT_EQ(VertexFormat::GetTextureOffset(c.format, -1), -1);
    }
}

} // namespace
