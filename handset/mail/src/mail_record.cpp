/*
 * Accepts a photo name only if quilvane::IsPlainFileName accepts it.
 */
#include "mail/mail_record.h"

#include "quilvane/paths.h"

namespace handset {

bool IsSafePhotoName(std::string_view name) { return quilvane::IsPlainFileName(name); }

}  // namespace handset
