#pragma once
#include <string>

#include "fake_clock.h"
#include "fuzz_folder.h"
#include "program_handset.h"

namespace fuzz {

// The handset PC01 on the fuzzing classroom, started once per fuzzing process with the page
// template it serves written first; the pages of earlier inputs forgotten at each call.
inline fakes::ProgramHandset& StartedHandset(const std::string& relativeTemplate, const std::string& templateText) {
    static fakes::FakeClock clock;
    static fakes::ProgramHandset& phone = [&]() -> fakes::ProgramHandset& {
        const FuzzFolder& folder = FuzzFolder::Get();
        fakes::FurnishForStartUp(folder.folder());
        folder.folder().WriteText("data/" + relativeTemplate, templateText);
        static fakes::ProgramHandset started(folder.work(), "PC01", "10.0.0.1", clock);
        started.Start();
        return started;
    }();
    phone.browser.navigations.clear();
    return phone;
}

}  // namespace fuzz
