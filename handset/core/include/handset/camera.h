#pragma once
#include <vector>

namespace handset {

// A picture of packed 8-bit RGB pixels, row by row.
struct CameraFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The capture device behind the camera key. Connect() creates the capture window;
// false when there is no device.
class Camera {
public:
    virtual ~Camera() = default;
    virtual bool Connect() = 0;
    // Connects (once) and keeps the live preview running in the camera panel.
    virtual void StartPreview() {}
    // The picture the preview shows at this moment, 160 x 120; empty when there is none.
    virtual CameraFrame Snapshot() { return {}; }
    // Releases the device after a snapshot.
    virtual void Disconnect() {}
};

}  // namespace handset
