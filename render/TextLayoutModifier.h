#pragma once

struct TextLayoutItem;

// A hook between laying a text out and drawing it: may move or hide items
// (a typewriter effect, say). The items are those of the text, in order.
class TextLayoutModifier {
public:
    virtual ~TextLayoutModifier() = default;
    virtual void ModifyLayout(TextLayoutItem* items, int count) = 0;
};
