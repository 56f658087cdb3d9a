#pragma once

// How deep TinyXML's parser would nest elements on a text, found without
// recursion. TinyXML parses and deletes element trees by recursion, so the
// depth is what bounds its stack; a hostile file must be refused before it
// is parsed.
//
// The probe walks the text exactly as the parser does: it keeps the
// recursive part (elements and their contents) on a stack of its own and
// lets TinyXML's own node parsers step over everything else (attributes,
// text, comments, CDATA, declarations and the "unknown" nodes that end at
// the first '>'), so both agree on where every element starts and ends,
// whatever quotes, entities, UTF-8 lead bytes or stray '<' the text holds.
class XmlNestingProbe {
public:
    // Bytes of zeros the parser's text must carry beyond its terminator: a
    // UTF-8 lead byte at the very end makes TinyXML step over the terminator
    // by up to three bytes, and look two beyond that.
    static constexpr int kPadding = 8;

    // The deepest element nesting the parser reaches on the text (which
    // must be followed by kPadding zero bytes), stopping early once it
    // passes the limit; a result above the limit means "too deep".
    static int Deepest(const char* text, int limit);
};
