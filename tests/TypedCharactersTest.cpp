#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformEventListener.h"
#include "platform/TypedCharacters.h"

namespace {

std::string Buffer(const TypedCharacters& typed)
{
    std::string text;
    for (int i = 0; i < typed.GetCount(); ++i)
        text += static_cast<char>(typed.Get(i));
    return text;
}

// The bookkeeping both backends' keyboards share, fed as the OS window feeds it.
TEST(TypedCharacters, EventsTypeAndReleaseByTheKeyThatTyped)
{
    TypedCharacters typed;
    PlatformEvent_Char a = {'a', 65};
    PlatformEvent_Char shiftedA = {'A', 65};
    PlatformEvent_Char b = {'b' + 0x100, 66 + 0x100}; // reduced to the low 8 bits
    EXPECT_TRUE(typed.HandleEvent("OnWmChar", &a));
    EXPECT_TRUE(typed.HandleEvent("onwmchar", &shiftedA));
    EXPECT_TRUE(typed.HandleEvent("OnWmChar", &b));
    EXPECT_EQ(Buffer(typed), "aAb");
    EXPECT_EQ(typed.Get(3), 0);
    EXPECT_EQ(typed.Get(-1), 0);

    typed.Clear();
    EXPECT_EQ(typed.GetCount(), 0);
    EXPECT_TRUE(typed.IsCharDown('a')) << "clearing the buffer releases nothing";

    PlatformEvent_KeyUp shift = {16};
    EXPECT_TRUE(typed.HandleEvent("OnWmKeyUp", &shift));
    EXPECT_TRUE(typed.IsCharDown('a')) << "a key that typed nothing releases nothing";

    PlatformEvent_KeyUp keyA = {65};
    EXPECT_TRUE(typed.HandleEvent("ONWMKEYUP", &keyA));
    EXPECT_FALSE(typed.IsCharDown('a'));
    EXPECT_FALSE(typed.IsCharDown('A')) << "every character the key typed";
    EXPECT_TRUE(typed.IsCharDown('b' + 0x200));

    EXPECT_FALSE(typed.HandleEvent("OnWmKeyUp", nullptr));
    EXPECT_FALSE(typed.HandleEvent("OnWmSize", &keyA));
    EXPECT_FALSE(typed.HandleEvent(nullptr, &keyA));
    EXPECT_EQ(typed.GetCount(), 0);
}

TEST(TypedCharacters, FullBufferKeepsTheLatest256)
{
    TypedCharacters typed;
    for (int i = 0; i < 300; ++i)
        typed.OnCharacter(i, 65);
    ASSERT_EQ(typed.GetCount(), 256);
    EXPECT_EQ(typed.Get(0), 300 - 256);
    EXPECT_EQ(typed.Get(255), 299 & 0xFF);
}

} // namespace
