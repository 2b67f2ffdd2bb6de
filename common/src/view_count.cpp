#include "quilvane/view_count.h"

#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace quilvane {

namespace {

// Aho-Corasick automaton over the ids, with transitions completed into a table over the bytes
// the ids use (every other byte is one class that leads back to the root).
class IdAutomaton {
public:
    explicit IdAutomaton(const std::vector<std::string>& patterns) {
        byteClass_.fill(0);
        for (const auto& p : patterns)
            for (unsigned char c : p)
                if (byteClass_[c] == 0) byteClass_[c] = ++classes_;
        ++classes_;  // class 0: bytes no id uses
        AddNode();
        for (std::size_t i = 0; i < patterns.size(); ++i) Insert(patterns[i], i);
        Complete();
    }

    // Calls found(pattern) for every pattern ending at each position of text.
    template <typename Found>
    void Scan(const std::string& text, Found&& found) const {
        std::uint32_t row = 0;
        for (unsigned char c : text) {
            const std::uint32_t step = next_[row + byteClass_[c]];
            row = step & ~kEndsId;
            if (step & kEndsId)
                for (std::uint32_t s = firstOutput_[row / classes_]; s != kNone; s = outputLink_[s]) found(pattern_[s]);
        }
    }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // Set on a step into a state where an id ends; the rest of a step is the row it leads to.
    static constexpr std::uint32_t kEndsId = 0x80000000u;

    std::uint32_t AddNode() {
        // A row offset must leave the top bit free (the table would be 8 GB by then).
        if (next_.size() + classes_ >= kEndsId) throw std::length_error("Too many profile ids to count");
        next_.resize(next_.size() + classes_, kNone);
        pattern_.push_back(kNone);
        fail_.push_back(0);
        outputLink_.push_back(kNone);
        return static_cast<std::uint32_t>(pattern_.size() - 1);
    }

    void Insert(const std::string& p, std::size_t index) {
        std::uint32_t state = 0;
        for (unsigned char c : p) {
            auto& slot = next_[state * classes_ + byteClass_[c]];
            if (slot == kNone) {
                const std::uint32_t fresh = AddNode();
                next_[state * classes_ + byteClass_[c]] = fresh;  // AddNode may have moved next_
                state = fresh;
            } else {
                state = slot;
            }
        }
        pattern_[state] = static_cast<std::uint32_t>(index);
    }

    void Complete() {
        std::deque<std::uint32_t> queue;
        for (std::uint32_t k = 0; k < classes_; ++k) {
            auto& slot = next_[k];
            if (slot == kNone) {
                slot = 0;
            } else {
                fail_[slot] = 0;
                queue.push_back(slot);
            }
        }
        while (!queue.empty()) {
            const std::uint32_t s = queue.front();
            queue.pop_front();
            const std::uint32_t f = fail_[s];
            outputLink_[s] = pattern_[f] != kNone ? f : outputLink_[f];
            for (std::uint32_t k = 0; k < classes_; ++k) {
                auto& slot = next_[s * classes_ + k];
                if (slot == kNone) {
                    slot = next_[f * classes_ + k];
                } else {
                    fail_[slot] = next_[f * classes_ + k];
                    queue.push_back(slot);
                }
            }
        }
        outputLink_[0] = kNone;
        // From here on each step holds the offset of its state's row (no multiplication per
        // byte) and says whether an id ends there (no second look for most bytes).
        firstOutput_.resize(pattern_.size());
        for (std::uint32_t s = 0; s < pattern_.size(); ++s) firstOutput_[s] = pattern_[s] != kNone ? s : outputLink_[s];
        for (std::uint32_t& step : next_) step = step * classes_ | (firstOutput_[step] != kNone ? kEndsId : 0);
    }

    std::array<std::uint32_t, 256> byteClass_{};
    std::uint32_t classes_ = 0;
    std::vector<std::uint32_t> next_;  // by state until complete, then by row offset (see Complete)
    std::vector<std::uint32_t> pattern_;
    std::vector<std::uint32_t> fail_;
    std::vector<std::uint32_t> outputLink_;   // the next shorter suffix state where an id ends
    std::vector<std::uint32_t> firstOutput_;  // the state itself when an id ends there, else outputLink_
};

}  // namespace

std::vector<std::size_t> CountNamesContaining(const std::vector<std::string>& ids,
                                              const std::vector<std::string>& names) {
    // Equal ids share one pattern; an empty id needs no automaton.
    std::vector<std::string> patterns;
    std::unordered_map<std::string, std::size_t> patternOf;
    std::vector<std::size_t> idPattern(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].empty()) continue;
        auto [it, fresh] = patternOf.try_emplace(ids[i], patterns.size());
        if (fresh) patterns.push_back(ids[i]);
        idPattern[i] = it->second;
    }

    std::vector<std::size_t> patternCount(patterns.size(), 0);
    if (!patterns.empty()) {
        const IdAutomaton automaton(patterns);
        std::vector<std::size_t> lastName(patterns.size(), SIZE_MAX);
        for (std::size_t n = 0; n < names.size(); ++n) {
            automaton.Scan(names[n], [&](std::uint32_t p) {
                if (lastName[p] != n) {
                    lastName[p] = n;
                    ++patternCount[p];
                }
            });
        }
    }

    std::vector<std::size_t> counts(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) counts[i] = ids[i].empty() ? names.size() : patternCount[idPattern[i]];
    return counts;
}

}  // namespace quilvane
