#pragma once

#include <cstdint>

// irrXML, as Debian ships it (Irrlicht 1.8), trusts its document. Several
// of its scans look for a '>' or a blank without stopping at the text's
// end: "<a", "</a", "<?a" or an unbalanced "<!x<" at the end of a document
// make it read past its buffer. A comment shorter than "<!---->" makes it
// copy a string of length -1 (4 GB), and UTF-32 text whose length is not a
// whole number of units is converted past its end.
//
// SafeLength answers how much of a document irrXML reads safely: the whole
// document, or the part before the first tag that would take irrXML out of
// its buffer. Reading stops there, as irrXML's own reading stops where a
// document is malformed. It follows irrXML's text handling: a byte-order
// mark chooses UTF-32 or UTF-16 (each unit cut to its low byte, big-endian
// units swapped up to the first zero unit) or UTF-8; the text is followed
// by zeros; reading ends at a zero character.
class IrrXMLGuard {
public:
    static int SafeLength(const uint8_t* bytes, int size);

private:
    // How many of the characters (ending in zeros) are safe to parse.
    static int64_t SafeCharacters(const uint8_t* c, int64_t length);
};
