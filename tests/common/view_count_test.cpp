/*
 * Checks CountNamesContaining, which returns, for each id in order, how many names contain that id
 * as a substring. Overlapping and nested ids, a repeated id, the empty id and empty inputs are
 * each pinned, and a seeded random run is checked against std::string::find.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "quilvane/view_count.h"

using quilvane::CountNamesContaining;

namespace {

// "120000PC01" is in the first three names, so it counts 3. "PC01" also matches "1200PC01.dat", so
// it counts 4. Matching is case-sensitive, so "120000pc01" counts only the last name. The empty id
// matches all six names, and the repeated id gets its own slot with the same 3.
TEST(CountNamesContaining, CountsNamesThatContainEachId) {
    const std::vector<std::string> names = {
        "120000PC01.dat",            // the profile's own file
        "120000PC01093015PC02.dat",  // viewed by PC02
        "120000PC01093016PC01.dat",  // viewed by its author
        "093015PC02.dat",            // another profile
        "1200PC01.dat",              // near miss
        "120000pc01.dat",            // case differs
    };
    const std::vector<std::string> ids = {"120000PC01", "093015PC02", "PC01",      "120000pc01",
                                          "999999PC09", "",           "120000PC01"};
    EXPECT_EQ(CountNamesContaining(ids, names), (std::vector<std::size_t>{3, 2, 4, 1, 0, 6, 3}));
}

TEST(CountNamesContaining, CountsANameOnceHoweverOftenTheIdOccursInIt) {
    // "aa" occurs three times, overlapping, in "aaaa" but still counts that name once, giving 1.
    // "a" is in "aaaa" and "ba", giving 2.
    EXPECT_EQ(CountNamesContaining({"aa", "a"}, {"aaaa", "ba", "b"}), (std::vector<std::size_t>{1, 2}));
}

TEST(CountNamesContaining, FindsIdsThatAreSuffixesOrInsideOtherIds) {
    // "he", "she", "hers", "e": matches that end inside longer matches must all be found.
    EXPECT_EQ(CountNamesContaining({"he", "she", "hers", "e", "his"}, {"ushers", "ahishe", "xyz"}),
              (std::vector<std::size_t>{2, 2, 1, 2, 1}));
}

TEST(CountNamesContaining, NoIdsOrNoNames) {
    EXPECT_TRUE(CountNamesContaining({}, {"a"}).empty());
    // With no names, each id still gets a slot holding 0, the empty id included. The result's
    // length follows the ids.
    EXPECT_EQ(CountNamesContaining({"a", ""}, {}), (std::vector<std::size_t>{0, 0}));
}

TEST(CountNamesContaining, AgreesWithPlainSubstringSearchOnRandomNames) {
    // The fixed seed makes every run draw the same ids and names.
    std::mt19937 random(7);
    auto text = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s += "ab\x82\xA0"[random() % 4];
        return s;
    };
    std::vector<std::string> ids, names;
    for (int i = 0; i < 60; ++i) ids.push_back(text(1 + random() % 5));
    // Name lengths run from 0 to 15, so empty names occur. Ids are 1 to 5 long, so the empty id is
    // never drawn here.
    for (int i = 0; i < 400; ++i) names.push_back(text(random() % 16));
    const auto counts = CountNamesContaining(ids, names);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::size_t expected = 0;
        // The comparison adds 1 for each name that contains the id, which makes it the reference
        // count.
        for (const auto& n : names) expected += n.find(ids[i]) != std::string::npos;
        EXPECT_EQ(counts[i], expected) << "id " << i;
    }
}

}  // namespace
