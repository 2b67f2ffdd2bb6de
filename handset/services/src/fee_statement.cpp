#include "services/fee_statement.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quilvane/cp932.h"
#include "quilvane/text_file.h"
#include "quilvane/text_util.h"
#include "quilvane/action_vocabulary.h"
#include "quilvane/page_markers.h"

namespace handset {

namespace {

namespace v = quilvane::vocabulary;

// The titles are the study pages' in the vocabulary's order.
constexpr std::int64_t kStudyFactors[] = {417582, 417582, 347073,  351386, 354407, 543799, 575681,
                                          352811, 363774, 1224911, 385358, 385358, 1224911};
static_assert(std::size(kStudyFactors) == std::size(v::kStudyTitles));

const std::unordered_map<std::string_view, std::int64_t>& FeeTable() {
    static const auto table = [] {
        std::unordered_map<std::string_view, std::int64_t> t{
            {v::kAdultSite, 285000},
            {v::kDatingSite, 285000},
            {v::kFreeRegistration, 142500},
            {v::kMailSent, 9728},
            {v::kMailReceived, 9728},
            {v::kPhotoMailSent, 194560},
            {v::kPhotoMailReceived, 194560},
            {v::kNameFortune, 476482},
            {v::kBirthdayFortune, 506198},
            {v::kMailAddressFortune, 476482},
            {v::kPhoneNumberFortune, 476482},
            {v::kCompatibilityFortune, 476482},
            {v::kBoard, 285000},
            {v::kProfile, 233472},
        };
        for (std::size_t i = 0; i < std::size(kStudyFactors); ++i) t.emplace(v::kStudyTitles[i], kStudyFactors[i]);
        return t;
    }();
    return table;
}

// The price of one use of a category in 1/10240 yen: every factor of the fee table is an
// exact multiple of that, so fees are computed exactly in integers.
constexpr std::int64_t kFeeScale = 10240;

std::optional<std::int64_t> ScaledFeeFactor(std::string_view category) {
    const auto& table = FeeTable();
    const auto it = table.find(category);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// count x factor rounded to whole yen, halfway to even; 0 for a category without a fee.
std::int64_t FeeFor(std::string_view category, std::int64_t count) {
    const auto factor = ScaledFeeFactor(category);
    if (!factor) return 0;
    const std::int64_t scaled = count * *factor;
    std::int64_t yen = scaled / kFeeScale;
    const std::int64_t rest = scaled % kFeeScale;
    if (2 * rest > kFeeScale || (2 * rest == kFeeScale && yen % 2 != 0)) ++yen;
    return yen;
}

// The action of a record: the text between its third and fourth comma, or empty.
std::string_view CategoryOf(std::string_view line) {
    std::size_t start = 0;
    for (int field = 0; field < 3; ++field) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
    const std::size_t end = line.find(',', start);
    if (end == std::string_view::npos) return {};
    return line.substr(start, end - start);
}

struct TallyEntry {
    std::string category;
    std::int64_t count = 0;
};

// Counts activity records per action, in the order each action is first met. Lines without
// "," are skipped; a line with fewer than four commas counts under the empty category. The
// lines are code page 932 as the log holds them: the categories are as given.
class FeeTally {
public:
    void AddLine(std::string_view line);
    const std::vector<TallyEntry>& Entries() const { return entries_; }

private:
    std::vector<TallyEntry> entries_;
};

void FeeTally::AddLine(std::string_view line) {
    if (line.find(',') == std::string_view::npos) return;
    const std::string_view category = CategoryOf(line);
    // Few categories exist, so a linear search in first-met order is the cheapest lookup.
    for (TallyEntry& entry : entries_) {
        if (entry.category == category) {
            ++entry.count;
            return;
        }
    }
    entries_.push_back({std::string(category), 1});
}

// A tally of code page 932 lines with its categories in UTF-8 (categories that decode alike
// are one).
std::vector<TallyEntry> DecodedTally(const std::vector<TallyEntry>& cp932Tally) {
    std::vector<TallyEntry> tally;
    for (const TallyEntry& entry : cp932Tally) {
        std::string category = quilvane::FromCp932(entry.category);
        auto same =
            std::find_if(tally.begin(), tally.end(), [&](const TallyEntry& e) { return e.category == category; });
        if (same != tally.end())
            same->count += entry.count;
        else
            tally.push_back({std::move(category), entry.count});
    }
    return tally;
}

// The statement that replaces the content marker: one row per category, then the total,
// which is the sum of the rounded rows.
std::string BuildFeeStatement(const std::vector<TallyEntry>& tally) {
    std::string out = "<table>";
    std::int64_t total = 0;
    for (const TallyEntry& entry : tally) {
        const std::int64_t fee = FeeFor(entry.category, entry.count);
        total += fee;
        out += "<tr color=\"#ffffcc\"><td><font size = \"2\">";
        out += quilvane::EscapeHtml(entry.category);
        // Appended piece by piece: GCC 12 at -O3 falsely reports -Wrestrict on "literal" + std::string&&.
        out += '(';
        out += std::to_string(entry.count);
        out += "回)";
        out += "</font></td><td align=\"right\"><font size = \"2\">\u3000";
        out += std::to_string(fee) + "円</font></td></tr>";
    }
    out += "</table><br>";
    out += "<b>利用合計＝\u3000<font color=\"#ff0000\" size=\"4\">" + std::to_string(total) + "円</font></b><br>";
    return out;
}

}  // namespace

void ShowFeeStatement(handset::PageContext& ctx, const quilvane::DataPath& activityLog) {
    // The log is tallied on its bytes (a comma is never part of a double-byte character);
    // only the few categories are decoded.
    FeeTally tally;
    quilvane::ForEachCp932Line(activityLog, quilvane::FileKind::Records,
                               [&tally](std::string_view line) { tally.AddLine(line); });
    quilvane::FilledPage page = ctx.StartPage("price/price.html");
    page.Put(quilvane::kContentMarker, BuildFeeStatement(DecodedTally(tally.Entries())));
    ctx.ShowScratchPage(page, handset::PageArea::Fee);
}

}  // namespace handset
