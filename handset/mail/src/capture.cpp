/*
 * Puts the mail camera on top of a FrameSource. StartPreview or Snapshot opens the source, at most
 * once while it stays open. PreviewFrame grabs the newest frame, scales it to 160 x 120 and keeps
 * it in last_, which Snapshot hands out. EncodeJpeg compresses a frame with libjpeg, and libjpeg's
 * errors return by longjmp to a setjmp point and become a std::runtime_error.
 */
#include "mail/capture.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace handset {

namespace {

constexpr int kSnapshotWidth = 160;
constexpr int kSnapshotHeight = 120;

// Nearest-neighbour scaling.
CameraFrame ScaleFrame(const CameraFrame& frame, int width, int height) {
    // A frame already at the target size is returned as a copy, unscaled.
    if (frame.width == width && frame.height == height) return frame;
    CameraFrame out{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        // Integer division picks the source row; from 240 rows down to 120, y = 1 gives sy = 1 *
        // 240 / 120 = 2.
        const int sy = y * frame.height / height;
        for (int x = 0; x < width; ++x) {
            const int sx = x * frame.width / width;
            const unsigned char* from = &frame.rgb[(static_cast<std::size_t>(sy) * frame.width + sx) * 3];
            unsigned char* to = &out.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return out;
}

// A black picture for a preview that shows nothing.
CameraFrame BlankFrame(int width, int height) {
    return {width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 3, 0)};
}

}  // namespace

CaptureCamera::CaptureCamera(std::unique_ptr<FrameSource> source) : source_(std::move(source)) {}

CaptureCamera::~CaptureCamera() {
    if (open_) source_->Close();
}

// Only checks that a device exists; opening waits for StartPreview or Snapshot.
bool CaptureCamera::Connect() { return source_->Present(); }

void CaptureCamera::StartPreview() {
    // A failed Open leaves open_ false, so the next call tries again; the preview flag is set
    // either way.
    if (!open_) open_ = source_->Open();
    previewing_ = true;
}

const CameraFrame& CaptureCamera::PreviewFrame() {
    CameraFrame frame;
    // A failed or empty grab leaves last_ as it was, so the preview repeats the last picture.
    if (open_ && source_->Grab(frame) && !frame.empty()) last_ = ScaleFrame(frame, kSnapshotWidth, kSnapshotHeight);
    return last_;
}

CameraFrame CaptureCamera::Snapshot() {
    if (!open_) open_ = source_->Open();
    // A device that shows nothing gives the empty panel's picture.
    const CameraFrame& frame = PreviewFrame();
    // Before any frame has arrived, a black 160 x 120 picture stands in.
    return frame.empty() ? BlankFrame(kSnapshotWidth, kSnapshotHeight) : frame;
}

void CaptureCamera::Disconnect() {
    if (open_) source_->Close();
    open_ = false;
    previewing_ = false;
}

namespace {

// libjpeg is C: its errors come back through longjmp, never through an exception.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JumpOnError(j_common_ptr info) {
    // The cast holds because manager is the first member of JpegError and info->err points at it.
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    // Returns to the setjmp in Compress with the value 1.
    std::longjmp(error->jump, 1);
}

// Compresses into a malloc'ed buffer; false with the library's message on failure.
bool Compress(const CameraFrame& frame, int quality, unsigned char** buffer, unsigned long* size, JpegError& error) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnError;
    // setjmp returns nonzero only when JumpOnError jumps back here.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates the output buffer and sets its size; EncodeJpeg frees it.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(frame.width);
    info.image_height = static_cast<JDIMENSION>(frame.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline JPEG.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<unsigned char*>(&frame.rgb[static_cast<std::size_t>(info.next_scanline) * frame.width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::string EncodeJpeg(const CameraFrame& frame, int quality) {
    // Checks that every row is present, so Compress never reads past the end of rgb.
    if (frame.empty() || frame.rgb.size() < static_cast<std::size_t>(frame.width) * frame.height * 3)
        throw std::runtime_error("JPEG: no picture");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    JpegError error{};
    const bool ok = Compress(frame, quality, &buffer, &size, error);
    std::string bytes = ok ? std::string(reinterpret_cast<const char*>(buffer), size) : std::string();
    // The buffer is freed on both success and failure; it stays null if libjpeg never allocated
    // one.
    std::free(buffer);
    if (!ok) throw std::runtime_error(std::string("JPEG: ") + error.message);
    return bytes;
}

}  // namespace handset
