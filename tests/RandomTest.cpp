#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"

namespace {

TEST(RandomTest, ASeedGivesItsOwnSequenceEveryTime)
{
    Random a(12345);
    Random b(12345);
    Random c(12346);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t value = a.Next();
        EXPECT_EQ(value, b.Next());
        differences += value != c.Next() ? 1 : 0;
    }
    EXPECT_GT(differences, 95);
    a.Seed(12345);
    b.Seed(12345);
    EXPECT_EQ(a.Next(), b.Next()) << "seeding again starts over";
}

// Each value of a small range comes up about equally often: within 5% of
// its share over 60000 draws, where chance alone stays within about 1.5%.
TEST(RandomTest, DrawsBelowACountAreUniform)
{
    Random random(2024);
    const int counts[] = {1, 2, 3, 7, 13};
    for (int count : counts) {
        SCOPED_TRACE(count);
        std::vector<int> seen(size_t(count), 0);
        const int draws = 60000;
        for (int i = 0; i < draws; ++i) {
            const int value = random.Below(count);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, count);
            ++seen[size_t(value)];
        }
        for (int times : seen)
            EXPECT_NEAR(times, draws / count, draws / count * 0.05);
    }
    EXPECT_EQ(random.Below(0), 0);
    EXPECT_EQ(random.Below(-4), 0);
}

} // namespace
