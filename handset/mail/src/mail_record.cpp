#include "mail/mail_record.h"

namespace handset {

bool IsSafePhotoName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace handset
