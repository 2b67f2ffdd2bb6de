#pragma once
#include <string>

#include "mail/capture.h"

namespace handset {

// The first video-capture device, read without blocking as RGB frames.
class V4l2FrameSource : public FrameSource {
public:
    explicit V4l2FrameSource(std::string device = "/dev/video0");
    ~V4l2FrameSource() override;

    bool Present() override;
    bool Open() override;
    bool Grab(CameraFrame& frame) override;
    void Close() override;

private:
    std::string device_;
    int fd_ = -1;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace handset
