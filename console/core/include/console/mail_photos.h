#pragma once
#include <string>
#include <string_view>

#include "quilvane/data_folder.h"

namespace console {

// The photo store as the reports show its pictures, held open for one report: every picture of
// a mail photo is written here, by one rule.
class MailPhotos {
public:
    explicit MailPhotos(const quilvane::DataFolder& data);
    const quilvane::HeldFolder& Store() const { return store_; }
    // "<img src="../../mail_photo/NAME"" + attributes + ">" (UTF-8, the name escaped), or
    // nothing for a name the browser would not find in the store or a photo it must not load.
    std::string Picture(std::string_view name, std::string_view attributes) const;

private:
    quilvane::HeldFolder store_;
};

}  // namespace console
