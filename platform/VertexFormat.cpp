#include "platform/VertexFormat.h"

namespace {

// The components before the texture coordinates, in vertex order.
struct Component {
    uint32_t flag;
    int bytes;
};

const Component kComponents[] = {
    {VertexFormat::Position, 12},
    {VertexFormat::TransformedPosition, 16},
    {VertexFormat::Normal, 12},
    {VertexFormat::Diffuse, 4},
    {VertexFormat::Specular, 4},
};

constexpr int kTextureSetBytes = 8;

// The texture-set flags present, one bit per set count.
uint32_t TextureFlags(uint32_t format)
{
    uint32_t flags = 0;
    for (uint32_t flag = VertexFormat::Texture1; flag <= VertexFormat::Texture8; flag <<= 1)
        flags |= format & flag;
    return flags;
}

// The bytes of the components before the texture coordinates.
int FixedBytes(uint32_t format)
{
    int bytes = 0;
    for (const Component& component : kComponents) {
        if (format & component.flag)
            bytes += component.bytes;
    }
    return bytes;
}

} // namespace

bool VertexFormat::IsValid(uint32_t format)
{
    bool position = (format & Position) != 0;
    bool transformed = (format & TransformedPosition) != 0;
    if (position == transformed)
        return false;
    if (transformed && (format & Normal))
        return false;
    uint32_t textures = TextureFlags(format);
    return (textures & (textures - 1)) == 0;
}

int VertexFormat::GetSize(uint32_t format)
{
    return FixedBytes(format) + GetTextureSetCount(format) * kTextureSetBytes;
}

int VertexFormat::GetOffset(uint32_t format, uint32_t component)
{
    int offset = 0;
    for (const Component& candidate : kComponents) {
        if (candidate.flag == component)
            return (format & component) ? offset : -1;
        if (format & candidate.flag)
            offset += candidate.bytes;
    }
    return -1;
}

// With more than one texture-set flag (an invalid format) the largest counts.
int VertexFormat::GetTextureSetCount(uint32_t format)
{
    int count = 0;
    int sets = 1;
    for (uint32_t flag = Texture1; flag <= Texture8; flag <<= 1, ++sets) {
        if (format & flag)
            count = sets;
    }
    return count;
}

int VertexFormat::GetTextureOffset(uint32_t format, int set)
{
    if (set < 0 || set >= GetTextureSetCount(format))
        return -1;
    return FixedBytes(format) + set * kTextureSetBytes;
}
