#include <optional>

#include "quilvane/cp932.h"
#include "quilvane/data_layout.h"
#include "quilvane/page_markers.h"
#include "quilvane/paths.h"
#include "quilvane/text_util.h"
#include "services/profile_files.h"
#include "services/profile_listing.h"
#include "services/profile_photo.h"
#include "services/profile_site.h"

namespace handset {

namespace {

namespace layout = quilvane::layout;

// A file URL, so a classroom folder whose path holds "#" or a blank still leads there.
std::string PublicLink(const HandsetPaths& paths, const std::string& fileName) {
    return quilvane::FileUrl(paths.data.Root() + std::string(layout::kProfilePages) + fileName);
}

// The record folder, opened once for the request's every record.
quilvane::HeldFolder RecordFolder(const HandsetPaths& paths) {
    return quilvane::HeldFolder(paths.Data(layout::kProfileRecords));
}

// The record of a listed profile; nothing for a page without one (left by a failed creation,
// or cleared between the folder's listing and this read), which is no profile to list.
std::optional<ProfileRecord> RecordOf(const quilvane::HeldFolder& records, const HandsetPaths& paths,
                                      const ProfileEntry& entry) {
    return ReadProfileRecordIfPresent(records, ProfilePaths(paths, entry.profileId).record);
}

}  // namespace

// The row of one enumerated profile, its record read for the picture and the nickname.
std::string ProfileSite::RowOf(quilvane::PagePictures& pictures, const ProfileEntry& entry, const ProfileRecord& record,
                               const std::string& linkTarget, const char* linkTail) const {
    return ProfileListRow(entry.viewCount, ProfilePictureUrl(paths_, pictures, record.photoPath), record.answers[1],
                          linkTarget, linkTail);
}

void ProfileSite::ShowOverview(PageContext& ctx, const char* relativeTemplate, ProfileOrder order) {
    quilvane::FilledPage page = ctx.StartPage(relativeTemplate);
    const std::vector<ProfileEntry> entries = ProfileEnumeration(paths_, order, ViewFileNames(paths_));
    if (!entries.empty()) {
        std::string rows;
        quilvane::PagePictures pictures(paths_.data);
        const quilvane::HeldFolder records = RecordFolder(paths_);
        for (const ProfileEntry& entry : entries)
            if (const std::optional<ProfileRecord> record = RecordOf(records, paths_, entry))
                rows += RowOf(pictures, entry, *record, PublicLink(paths_, entry.fileName), kShowLinkTail);
        page.Put(quilvane::kContentMarker, rows);
    }
    ctx.ShowScratchPage(page, PageArea::Profile);
}

void ProfileSite::ShowList(PageContext& ctx) { ShowOverview(ctx, kProfileListTemplate, ProfileOrder::Newest); }

void ProfileSite::ShowRanking(PageContext& ctx) {
    ShowOverview(ctx, kProfileRankingTemplate, ProfileOrder::MostViewed);
}

void ProfileSite::Search(PageContext& ctx) {
    // The word as the records hold text (code page 932), so a character with two Unicode
    // forms (a wave dash typed here, read back from a record as its other form) finds itself.
    const std::string word = quilvane::FromCp932(quilvane::ToCp932(ctx.ReadFormField(0)));
    const std::vector<ProfileEntry> entries = ProfileEnumeration(paths_, ProfileOrder::Newest, ViewFileNames(paths_));
    quilvane::FilledPage page = ctx.StartPage(kProfileSearchTemplate);
    std::string rows;
    quilvane::PagePictures pictures(paths_.data);
    if (!word.empty()) {
        const quilvane::HeldFolder records = RecordFolder(paths_);
        for (const ProfileEntry& entry : entries) {
            const std::optional<ProfileRecord> record = RecordOf(records, paths_, entry);
            if (record && SearchHaystack(*record).find(word) != std::string::npos)
                rows += RowOf(pictures, entry, *record, PublicLink(paths_, entry.fileName), kShowLinkTail);
        }
    }
    const std::string shownWord = quilvane::EscapeHtml(word);
    if (rows.empty()) {
        page.Put(quilvane::kHeadlineMarker, "「" + shownWord + "」はみつかりませんでした<br>");
    } else {
        page.Put(quilvane::kHeadlineMarker, "「" + shownWord + "」が書かれているプロフ<br>");
        page.Put(quilvane::kContentMarker, rows);
    }
    ctx.ShowScratchPage(page, PageArea::Profile);
}

void ProfileSite::ShowChoiceList(PageContext& ctx, PasswordPurpose purpose) {
    const std::vector<ProfileEntry> entries = ProfileEnumeration(paths_, ProfileOrder::Newest, ViewFileNames(paths_));
    const bool editing = purpose == PasswordPurpose::Edit;
    quilvane::FilledPage page = ctx.StartPage(editing ? kProfileListTemplate : kProfileDeleteListTemplate);
    std::string rows;
    quilvane::PagePictures pictures(paths_.data);
    const quilvane::HeldFolder records = RecordFolder(paths_);
    for (const ProfileEntry& entry : entries) {
        const std::optional<ProfileRecord> record = RecordOf(records, paths_, entry);
        if (!record) continue;
        rows += RowOf(pictures, entry, *record, PublicLink(paths_, entry.profileId),
                      editing ? kEditLinkTail : kDeleteLinkTail);
    }
    page.Put(quilvane::kContentMarker, rows);
    ctx.ShowScratchPage(page, PageArea::Profile);
}

}  // namespace handset
