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

// The columns of a list's rows: count, picture, nickname, link.
constexpr int kListColumns = 4;

// The rows `row` writes for each listed profile and its record, in the entries' order (what
// was left out goes under them: listed.NoteRow). A profile whose record is gone (left by a failed creation, or
// cleared since the folder was listed) is no profile to list; a record that cannot be taken is
// counted, and once the rows fill the page the rest are counted as not shown. `row` may give
// no row (a search that does not match).
template <class Row>
std::string ListedRows(quilvane::ListedFiles& listed, const HandsetPaths& paths,
                       const std::vector<ProfileEntry>& entries, Row&& row) {
    std::string rows;
    // The record folder, opened once for the request's every record.
    const quilvane::HeldFolder records(paths.Data(layout::kProfileRecords));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::optional<std::string> bytes =
            listed.Read(records, entries[k].profileId + ".dat", quilvane::FileKind::Records);
        if (!bytes) continue;
        const ProfileRecord record = ProfileRecordOf(*bytes);
        // A row shows the record's picture and nickname.
        if (!listed.Fits(rows.size(), quilvane::RowBound(record.photoPath.size() + record.answers[1].size()))) {
            listed.NotShown(entries.size() - k);
            break;
        }
        rows += row(entries[k], record);
    }
    return rows;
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
    quilvane::ListedFiles listed;
    const std::vector<ProfileEntry> entries = ProfileEnumeration(paths_, order, ViewFileNames(paths_, listed), listed);
    quilvane::PagePictures pictures(paths_.data);
    const std::string rows =
        ListedRows(listed, paths_, entries, [&](const ProfileEntry& entry, const ProfileRecord& record) {
            return RowOf(pictures, entry, record, PublicLink(paths_, entry.fileName), kShowLinkTail);
        });
    if (const std::string shown = rows + listed.NoteRow(kListColumns); !shown.empty())
        page.Put(quilvane::kContentMarker, shown);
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
    quilvane::ListedFiles listed;
    const std::vector<ProfileEntry> entries =
        ProfileEnumeration(paths_, ProfileOrder::Newest, ViewFileNames(paths_, listed), listed);
    quilvane::FilledPage page = ctx.StartPage(kProfileSearchTemplate);
    std::string rows;
    quilvane::PagePictures pictures(paths_.data);
    if (!word.empty()) {
        rows = ListedRows(listed, paths_, entries, [&](const ProfileEntry& entry, const ProfileRecord& record) {
            if (SearchHaystack(record).find(word) == std::string::npos) return std::string();
            return RowOf(pictures, entry, record, PublicLink(paths_, entry.fileName), kShowLinkTail);
        });
    }
    const std::string shownWord = quilvane::EscapeHtml(word);
    page.Put(quilvane::kHeadlineMarker,
             "「" + shownWord + (rows.empty() ? "」はみつかりませんでした<br>" : "」が書かれているプロフ<br>"));
    if (const std::string shown = rows + listed.NoteRow(kListColumns); !shown.empty())
        page.Put(quilvane::kContentMarker, shown);
    ctx.ShowScratchPage(page, PageArea::Profile);
}

void ProfileSite::ShowChoiceList(PageContext& ctx, PasswordPurpose purpose) {
    quilvane::ListedFiles listed;
    const std::vector<ProfileEntry> entries =
        ProfileEnumeration(paths_, ProfileOrder::Newest, ViewFileNames(paths_, listed), listed);
    const bool editing = purpose == PasswordPurpose::Edit;
    quilvane::FilledPage page = ctx.StartPage(editing ? kProfileListTemplate : kProfileDeleteListTemplate);
    quilvane::PagePictures pictures(paths_.data);
    const std::string rows =
        ListedRows(listed, paths_, entries, [&](const ProfileEntry& entry, const ProfileRecord& record) {
            return RowOf(pictures, entry, record, PublicLink(paths_, entry.profileId),
                         editing ? kEditLinkTail : kDeleteLinkTail);
        });
    page.Put(quilvane::kContentMarker, rows + listed.NoteRow(kListColumns));
    ctx.ShowScratchPage(page, PageArea::Profile);
}

}  // namespace handset
