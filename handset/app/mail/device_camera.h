#pragma once
#include <memory>

#include "mail/capture.h"

namespace handset {

// The camera of the mail screens on the machine's first video-capture device.
std::unique_ptr<handset::CaptureCamera> MakeDeviceCamera();

}  // namespace handset
