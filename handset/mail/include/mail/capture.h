#pragma once
#include <memory>
#include <string>

#include "handset/camera.h"

namespace handset {

// Where camera frames come from: a capture device, or a test source.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Whether a device is there at all (the capture window can be made).
    virtual bool Present() = 0;
    // Opens the device and starts capturing; false when it does not connect.
    virtual bool Open() = 0;
    // The newest frame into `frame`; false when none is ready.
    virtual bool Grab(CameraFrame& frame) = 0;
    virtual void Close() = 0;
};

// The camera of the mail screens on top of a frame source. The device is opened once: a second
// connection while it is open changes nothing. The preview and the snapshot show the same
// picture, the newest frame scaled to 160 x 120 (nearest neighbour: each pixel takes the source
// pixel under its top-left corner).
class CaptureCamera : public Camera {
public:
    explicit CaptureCamera(std::unique_ptr<FrameSource> source);
    ~CaptureCamera() override;

    bool Connect() override;
    void StartPreview() override;
    CameraFrame Snapshot() override;
    void Disconnect() override;

    bool Previewing() const { return previewing_; }
    // For the preview painting: the newest picture (the last one again when no new frame is
    // ready); empty before the first frame.
    const CameraFrame& PreviewFrame();

private:
    std::unique_ptr<FrameSource> source_;
    bool open_ = false;
    bool previewing_ = false;
    CameraFrame last_;
};

// Baseline JPEG of the frame at the given quality; throws std::runtime_error on failure.
std::string EncodeJpeg(const CameraFrame& frame, int quality);

}  // namespace handset
