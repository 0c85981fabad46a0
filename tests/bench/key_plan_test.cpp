// What the benchmark's callers type: every letter tells its typist, and no
// line is long enough to wrap (a wrap redraws a word and would be counted
// again).
#include "bench/key_plan.h"

#include <gtest/gtest.h>

namespace bench {
namespace {

void ExpectLinesFit(const KeyPlan& plan, int node) {
    ASSERT_FALSE(plan.keys.empty());
    EXPECT_EQ(plan.keys.back(), '\r') << "the next plan would continue this line";
    size_t line = 0, letters = 0;
    for (size_t i = 0; i < plan.keys.size(); ++i) {
        const char key = plan.keys[i];
        if (key == '\r') {
            line = 0;
            continue;
        }
        EXPECT_EQ(TypistOf(key), node) << "key " << i;
        ASSERT_LT(letters, plan.Letters());
        EXPECT_EQ(plan.letterAt[letters], i);
        ++letters;
        ++line;
        EXPECT_LE(line, 60u) << "key " << i;
    }
    EXPECT_EQ(letters, plan.Letters());
}

TEST(KeyPlan, EveryNodeTypesLettersOfItsOwnInLinesThatFit) {
    for (int node = 1; node <= kMaxPeople; ++node) {
        std::mt19937 random(static_cast<unsigned>(node));
        for (size_t keys : {1u, 2u, 61u, 20000u}) {
            SCOPED_TRACE("node " + std::to_string(node) + ", " + std::to_string(keys) + " keys");
            KeyPlan plan = PlanOfKeys(node, keys, random);
            EXPECT_EQ(plan.keys.size(), keys);
            ExpectLinesFit(plan, node);
        }
        for (size_t letters : {1u, 60u, 2000u}) {
            SCOPED_TRACE("node " + std::to_string(node) + ", " + std::to_string(letters) + " letters");
            KeyPlan plan = PlanOfLetters(node, letters, random);
            EXPECT_EQ(plan.Letters(), letters);
            ExpectLinesFit(plan, node);
        }
    }
}

TEST(KeyPlan, KeysThroughALetterCountTheLineEndsBeforeIt) {
    KeyPlan plan;
    plan.keys = "ab\rc\r";
    plan.letterAt = {0, 1, 3};
    EXPECT_EQ(plan.KeysThrough(0), 0u);
    EXPECT_EQ(plan.KeysThrough(2), 2u);
    EXPECT_EQ(plan.KeysThrough(3), 4u);
}

TEST(KeyPlan, NoLetterBelongsToTwoTypists) {
    for (int node = 1; node <= kMaxPeople; ++node)
        for (char c : Letters(node)) EXPECT_EQ(TypistOf(c), node) << c;
    EXPECT_EQ(TypistOf('\r'), 0);
    EXPECT_EQ(TypistOf(' '), 0);
    EXPECT_EQ(TypistOf('/'), 0);
}

}  // namespace
}  // namespace bench
