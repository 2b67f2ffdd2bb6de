#pragma once

namespace handset {

// The capture device behind the camera key. Connect() creates the capture window;
// false when there is no device.
class Camera {
public:
    virtual ~Camera() = default;
    virtual bool Connect() = 0;
};

}  // namespace handset
