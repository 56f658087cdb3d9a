#pragma once

#include "assets/XMLObject.h"
#include "core/Array.h"
#include "core/StringId.h"

class Bitmap;

// A font description read from XML: the font's name, size and line
// spacing, a box and offsets per character, and the image file of each
// layer. Only the description is read here; nothing loads the layer images
// into the characters' bitmaps yet.
//
//   <Font name="Sans" size="24" lineSpacing="30">
//     <Character ascii="65" spacing="14" x="0" y="0" width="13" height="17"
//                xoffset="0" yoffset="3" blank="false"/>
//     <Layer filename="Fonts/Sans.png"/>
//   </Font>
//
// The root element's name is not checked. Attributes convert as XMLValue
// does; a missing one reads as 0, false or "". A Character whose ascii is
// outside 0..255 is ignored; a later one with the same ascii overwrites the
// earlier one's fields.
class Font final : public XMLObject {
public:
    struct Character {
        int ascii = 0;
        int spacing = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xoffset = 0;
        int yoffset = 0;
        bool blank = false;
        // One per layer, owned.
        Array<Bitmap*> bitmaps{1};
    };

    Font() = default;
    // Deletes every character's bitmaps and the layer file names.
    ~Font();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    StringId GetName() const { return name; }
    int GetSize() const { return size; }
    int GetLineSpacing() const { return lineSpacing; }
    // The record of a character code; code 0's for a code outside 0..255.
    const Character& GetCharacter(int code) const;
    int GetLayerCount() const { return layerFilenames.GetCount(); }
    // Null for a layer that does not exist.
    const char* GetLayerFilename(int layer) const { return layerFilenames.Get(layer); }

    XMLObject* XMLElementStart(StringId elementName, const XMLAttributes& attributes) override;
    void XMLAttribute(StringId attributeName, const XMLValue& value) override;

private:
    void ReadCharacter(const XMLAttributes& attributes);

    StringId name;
    int size = 0;
    int lineSpacing = 0;
    Character characters[256];
    Array<char*> layerFilenames{4};
};
