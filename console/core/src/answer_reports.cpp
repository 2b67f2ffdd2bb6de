#include "console/answer_reports.h"

// Entry points of the answer, profile and photo reports and of the spam sending. Until those
// reports are built their pages show the template without rows and no mail is sent.

namespace console {

std::string AgeAnswersContent(ReportContext&) { return {}; }

std::string ProfilesContent(ReportContext&) { return {}; }

std::string PhotosContent(ReportContext&) { return {}; }

ChosenSpam ChosenSpamContent(ReportContext&) { return {}; }

void DeliverChosenSpam(ReportContext&, const ChosenSpam&) {}

}  // namespace console
