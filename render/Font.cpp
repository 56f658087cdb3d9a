#include "render/Font.h"

#include "assets/XMLAttributes.h"
#include "assets/XMLValue.h"
#include "core/StringHelpers.h"
#include "render/Bitmap.h"

Font::~Font()
{
    for (Character& character : characters) {
        for (int i = 0; i < character.bitmaps.GetCount(); ++i) {
            delete character.bitmaps.Get(i);
        }
    }
    for (int i = 0; i < layerFilenames.GetCount(); ++i) {
        StrFree(layerFilenames.Get(i));
    }
}

const Font::Character& Font::GetCharacter(int code) const
{
    return characters[code >= 0 && code < 256 ? code : 0];
}

void Font::XMLAttribute(StringId attributeName, const XMLValue& value)
{
    static const StringId kName("name");
    static const StringId kSize("size");
    static const StringId kLineSpacing("lineSpacing");
    if (attributeName == kName) {
        name = StringId(value.AsString());
    } else if (attributeName == kSize) {
        size = value.AsInt();
    } else if (attributeName == kLineSpacing) {
        lineSpacing = value.AsInt();
    }
}

// Characters and layers are read whole from their attributes; no object
// receives what is inside them, nor inside any other element.
XMLObject* Font::XMLElementStart(StringId elementName, const XMLAttributes& attributes)
{
    static const StringId kCharacter("Character");
    static const StringId kLayer("Layer");
    static const StringId kFilename("filename");
    if (elementName == kCharacter) {
        ReadCharacter(attributes);
    } else if (elementName == kLayer) {
        layerFilenames.Add(StrDup(attributes.GetValue(kFilename).AsString()));
    }
    return nullptr;
}

void Font::ReadCharacter(const XMLAttributes& attributes)
{
    static const StringId kAscii("ascii");
    static const StringId kBlank("blank");
    // The integer fields, in the order they are read.
    static const struct {
        StringId name;
        int Character::*field;
    } kFields[] = {
        {StringId("spacing"), &Character::spacing},
        {StringId("x"), &Character::x},
        {StringId("y"), &Character::y},
        {StringId("width"), &Character::width},
        {StringId("height"), &Character::height},
        {StringId("xoffset"), &Character::xoffset},
        {StringId("yoffset"), &Character::yoffset},
    };
    const int ascii = attributes.GetValue(kAscii).AsInt();
    if (ascii < 0 || ascii > 255) {
        return;
    }
    Character& character = characters[ascii];
    character.ascii = ascii;
    for (const auto& field : kFields) {
        character.*field.field = attributes.GetValue(field.name).AsInt();
    }
    character.blank = attributes.GetValue(kBlank).AsBool();
}
