#pragma once
#include <functional>
#include <string>

#include "handset/handset_paths.h"
#include "handset/page_server.h"
#include "services/board.h"
#include "services/fortune_pages.h"
#include "services/profile_site.h"

namespace handset {

// The handset's services behind the page server: the profile site, the five fortunes, the
// class board, the adult and dating sites, the address page and the fee statement. The parts
// that keep state own it here.
class HandsetServices {
public:
    // selectedMailPhoto names the photo the mail screens last showed or took.
    HandsetServices(const HandsetPaths& paths, std::function<std::string()> selectedMailPhoto);

    // Start-up's reading of the profile questions.
    void ReadProfileQuestions() { profiles_.ReadQuestions(); }
    // Registers every action with the page server; the adult site's answer is named by the
    // URL being served.
    void Register(PageServer& server);

private:
    const HandsetPaths& paths_;
    ProfileSite profiles_;
    Fortunes fortunes_;
    ClassBoard board_;
};

}  // namespace handset
