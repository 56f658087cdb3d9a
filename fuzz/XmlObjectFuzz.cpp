// Feeds arbitrary bytes, as an XML asset in memory, to LoadXML: once into a
// Font (attribute conversions, characters, layers) and once into an object
// that takes every element itself and converts every value, so that each
// dispatch path runs. Under the sanitisers any read outside the document or
// a misplaced end shows.

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "assets/XMLAttributes.h"
#include "assets/XMLObject.h"
#include "assets/XMLValue.h"
#include "render/Font.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class EveryElement final : public XMLObject {
public:
    XMLObject* XMLElementStart(StringId name, const XMLAttributes& attributes) override
    {
        for (int i = 0; i < attributes.GetCount(); ++i) {
            Convert(attributes.GetValue(i));
        }
        Convert(attributes.GetValue(name));
        // Some elements hide themselves, to reach the null-object paths.
        return (name.GetHash() & 3) == 0 ? nullptr : this;
    }
    void XMLElementEnd(StringId name) override { checksum += name.GetHash(); }
    void XMLAttribute(StringId, const XMLValue& value) override { Convert(value); }
    void XMLElementText(StringId, const char* text) override { checksum += std::strlen(text); }

    uint64_t checksum = 0;

private:
    void Convert(const XMLValue& value)
    {
        checksum += uint64_t(value.AsInt()) + value.AsBool() + std::strlen(value.AsString());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) {
        return 0;
    }
    StaticBuffer buffer;
    buffer.size = int32_t(size);
    buffer.data = data;
    {
        Asset asset(&buffer);
        Font font;
        font.LoadXML(asset);
    }
    {
        Asset asset(&buffer);
        EveryElement object;
        object.LoadXML(asset);
    }
    return 0;
}
