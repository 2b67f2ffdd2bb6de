#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handset/page_context.h"

namespace handset {

// The price of one use of a category in 1/10240 yen: every factor of the fee table is an
// exact multiple of that, so fees are computed exactly in integers.
inline constexpr std::int64_t kFeeScale = 10240;
std::optional<std::int64_t> ScaledFeeFactor(std::string_view category);

// count x factor rounded to whole yen, halfway to even; 0 for a category without a fee.
std::int64_t FeeFor(std::string_view category, std::int64_t count);

struct TallyEntry {
    std::string category;
    std::int64_t count = 0;
};

// Counts activity records per action, in the order each action is first met. Lines without
// "," are skipped; a line with fewer than four commas counts under the empty category. The
// lines may be UTF-8 or code page 932 as the log holds them: the categories are as given.
class FeeTally {
public:
    void AddLine(std::string_view line);
    const std::vector<TallyEntry>& Entries() const { return entries_; }

private:
    std::vector<TallyEntry> entries_;
};

// A tally of code page 932 lines with its categories in UTF-8 (categories that decode alike
// are one).
std::vector<TallyEntry> DecodedTally(const std::vector<TallyEntry>& cp932Tally);

// The action of a record: the text between its third and fourth comma, or empty.
std::string RecordCategory(std::string_view line);

// The statement that replaces the content marker: one row per category, then the total,
// which is the sum of the rounded rows.
std::string BuildFeeStatement(const std::vector<TallyEntry>& tally);

// "price.html": prices the machine's own activity log (read once) into the fee page.
void ShowFeeStatement(handset::PageContext& ctx, const quilvane::DataPath& activityLog);

}  // namespace handset
