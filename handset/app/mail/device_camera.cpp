/*
 * Builds the mail screens' capture camera over a V4L2 frame source and hands its ownership to the
 * caller.
 */
#include "device_camera.h"

#include "camera/v4l2_frame_source.h"

namespace handset {

std::unique_ptr<handset::CaptureCamera> MakeDeviceCamera() {
    return std::make_unique<handset::CaptureCamera>(std::make_unique<handset::V4l2FrameSource>());
}

}  // namespace handset
