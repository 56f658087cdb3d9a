#include <gtest/gtest.h>

#include <string>

#include "core/Singleton.h"
#include "platform/Platform.h"
#include "support/RecordingOS.h"

namespace {

class Manager : public Singleton<Manager> { };

const char* const kMultiple = "Attempt to create multiple instances of a singleton system.";
const char* const kAccess = "Attempt to access a singleton instance before it's been created.";
const char* const kDestroy = "Attempt to destroy singleton instance when it has not been created.";

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::SetPlatform_OS(os = new RecordingOS); }
    void TearDown() override { Platform::Shutdown(); }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const RecordingOS::Report& report : os->fatalErrors)
            messages.push_back(report.message);
        return messages;
    }

    RecordingOS* os = nullptr;
};

TEST_F(SingletonTest, InstanceLivesExactlyAsLongAsTheObject)
{
    {
        Manager manager;
        EXPECT_EQ(Manager::GetInstance(), &manager);
        EXPECT_TRUE(os->fatalErrors.empty());
    }
    EXPECT_EQ(Manager::GetInstance(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{kAccess});
    EXPECT_NE(os->fatalErrors[0].file.find("Singleton.h"), std::string::npos);
    EXPECT_GT(os->fatalErrors[0].line, 0);
}

TEST_F(SingletonTest, SecondInstanceIsReportedAndTakesOver)
{
    auto* first = new Manager;
    auto* second = new Manager;
    EXPECT_EQ(Messages(), std::vector<std::string>{kMultiple});
    EXPECT_EQ(Manager::GetInstance(), second);

    delete second; // clears the registration although the first still lives
    EXPECT_EQ(Messages(), std::vector<std::string>{kMultiple});
    delete first;
    EXPECT_EQ(Messages(), (std::vector<std::string>{kMultiple, kDestroy}));
    EXPECT_EQ(Manager::GetInstance(), nullptr);
    EXPECT_EQ(Messages().back(), kAccess);
}

TEST(SingletonWithoutOsTest, MisuseIsSilentAndStillChecked)
{
    EXPECT_EQ(Manager::GetInstance(), nullptr);
    auto* first = new Manager;
    auto* second = new Manager;
    EXPECT_EQ(Manager::GetInstance(), second);
    delete second;
    delete first;
    EXPECT_EQ(Manager::GetInstance(), nullptr);
}

} // namespace
