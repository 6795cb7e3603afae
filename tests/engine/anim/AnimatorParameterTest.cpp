// Animator parameters: the name hash, defaults, setting by name or hash, misuse logged once.
#include <cstdint>

#include "AnimFixture.h"

namespace
{
    using namespace AnimTest;
    using Engine::Animator;
    using Engine::LogLevel;

    // Checks how parameters are addressed, which values they start with and what happens on
    // misuse. A parameter can be named by string or by the hash of that string, so the hash is
    // pinned to known values first. The remaining tests set and read parameters on a unit, mostly
    // without stepping it, because a step could take a transition and consume a trigger. Misuse
    // must leave the values alone and show up in the log.
    TEST(AnimatorHashTest, IsThirtyTwoBitFnv1a)
    {
        struct Case
        {
            const char* Name;
            std::uint32_t Hash;
        };
        // For "a" the FNV-1a step is (0x811c9dc5 xor 0x61) * 0x01000193, cut to 32 bits, which
        // gives 0xe40c292c. Hashes this large come back from StringToHash as negative ints, hence
        // the cast in the comparison.
        const Case cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
        for (const Case& c : cases)
            EXPECT_EQ(Animator::StringToHash(c.Name), static_cast<int>(c.Hash)) << c.Name;
        // Being a static_assert, this also requires StringToHash to be usable at compile time.
        // Names that differ in case are different parameters.
        static_assert(Animator::StringToHash("Hit") != Animator::StringToHash("hit"));
    }

    using AnimatorParameterTest = AnimFixture;

    TEST_F(AnimatorParameterTest, StartFromTheControllerDefaults)
    {
        auto controller = Load(R"({"type": "AnimatorController",
          "parameters": [{"name": "Move", "kind": "float", "defaultFloat": 0.3},
                         {"name": "Win", "kind": "bool", "defaultBool": true},
                         {"name": "Fail", "kind": "trigger"}],
          "states": [{"name": "Idle"}]})");
        Animator& animator = MakeUnit(controller);
        // No step has run: the defaults can be read as soon as the controller is set.
        EXPECT_FLOAT_EQ(animator.GetFloat("Move"), 0.3f);
        EXPECT_TRUE(animator.GetBool("Win"));
        EXPECT_FALSE(animator.GetTrigger(Animator::StringToHash("Fail")));
        EXPECT_TRUE(LogCapture.Records().empty());
    }

    TEST_F(AnimatorParameterTest, NameAndHashAddressTheSameParameter)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        const int speed = Animator::StringToHash("Speed");
        animator.SetFloat(speed, 0.75f);
        EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.75f);
        animator.SetBool("Raised", true);
        EXPECT_TRUE(animator.GetBool(Animator::StringToHash("Raised")));
        animator.SetTrigger("Wave");
        // Reading a trigger does not consume it; a transition or ResetTrigger does.
        EXPECT_TRUE(animator.GetTrigger(Animator::StringToHash("Wave")));
        animator.ResetTrigger(Animator::StringToHash("Wave"));
        EXPECT_FALSE(animator.GetTrigger(Animator::StringToHash("Wave")));
    }

    TEST_F(AnimatorParameterTest, UndeclaredOrMistypedParametersAreLoggedOnceAndIgnored)
    {
        Animator& animator = MakeUnit(Load(TwoStateController));
        animator.SetBool("Missing", true);
        // The repeat must not add a warning, or code that sets a wrong name each frame would flood
        // the log.
        animator.SetBool("Missing", true);
        animator.SetFloat("Raised", 2.0f);
        EXPECT_FALSE(animator.GetBool("Missing"));
        EXPECT_FALSE(animator.GetBool("Raised"));
        // Collected after the two reads, so the count of two also shows that reading "Missing"
        // gave false without a warning of its own.
        const auto warnings = LogCapture.Messages(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find("Animator on 'Unit'"), std::string::npos);
        EXPECT_NE(warnings[0].find("SetBool of parameter \"Missing\" ignored: the controller has no such parameter"),
                  std::string::npos);
        EXPECT_NE(warnings[1].find("not a float"), std::string::npos);
    }

    TEST_F(AnimatorParameterTest, WithoutAControllerSettingIsLoggedAndNothingPlays)
    {
        Animator& animator = MakeUnit(nullptr);
        animator.SetTrigger("Wave");
        animator.Play("Idle");
        Step(3);
        EXPECT_FALSE(animator.GetTrigger(Animator::StringToHash("Wave")));
        // A NameHash of 0 is what an animator reports while it has no state.
        EXPECT_EQ(animator.GetCurrentStateInfo().NameHash, 0);
        EXPECT_TRUE(LogCapture.Contains(LogLevel::Warning, "there is no controller"));
    }
}
