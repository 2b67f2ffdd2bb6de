#pragma once
#include <vector>

#include "handset/camera.h"

namespace fakes {

// A camera whose device is there or not, and which hands out a fixed picture.
class FakeCamera : public handset::Camera {
public:
    bool present = false;
    int previews = 0;
    int disconnects = 0;
    handset::CameraFrame picture{160, 120, std::vector<unsigned char>(160 * 120 * 3, 200)};
    bool Connect() override { return present; }
    void StartPreview() override { ++previews; }
    handset::CameraFrame Snapshot() override { return picture; }
    void Disconnect() override { ++disconnects; }
};

}  // namespace fakes
