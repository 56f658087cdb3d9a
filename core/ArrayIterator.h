#pragma once

#include "core/Array.h"

// A position in an Array, used to find an element.
template <class T>
class ArrayIterator {
public:
    explicit ArrayIterator(const Array<T>& walked)
        : array(walked)
    { }

    // Finds the first element equal to the value and moves to it; when there
    // is none, answers false and stays where it was.
    bool Find(const T& value)
    {
        int count = array.GetCount();
        for (int i = 0; i < count; ++i) {
            if (array.Get(i) == value) {
                index = i;
                return true;
            }
        }
        return false;
    }

    int GetIndex() const { return index; }

private:
    int index = 0;
    const Array<T>& array;
};
