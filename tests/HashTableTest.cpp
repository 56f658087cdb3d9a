#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "core/HashTable.h"
#include "core/HashTableIterator.h"
#include "core/HashTableKey_Pointer.h"
#include "core/HashTableKey_StringId.h"

namespace {

using NameTable = HashTable<HashTableKey_StringId, int>;
using NameIterator = HashTableIterator<HashTableKey_StringId, int>;
using PointerTable = HashTable<HashTableKey_Pointer, int>;
using PointerIterator = HashTableIterator<HashTableKey_Pointer, int>;

HashTableKey_StringId Name(const std::string& text)
{
    return HashTableKey_StringId(StringId(text.c_str()));
}

// The value stored under the key, or -1 when it is not found.
template <class K, class Key>
int Lookup(HashTable<K, int>& table, const Key& key)
{
    HashTableIterator<K, int> iterator(table);
    return iterator.Find(key) ? iterator.GetCurrent() : -1;
}

// Addresses 1024 apart in the low 32 bits never straddle the sign bit, so
// their hashes differ by exactly the address difference / 4.
alignas(1024) char addresses[1024];

TEST(HashTableTest, SlotCountIsRoundedUpToAPowerOfTwo)
{
    struct Case {
        int requested;
        int capacity;
    } cases[] = {{64, 64}, {100, 128}, {65, 128}, {3, 4}, {2, 2}, {1, 1}, {0, 1}, {-5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NameTable(c.requested).GetCapacity(), c.capacity) << "requested " << c.requested;
    EXPECT_EQ(NameTable().GetCapacity(), 64);
}

TEST(HashTableTest, GrowsAtTheFortyFourthInsertNotTheFortyThird)
{
    NameTable table;
    for (int i = 0; i < 43; ++i)
        table.Insert(Name("key" + std::to_string(i)), i);
    EXPECT_EQ(table.GetCapacity(), 64);

    table.Insert(Name("key43"), 43);
    EXPECT_EQ(table.GetCapacity(), 128);
    EXPECT_EQ(table.GetCount(), 44);
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(Lookup(table, Name("KEY" + std::to_string(i))), i);
}

TEST(HashTableTest, OneSlotTableGrowsAsNeeded)
{
    NameTable table(1);
    for (int i = 0; i < 300; ++i)
        table.Insert(Name("entry" + std::to_string(i)), i);
    EXPECT_EQ(table.GetCapacity(), 512);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(Lookup(table, Name("entry" + std::to_string(i))), i);
    EXPECT_EQ(Lookup(table, Name("entry300")), -1);
}

// A and B share a home; C, placed between them, has the next one. Removing
// either of the earlier keys must leave the keys behind them findable.
TEST(HashTableTest, KeysBehindARemovedOneAreStillFound)
{
    HashTableKey_Pointer a(addresses), c(addresses + 4), b(addresses + 256);
    ASSERT_EQ(a.GetHash() & 63, b.GetHash() & 63);
    ASSERT_EQ((a.GetHash() + 1) & 63, c.GetHash() & 63);

    for (const HashTableKey_Pointer& removed : {a, c}) {
        PointerTable table;
        table.Insert(a, 1);
        table.Insert(c, 3);
        table.Insert(b, 2);
        table.Remove(removed);
        EXPECT_EQ(table.GetCount(), 2);
        EXPECT_EQ(Lookup(table, removed), -1);
        EXPECT_EQ(Lookup(table, b), 2);
    }

    PointerTable table;
    table.Insert(a, 1);
    table.Insert(c, 3);
    table.Insert(b, 2);
    table.Remove(a);
    table.Remove(c);
    table.Insert(a, 4); // takes a freed slot again
    EXPECT_EQ(Lookup(table, a), 4);
    EXPECT_EQ(Lookup(table, b), 2);
    EXPECT_EQ(Lookup(table, c), -1);
}

TEST(HashTableTest, PointersDifferingInTheLowTwoBitsAreDifferentKeys)
{
    HashTableKey_Pointer first(addresses + 8), second(addresses + 11);
    ASSERT_EQ(first.GetHash(), second.GetHash());
    EXPECT_FALSE(first.Compare(second));
    EXPECT_FALSE(first.Compare(static_cast<const HashTableKey&>(second)));
    EXPECT_TRUE(first.Compare(static_cast<const HashTableKey&>(HashTableKey_Pointer(addresses + 8))));

    PointerTable table;
    table.Insert(first, 1);
    table.Insert(second, 2);
    EXPECT_EQ(Lookup(table, first), 1);
    EXPECT_EQ(Lookup(table, second), 2);
    table.Remove(second);
    EXPECT_EQ(Lookup(table, first), 1);
    EXPECT_EQ(Lookup(table, second), -1);
}

TEST(HashTableTest, PointerKeyNeverEqualsAnIdentifierKey)
{
    // An identifier whose hash a pointer key can reproduce: the top two bits
    // must agree, as the pointer hash is sign-extended from 30 bits.
    HashTableKey_StringId name;
    for (int i = 0;; ++i) {
        name = Name("name" + std::to_string(i));
        uint32_t top = name.GetHash() >> 30;
        if (top == 0 || top == 3)
            break;
    }
    HashTableKey_Pointer pointer(reinterpret_cast<const void*>(static_cast<uintptr_t>(name.GetHash()) << 2));
    ASSERT_EQ(pointer.GetHash(), name.GetHash());

    EXPECT_FALSE(pointer.Compare(name));
    EXPECT_FALSE(name.Compare(pointer));
    EXPECT_EQ(name.GetType(), StringId("HashTableKey_StringId"));
    EXPECT_EQ(pointer.GetType(), StringId("HashTableKey_Pointer"));

    NameTable table;
    table.Insert(name, 7);
    EXPECT_EQ(Lookup(table, pointer), -1);
    EXPECT_EQ(Lookup(table, static_cast<const HashTableKey&>(name)), 7);
    table.Remove(pointer);
    EXPECT_EQ(table.GetCount(), 1);
}

TEST(HashTableTest, InsertKeepsDuplicatesAndRemoveTakesTheFirst)
{
    NameTable table;
    table.Insert(Name("twin"), 1);
    table.Insert(Name("TWIN"), 2);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(Lookup(table, Name("twin")), 1);
    table.Remove(Name("Twin"));
    EXPECT_EQ(Lookup(table, Name("twin")), 2);
    table.Remove(Name("twin"));
    table.Remove(Name("twin")); // none left: nothing happens
    EXPECT_EQ(table.GetCount(), 0);
}

TEST(HashTableIteratorTest, WalkVisitsEveryEntryOnceInSlotOrder)
{
    NameTable table;
    std::set<int> expected;
    for (int i = 0; i < 100; ++i) {
        table.Insert(Name("walk" + std::to_string(i)), i);
        expected.insert(i);
    }

    std::set<int> seen;
    int previousIndex = -1;
    NameIterator iterator(table);
    for (; iterator.IsValid(); iterator.MoveNext()) {
        EXPECT_GT(iterator.GetIndex(), previousIndex);
        previousIndex = iterator.GetIndex();
        EXPECT_TRUE(seen.insert(iterator.GetCurrent()).second);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(iterator.GetIndex(), table.GetCapacity());
    EXPECT_EQ(iterator.GetCurrent(), 0);
    iterator.MoveNext(); // past the end: stays
    EXPECT_EQ(iterator.GetIndex(), table.GetCapacity());
}

TEST(HashTableIteratorTest, EmptyTablesGiveIndexMinusOne)
{
    NameTable neverFilled;
    NameIterator fresh(neverFilled);
    EXPECT_EQ(fresh.GetIndex(), -1);
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(fresh.GetCurrent(), 0);

    NameTable emptied;
    emptied.Insert(Name("gone"), 1);
    NameIterator iterator(emptied);
    EXPECT_TRUE(iterator.IsValid());
    emptied.Remove(Name("gone"));
    EXPECT_FALSE(iterator.IsValid());
    iterator.MoveNext();
    EXPECT_EQ(iterator.GetIndex(), -1);

    NameIterator finder(emptied);
    EXPECT_FALSE(finder.Find(Name("gone")));
    EXPECT_EQ(finder.GetIndex(), -1);
}

TEST(HashTableIteratorTest, FailedFindAndRemovedPositionDoNotMove)
{
    NameTable table;
    table.Insert(Name("one"), 1);
    table.Insert(Name("two"), 2);
    table.Insert(Name("three"), 3);
    NameIterator iterator(table);
    ASSERT_TRUE(iterator.Find(Name("two")));
    int position = iterator.GetIndex();

    EXPECT_FALSE(iterator.Find(Name("four")));
    EXPECT_EQ(iterator.GetIndex(), position);
    EXPECT_EQ(iterator.GetCurrent(), 2);

    iterator.GetCurrent() = 20;
    EXPECT_EQ(Lookup(table, Name("two")), 20);

    table.Remove(Name("two"));
    iterator.MoveNext();
    EXPECT_EQ(iterator.GetIndex(), position);
    iterator.GetCurrent() = 5; // the default: reset at the next read
    EXPECT_EQ(iterator.GetCurrent(), 0);
}

} // namespace
