// What the benchmark's callers type. Each node types letters of its own,
// so a letter drawn on any screen tells who typed it, and the n-th
// letter of a typist drawn on a screen is the n-th letter it typed. Lines
// end in Enter well before the window's width: a line that wraps would
// redraw its last word.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bench {

constexpr int kMaxPeople = 4;

// The letters node 1 to 4 types.
const std::string& Letters(int node);
// The node whose letters hold the character; 0 for none.
int TypistOf(char ch);

struct KeyPlan {
    std::string keys;                // letters and Enter (CR)
    std::vector<uint32_t> letterAt;  // index in keys of the n-th letter
    size_t Letters() const { return letterAt.size(); }
    // Keys carried once the first `letters` letters have arrived: the
    // line ends before them went too.
    size_t KeysThrough(size_t letters) const { return letters == 0 ? 0 : letterAt[letters - 1] + 1; }
};

// Lines of 20 to 60 of the node's letters, each ended by Enter, so that
// the next plan starts on a fresh line: `keys` keys in all, or as many
// lines as hold `letters` letters.
KeyPlan PlanOfKeys(int node, size_t keys, std::mt19937& random);
KeyPlan PlanOfLetters(int node, size_t letters, std::mt19937& random);

}  // namespace bench
