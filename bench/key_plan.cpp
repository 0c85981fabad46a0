#include "bench/key_plan.h"

#include <array>

namespace bench {

namespace {

// No blank (word wrap), no '/' (room commands), no '~' (action lines).
const std::array<std::string, kMaxPeople> kLetters = {"abcdefghijklm", "nopqrstuvwxyz", "ABCDEFGHIJKLM",
                                                      "NOPQRSTUVWXYZ"};

}  // namespace

const std::string& Letters(int node) { return kLetters[static_cast<size_t>(node - 1) % kLetters.size()]; }

int TypistOf(char ch) {
    for (size_t i = 0; i < kLetters.size(); ++i)
        if (kLetters[i].find(ch) != std::string::npos) return static_cast<int>(i) + 1;
    return 0;
}

namespace {

// Lines until `done` says the plan is complete; the last line may be short.
template <class Done>
KeyPlan MakePlan(int node, std::mt19937& random, Done done) {
    const std::string& letters = Letters(node);
    std::uniform_int_distribution<size_t> pick(0, letters.size() - 1);
    std::uniform_int_distribution<int> lineLength(20, 60);
    KeyPlan plan;
    while (!done(plan, 0)) {
        for (int n = lineLength(random); n > 0 && !done(plan, 1); --n) {
            plan.letterAt.push_back(static_cast<uint32_t>(plan.keys.size()));
            plan.keys += letters[pick(random)];
        }
        plan.keys += '\r';
    }
    return plan;
}

}  // namespace

KeyPlan PlanOfKeys(int node, size_t keys, std::mt19937& random) {
    // One more key, a letter, must leave room for the Enter after it.
    return MakePlan(node, random,
                    [keys](const KeyPlan& plan, size_t more) { return plan.keys.size() + more >= keys; });
}

KeyPlan PlanOfLetters(int node, size_t letters, std::mt19937& random) {
    return MakePlan(node, random,
                    [letters](const KeyPlan& plan, size_t) { return plan.Letters() >= letters; });
}

}  // namespace bench
