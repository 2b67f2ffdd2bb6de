#include <optional>

#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/page_markers.h"
#include "quilvane/paths.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"
#include "services/profile_listing.h"
#include "services/profile_pages.h"
#include "services/profile_photo.h"

namespace handset {

namespace {

namespace layout = quilvane::layout;

// The row of one enumerated profile, its record read for the picture and the nickname.
std::string RowOf(PageContext& ctx, const ProfileEntry& entry, const ProfileRecord& record,
                  const std::string& linkTarget, const char* linkTail) {
    return ProfileListRow(entry.viewCount, ProfilePictureUrl(ctx.paths, record.photoPath), record.answers[1],
                          linkTarget, linkTail);
}

// A file URL, so a classroom folder whose path holds "#" or a blank still leads there.
std::string PublicLink(PageContext& ctx, const ProfileEntry& entry) {
    return quilvane::FileUrl(ctx.paths.dataDir + std::string(layout::kProfilePages) + entry.fileName);
}

// The record of a listed profile; nothing for a page without one (left by a failed creation,
// or cleared between the folder's listing and this read), which is no profile to list.
std::optional<ProfileRecord> RecordOf(PageContext& ctx, const ProfileEntry& entry) {
    return ReadProfileRecordIfPresent(ProfilePaths(ctx.paths, entry.profileId).record);
}

void ShowOverview(PageContext& ctx, const char* relativeTemplate, ProfileOrder order) {
    ctx.state.pageBuffer.clear();
    ctx.StartPage(relativeTemplate);
    const std::vector<ProfileEntry> entries = ProfileEnumeration(ctx.paths, order, ViewFileNames(ctx.paths));
    if (!entries.empty()) {
        std::string rows;
        for (const ProfileEntry& entry : entries)
            if (const std::optional<ProfileRecord> record = RecordOf(ctx, entry))
                rows += RowOf(ctx, entry, *record, PublicLink(ctx, entry), kShowLinkTail);
        ctx.ReplaceAll(quilvane::kContentMarker, rows);
    }
    ctx.ShowScratchPage(PageArea::Profile);
}

}  // namespace

void ShowProfileList(PageContext& ctx) { ShowOverview(ctx, kProfileListTemplate, ProfileOrder::Newest); }

void ShowProfileRanking(PageContext& ctx) { ShowOverview(ctx, kProfileRankingTemplate, ProfileOrder::MostViewed); }

void SearchProfiles(PageContext& ctx) {
    ctx.state.pageBuffer.clear();
    // The word as the records hold text (code page 932), so a character with two Unicode
    // forms (a wave dash typed here, read back from a record as its other form) finds itself.
    const std::string word = quilvane::FromCp932(quilvane::ToCp932(ctx.ReadFormField(0)));
    const std::vector<ProfileEntry> entries =
        ProfileEnumeration(ctx.paths, ProfileOrder::Newest, ViewFileNames(ctx.paths));
    ctx.StartPage(kProfileSearchTemplate);
    std::string rows;
    if (!word.empty()) {
        for (const ProfileEntry& entry : entries) {
            const std::optional<ProfileRecord> record = RecordOf(ctx, entry);
            if (record && SearchHaystack(*record).find(word) != std::string::npos)
                rows += RowOf(ctx, entry, *record, PublicLink(ctx, entry), kShowLinkTail);
        }
    }
    const std::string shownWord = quilvane::EscapeHtml(word);
    if (rows.empty()) {
        ctx.ReplaceAll(quilvane::kHeadlineMarker, "「" + shownWord + "」はみつかりませんでした<br>");
    } else {
        ctx.ReplaceAll(quilvane::kHeadlineMarker, "「" + shownWord + "」が書かれているプロフ<br>");
        ctx.ReplaceAll(quilvane::kContentMarker, rows);
    }
    ctx.ShowScratchPage(PageArea::Profile);
}

void ShowProfileChoiceList(PageContext& ctx, PasswordPurpose purpose) {
    ctx.state.pageBuffer.clear();
    const std::vector<ProfileEntry> entries =
        ProfileEnumeration(ctx.paths, ProfileOrder::Newest, ViewFileNames(ctx.paths));
    const bool editing = purpose == PasswordPurpose::Edit;
    ctx.StartPage(editing ? kProfileListTemplate : kProfileDeleteListTemplate);
    std::string rows;
    for (const ProfileEntry& entry : entries) {
        const std::optional<ProfileRecord> record = RecordOf(ctx, entry);
        if (!record) continue;
        const std::string target =
            quilvane::FileUrl(ctx.paths.dataDir + std::string(layout::kProfilePages) + entry.profileId);
        rows += RowOf(ctx, entry, *record, target, editing ? kEditLinkTail : kDeleteLinkTail);
    }
    ctx.ReplaceAll(quilvane::kContentMarker, rows);
    ctx.ShowScratchPage(PageArea::Profile);
}

}  // namespace handset
