#pragma once

#include "core/Array.h"

class Asset;

// The decoders of one family of file formats (images, music) as (test,
// create) pairs in the order they were registered: the first pair whose
// test accepts an asset creates the decoder for it. A pair registered again
// is kept once, so a program that registers at every start keeps one list.
template <class Format>
class FormatRegistry {
public:
    using TestFunction = bool (*)(Asset& asset);
    using CreateFunction = Format* (*)(Asset& asset);

    void Register(TestFunction test, CreateFunction create)
    {
        for (int i = 0; i < entries.GetCount(); ++i) {
            if (entries.Get(i).test == test && entries.Get(i).create == create) {
                return;
            }
        }
        entries.Add(Entry{test, create});
    }

    // Null when no test accepts the asset (then accepted, when given, is
    // false) or when the accepting decoder cannot be made.
    Format* Create(Asset& asset, bool* accepted = nullptr) const
    {
        for (int i = 0; i < entries.GetCount(); ++i) {
            if (entries.Get(i).test(asset)) {
                if (accepted) {
                    *accepted = true;
                }
                return entries.Get(i).create(asset);
            }
        }
        if (accepted) {
            *accepted = false;
        }
        return nullptr;
    }

    int GetCount() const { return entries.GetCount(); }
    TestFunction GetTest(int index) const { return entries.Get(index).test; }

private:
    struct Entry {
        TestFunction test = nullptr;
        CreateFunction create = nullptr;
    };
    Array<Entry> entries{4};
};
