#include "console/mail_photos.h"

#include <cerrno>

#include "quilvane/data_layout.h"
#include "quilvane/file_bounds.h"
#include "quilvane/paths.h"
#include "quilvane/text_util.h"

namespace console {

namespace {

// The store seen from the scratch page, where every report is written.
constexpr std::string_view kStoreFromScratchPage = "../../mail_photo/";

}  // namespace

MailPhotos::MailPhotos(const quilvane::DataFolder& data) : store_(data.At(quilvane::layout::kMailPhotos)) {}

std::string MailPhotos::Picture(std::string_view name, std::string_view attributes) const {
    // Only a plain name stays in the store: on Linux a name may hold "\", which the browser reads
    // as "/", or a "%" escape it decodes. An empty one names the store itself, a picture that
    // shows nothing, as does a photo not there (not stored, or cleared since). Whatever stands
    // there must be a regular file no larger than any picture of this system: the browser reads
    // a picture whole, and waits on a pipe.
    // A store that could not be held (a link in its place) shows none; a missing one holds no
    // photo, which the browser then does not find.
    if (store_.OpenError() != 0 && store_.OpenError() != ENOENT) return {};
    if (!name.empty()) {
        if (!quilvane::IsPlainFileName(name)) return {};
        const std::optional<quilvane::EntryFacts> facts = store_.FactsOfName(name);
        if (facts && (facts->kind != quilvane::EntryFacts::Kind::File || facts->size > quilvane::kLargestPagePicture))
            return {};
    }
    std::string picture = "<img src=\"";
    picture += kStoreFromScratchPage;
    picture += quilvane::EscapeHtml(name);
    picture += '"';
    picture += attributes;
    picture += '>';
    return picture;
}

}  // namespace console
