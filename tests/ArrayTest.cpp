/*
 * Checks Array<T> and ArrayIterator<T> through their public calls: growth when the block is full,
 * reads outside the array that give a default value, Remove and InsertBefore that keep the order
 * of the other elements and ignore or append at out-of-range indices, and search by ==. FillWith
 * and Contents turn an int array to and from a std::vector, so each case compares with one
 * EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/Array.h"
#include "core/ArrayIterator.h"

namespace {

// Appends the values in the given order, one Add each.
void FillWith(Array<int>& array, std::initializer_list<int> values)
{
    for (int value : values)
        array.Add(value);
}

// Copies only indices 0 to GetCount()-1, so the default that Get gives outside the array never
// shows up here.
std::vector<int> Contents(const Array<int>& array)
{
    std::vector<int> contents;
    for (int i = 0; i < array.GetCount(); ++i)
        contents.push_back(array.Get(i));
    return contents;
}

TEST(ArrayTest, SixtyFifthAddDoublesTheBlockAndKeepsOrder)
{
    Array<int> array;
    for (int i = 0; i < 64; ++i)
        array.Add(i * 3);
    EXPECT_EQ(array.GetCapacity(), 64);

    // Add returns a reference to the slot in the new, larger block, so its address must equal that
    // of element 64 after the move.
    int& stored = array.Add(64 * 3);
    EXPECT_EQ(array.GetCapacity(), 128);
    EXPECT_EQ(&stored, &array.Get(64));
    ASSERT_EQ(array.GetCount(), 65);
    for (int i = 0; i <= 64; ++i)
        EXPECT_EQ(array.Get(i), i * 3) << "index " << i;
}

TEST(ArrayTest, CapacityBelowOneStillGrows)
{
    // A requested capacity of 0 must not stop Add from finding room.
    Array<int> array(0);
    FillWith(array, {1, 2, 3});
    EXPECT_EQ(Contents(array), (std::vector<int>{1, 2, 3}));
}

// Adding one of the array's own elements while the block moves.
TEST(ArrayTest, AddingAnOwnElementSurvivesGrowth)
{
    // Capacity 2 makes the third Add grow the block; the long first text keeps its characters
    // outside the string object, so the copy must be taken from the argument before the old block
    // goes away.
    Array<std::string> array(2);
    array.Add("a long enough text to live outside the string object");
    array.Add("second");
    array.Add(array.Get(0));
    EXPECT_EQ(array.Get(2), array.Get(0));
}

TEST(ArrayTest, ReadsOutsideTheArrayYieldTheDefault)
{
    Array<int> numbers;
    FillWith(numbers, {7, 8});
    Array<int*> pointers;
    pointers.Add(&numbers.Get(0));
    Array<int> empty;

    // INT_MIN and INT_MAX cover the ends of int as well as the plain -1 and one-past-the-end.
    for (int index : {-1, 2, INT_MIN, INT_MAX})
        EXPECT_EQ(numbers.Get(index), 0) << "index " << index;
    EXPECT_EQ(pointers.Get(-1), nullptr);
    EXPECT_EQ(pointers.Get(1), nullptr);
    EXPECT_EQ(empty.Get(0), 0);

    // A write through the default does not show in the next read.
    numbers.Get(5) = 99;
    EXPECT_EQ(numbers.Get(5), 0);
}

TEST(ArrayTest, RemoveKeepsTheOrderOfTheOthers)
{
    struct Case {
        int index;
        std::vector<int> expected;
    } cases[] = {
        {3, {10, 11, 12}}, // the last: only shortened
        {0, {11, 12, 13}}, // the first: the rest move down
        {1, {10, 12, 13}},
        {-1, {10, 11, 12, 13}}, // outside: nothing happens
        {4, {10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        Array<int> array;
        FillWith(array, {10, 11, 12, 13});
        array.Remove(c.index);
        EXPECT_EQ(Contents(array), c.expected) << "index " << c.index;
        // Index GetCount() is one past the end after the removal, so it must read as the default.
        EXPECT_EQ(array.Get(array.GetCount()), 0);
    }
}

TEST(ArrayTest, RemoveFirstTakesOnlyTheFirstEqualElement)
{
    Array<int> array;
    FillWith(array, {10, 11, 10, 12});
    array.RemoveFirst(10);
    EXPECT_EQ(Contents(array), (std::vector<int>{11, 10, 12}));
    array.RemoveFirst(13);
    EXPECT_EQ(Contents(array), (std::vector<int>{11, 10, 12}));
}

// A removed handle must not stay alive in the freed place.
TEST(ArrayTest, RemoveReleasesTheFreedPlace)
{
    // The local handle plus two stored copies make a use count of 3; each Remove must drop one, so
    // the count falls to 2 and then 1, which holds only if the slot left empty at the end is
    // released too.
    auto shared = std::make_shared<int>(5);
    Array<std::shared_ptr<int>> array;
    array.Add(shared);
    array.Add(shared);
    array.Remove(0);
    EXPECT_EQ(shared.use_count(), 2);
    array.Remove(0);
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(ArrayTest, InsertBeforePutsTheItemAtTheIndex)
{
    struct Case {
        int index;
        std::vector<int> expected;
    } cases[] = {
        {0, {9, 1, 2, 3}},
        {1, {1, 9, 2, 3}},
        {2, {1, 2, 9, 3}},
        {3, {1, 2, 3, 9}},  // at the end: appended
        {-1, {1, 2, 3, 9}}, // outside: appended
        {7, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        Array<int> array;
        FillWith(array, {1, 2, 3});
        // Index 3 equals the count, so it appends; -1 and 7 lie outside and are appended as well.
        array.InsertBefore(c.index, 9);
        EXPECT_EQ(Contents(array), c.expected) << "index " << c.index;
    }
}

TEST(ArrayTest, InsertBeforeIntoAFullBlockAndOfAnOwnElement)
{
    Array<int> full(2);
    FillWith(full, {1, 2});
    full.InsertBefore(0, 0);
    EXPECT_EQ(Contents(full), (std::vector<int>{0, 1, 2}));

    Array<std::string> texts(3);
    texts.Add("a");
    texts.Add("b");
    texts.Add("c");
    // The block is full and Get(2) refers into it, so the value must survive both the growth and
    // the shift that moves "c" to index 3.
    texts.InsertBefore(0, texts.Get(2));
    EXPECT_EQ(texts.Get(0), "c");
    EXPECT_EQ(texts.Get(3), "c");
    EXPECT_EQ(texts.Get(1), "a");
}

TEST(ArrayIteratorTest, FindStopsAtTheFirstEqualElement)
{
    Array<int> array;
    FillWith(array, {4, 5, 6, 5});
    ArrayIterator<int> iterator(array);
    EXPECT_EQ(iterator.GetIndex(), 0);

    EXPECT_TRUE(iterator.Find(5));
    EXPECT_EQ(iterator.GetIndex(), 1);
    // A failed Find leaves the index where the last success put it.
    EXPECT_FALSE(iterator.Find(7));
    EXPECT_EQ(iterator.GetIndex(), 1);
    EXPECT_TRUE(iterator.Find(6));
    EXPECT_EQ(iterator.GetIndex(), 2);
}

TEST(ArrayIteratorTest, PointersCompareByAddress)
{
    int a = 1, b = 1;
    Array<int*> array;
    array.Add(&a);
    array.Add(&b);
    ArrayIterator<int*> iterator(array);
    // a and b hold the same value, so finding index 1 shows that the pointers, not the ints they
    // point to, are compared.
    EXPECT_TRUE(iterator.Find(&b));
    EXPECT_EQ(iterator.GetIndex(), 1);
    EXPECT_FALSE(iterator.Find(nullptr));
}

} // namespace
