#include "quilvane/page_markers.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"
#include "services/profile_listing.h"
#include "services/profile_pages.h"

namespace handset {

namespace {

// The row of one enumerated profile, its record read for the picture and the nickname.
std::string RowOf(PageContext& ctx, const ProfileEntry& entry, const ProfileRecord& record,
                  const std::string& linkTarget, const char* linkTail) {
    return ProfileListRow(entry.viewCount, ctx.paths.Data(record.photoPath), record.answers[1], linkTarget, linkTail);
}

std::string PublicLink(PageContext& ctx, const ProfileEntry& entry) {
    return ctx.paths.Data(kProfilePageFolder + entry.fileName);
}

void ShowOverview(PageContext& ctx, const char* relativeTemplate, ProfileOrder order) {
    ctx.state.pageBuffer.clear();
    ctx.StartPage(relativeTemplate);
    const std::vector<ProfileEntry> entries = ProfileEnumeration(ctx.paths, order, ViewFileNames(ctx.paths));
    if (!entries.empty()) {
        std::string rows;
        for (const ProfileEntry& entry : entries) {
            const ProfileRecord record = ReadProfileRecord(ProfilePaths(ctx.paths, entry.profileId).record);
            rows += RowOf(ctx, entry, record, PublicLink(ctx, entry), kShowLinkTail);
        }
        ctx.ReplaceAll(quilvane::kContentMarker, rows);
    }
    ctx.ShowScratchPage(PageArea::Profile);
}

}  // namespace

void ShowProfileList(PageContext& ctx) { ShowOverview(ctx, kProfileListTemplate, ProfileOrder::Newest); }

void ShowProfileRanking(PageContext& ctx) { ShowOverview(ctx, kProfileRankingTemplate, ProfileOrder::MostViewed); }

void SearchProfiles(PageContext& ctx) {
    ctx.state.pageBuffer.clear();
    const std::string word = ctx.ReadFormField(0);
    const std::vector<ProfileEntry> entries =
        ProfileEnumeration(ctx.paths, ProfileOrder::Newest, ViewFileNames(ctx.paths));
    ctx.StartPage(kProfileSearchTemplate);
    std::string rows;
    if (!word.empty()) {
        for (const ProfileEntry& entry : entries) {
            const ProfileRecord record = ReadProfileRecord(ProfilePaths(ctx.paths, entry.profileId).record);
            if (SearchHaystack(record).find(word) != std::string::npos)
                rows += RowOf(ctx, entry, record, PublicLink(ctx, entry), kShowLinkTail);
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
        const ProfileRecord record = ReadProfileRecord(ProfilePaths(ctx.paths, entry.profileId).record);
        const std::string target = ctx.paths.Data(kProfilePageFolder + entry.profileId);
        rows += RowOf(ctx, entry, record, target, editing ? kEditLinkTail : kDeleteLinkTail);
    }
    ctx.ReplaceAll(quilvane::kContentMarker, rows);
    ctx.ShowScratchPage(PageArea::Profile);
}

}  // namespace handset
