/*
 * Adapts a video capture device, reached through libv4l2, to the FrameSource interface. Open asks
 * for 320 x 240 RGB24 and records the size the driver grants. Each Grab then reads exactly one
 * frame of that size. fd_ is -1 whenever the device is closed, and Close and the destructor both
 * return it to that state.
 */
#include "camera/v4l2_frame_source.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "quilvane/descriptor.h"

namespace handset {

namespace {

constexpr int kWantedWidth = 320;
constexpr int kWantedHeight = 240;

}  // namespace

V4l2FrameSource::V4l2FrameSource(std::string device) : device_(std::move(device)) {}

V4l2FrameSource::~V4l2FrameSource() { Close(); }

// Only checks that the path is a character device; nothing is opened here.
bool V4l2FrameSource::Present() {
    struct stat st {};
    return ::stat(device_.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool V4l2FrameSource::Open() {
    // A second Open while the device is open keeps the current descriptor and frame size.
    if (fd_ >= 0) return true;
    fd_ = v4l2_open(device_.c_str(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0) return false;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = kWantedWidth;
    format.fmt.pix.height = kWantedHeight;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    // libv4l2 converts to RGB24 where the device cannot; the size is the device's choice.
    if (v4l2_ioctl(fd_, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
        Close();
        return false;
    }
    // VIDIOC_S_FMT may change the width and height it is given; the returned size, not 320 x 240,
    // sizes every Grab.
    width_ = static_cast<int>(format.fmt.pix.width);
    height_ = static_cast<int>(format.fmt.pix.height);
    return width_ > 0 && height_ > 0;
}

bool V4l2FrameSource::Grab(CameraFrame& frame) {
    if (fd_ < 0) return false;
    // For example, 320 x 240 x 3 bytes per RGB pixel gives 230400 bytes.
    const std::size_t size = static_cast<std::size_t>(width_) * height_ * 3;
    frame.rgb.resize(size);
    const ssize_t n = quilvane::Retrying([&] { return v4l2_read(fd_, frame.rgb.data(), size); });
    // With O_NONBLOCK a read can fail or come back short; anything but a full frame counts as
    // none.
    if (n != static_cast<ssize_t>(size)) return false;  // no new frame yet
    frame.width = width_;
    frame.height = height_;
    return true;
}

void V4l2FrameSource::Close() {
    if (fd_ >= 0) v4l2_close(fd_);
    fd_ = -1;
}

}  // namespace handset
