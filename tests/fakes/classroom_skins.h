#pragma once
#include <string>

#include "temp_folder.h"

namespace fakes {

// The nine skin pictures of the skin buttons in a classroom folder's data folder (`data`, with
// its "/"), as start-up and the skin buttons load them; a file only needs to be there.
inline void FurnishSkins(const TempFolder& folder, const std::string& data = "data/") {
    for (const char* skin : {"smartphoneK", "smartphoneW", "smartphoneB", "smartphoneR", "smartphoneY", "smartphoneG",
                             "chocolate", "slaim", "transparency"})
        folder.WriteBytes(data + "body_picture/" + skin + ".bmp", "BM");
}

}  // namespace fakes
