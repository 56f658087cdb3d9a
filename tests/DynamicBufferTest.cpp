#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/DynamicBuffer.h"

namespace {

// A buffer holding the bytes, with the cursor at the start.
void Fill(DynamicBuffer& buffer, const char* bytes, int count)
{
    buffer.EnsureCapacity(count);
    std::memcpy(buffer.GetData(), bytes, static_cast<size_t>(count));
    buffer.SetSize(count);
}

TEST(DynamicBufferTest, ReadStopsAtTheSize)
{
    DynamicBuffer buffer;
    Fill(buffer, "abcd", 4);
    char read[10] = {};
    EXPECT_EQ(buffer.Read(read, 10), 4);
    EXPECT_EQ(std::memcmp(read, "abcd", 4), 0);
    EXPECT_EQ(buffer.GetPosition(), 4);
    EXPECT_EQ(buffer.Read(read, 10), 0);
    EXPECT_EQ(buffer.Read(read, -3), 0);
    EXPECT_EQ(buffer.GetPosition(), 4);

    DynamicBuffer empty;
    EXPECT_EQ(empty.Read(read, 10), 0);
    EXPECT_EQ(empty.GetData(), nullptr);
}

TEST(DynamicBufferTest, WriteDoublesTheBlockWhenFull)
{
    DynamicBuffer buffer;
    char block[1024] = {};
    EXPECT_EQ(buffer.Write(block, 1024), 1024);
    EXPECT_EQ(buffer.GetCapacity(), 1024);

    EXPECT_EQ(buffer.Write("x", 1), 1);
    EXPECT_EQ(buffer.GetCapacity(), 2048);
    EXPECT_EQ(buffer.GetSize(), 1025);
    EXPECT_EQ(buffer.GetPosition(), 1025);
    EXPECT_EQ(buffer.GetData()[1024], 'x');

    char large[5000] = {};
    buffer.Write(large, 5000); // 6025 needed: doubled twice
    EXPECT_EQ(buffer.GetCapacity(), 8192);
    EXPECT_EQ(buffer.Write(large, -1), 0);
    EXPECT_EQ(buffer.GetSize(), 6025);
}

// The source moves with the block when the write grows it.
TEST(DynamicBufferTest, WritingItsOwnBytesSurvivesGrowth)
{
    DynamicBuffer buffer;
    char block[1024];
    for (int i = 0; i < 1024; ++i)
        block[i] = static_cast<char>(i);
    buffer.Write(block, 1024);
    EXPECT_EQ(buffer.Write(buffer.GetData(), 1024), 1024);
    EXPECT_EQ(buffer.GetCapacity(), 2048);
    EXPECT_EQ(std::memcmp(buffer.GetData() + 1024, block, 1024), 0);

    EXPECT_EQ(buffer.Write(buffer.GetData() + 1, 100), 100); // grows again
    EXPECT_EQ(std::memcmp(buffer.GetData() + 2048, block + 1, 100), 0);
}

TEST(DynamicBufferTest, SixteenBitItemsReadOnlyWhole)
{
    const uint16_t items[] = {0x1234, 0xBEEF, 0x0042};
    DynamicBuffer buffer;
    EXPECT_EQ(buffer.Write(items, 3), 3);
    EXPECT_EQ(buffer.GetSize(), 6);

    struct Case {
        int size;     // bytes valid
        int asked;    // items asked for
        int read;     // items read
        int position; // cursor after
    } cases[] = {{6, 3, 3, 6}, {6, 2, 2, 4}, {5, 3, 2, 4}, {1, 3, 0, 0}, {6, 0, 0, 0}};
    for (const Case& c : cases) {
        DynamicBuffer source;
        source.Write(items, 3);
        source.SetSize(0);
        source.SetSize(c.size);
        uint16_t read[3] = {};
        EXPECT_EQ(source.Read(read, c.asked), c.read) << "size " << c.size << " asked " << c.asked;
        EXPECT_EQ(source.GetPosition(), c.position);
        for (int i = 0; i < c.read; ++i)
            EXPECT_EQ(read[i], items[i]);
    }

    const int16_t samples[] = {-2, 3};
    DynamicBuffer signedBuffer;
    EXPECT_EQ(signedBuffer.Write(samples, 2), 2);
    EXPECT_EQ(signedBuffer.GetSize(), 4);
}

TEST(DynamicBufferTest, ThirtyTwoBitValueNeedsFourBytesLeft)
{
    DynamicBuffer buffer;
    EXPECT_EQ(buffer.Write(uint32_t{0xCAFEF00D}), 1);
    EXPECT_EQ(buffer.GetSize(), 4);

    for (int size : {4, 3}) {
        DynamicBuffer source = buffer;
        source.SetSize(0);
        source.SetSize(size);
        uint32_t value = 7;
        EXPECT_EQ(source.Read(&value), size == 4 ? 1 : 0);
        EXPECT_EQ(value, size == 4 ? 0xCAFEF00Du : 7u);
        EXPECT_EQ(source.GetPosition(), size == 4 ? 4 : 0);
    }
}

TEST(DynamicBufferTest, SetSizePullsTheCursorBack)
{
    DynamicBuffer buffer;
    buffer.Write("abcdef", 6);
    buffer.SetSize(10);
    EXPECT_EQ(buffer.GetPosition(), 6);
    buffer.SetSize(2);
    EXPECT_EQ(buffer.GetSize(), 2);
    EXPECT_EQ(buffer.GetPosition(), 2);
    buffer.SetSize(-4);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(buffer.GetPosition(), 0);
}

// A size beyond the block must not let reads run past it.
TEST(DynamicBufferTest, SetSizeBeyondTheBlockGrowsItWithZeros)
{
    DynamicBuffer buffer;
    buffer.SetSize(3000);
    EXPECT_EQ(buffer.GetCapacity(), 4096);
    static char read[3000];
    std::memset(read, 1, sizeof(read));
    EXPECT_EQ(buffer.Read(read, 3000), 3000);
    for (char c : read)
        ASSERT_EQ(c, 0);
}

TEST(DynamicBufferTest, AssignmentCopiesCountersAndBytes)
{
    DynamicBuffer original;
    original.Write("hello world", 11);
    original.SetSize(5);

    DynamicBuffer copy;
    copy.Write("something else entirely", 23);
    copy = original;
    EXPECT_EQ(copy.GetSize(), 5);
    EXPECT_EQ(copy.GetPosition(), 5);
    EXPECT_EQ(copy.GetCapacity(), 1024);
    ASSERT_NE(copy.GetData(), original.GetData());
    EXPECT_EQ(std::memcmp(copy.GetData(), "hello", 5), 0);

    copy.Write("!", 1);
    EXPECT_EQ(original.GetSize(), 5);

    DynamicBuffer constructed(copy);
    EXPECT_EQ(constructed.GetSize(), 6);
    EXPECT_EQ(std::memcmp(constructed.GetData(), "hello!", 6), 0);

    DynamicBuffer& self = constructed;
    constructed = self;
    EXPECT_EQ(std::memcmp(constructed.GetData(), "hello!", 6), 0);

    constructed = DynamicBuffer();
    EXPECT_EQ(constructed.GetData(), nullptr);
    EXPECT_EQ(constructed.GetSize(), 0);
}

} // namespace
