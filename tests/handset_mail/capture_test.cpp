/*
 * Tests CaptureCamera through a queue-backed FrameSource that counts opens and closes and hands
 * out queued frames. The camera owns the source and opens it once when preview starts. Each
 * grabbed frame is scaled to a 160 by 120 preview by taking the source pixel under each preview
 * pixel, and the last preview is kept when no frame arrives. A snapshot copies that preview, or is
 * black if the device never gave one, and the JPEG test reads the encoder's output back through a
 * small segment walker.
 */
#include "mail/capture.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using handset::CameraFrame;

// Frames from a queue, as a test stands in for the device.
class QueueSource : public handset::FrameSource {
public:
    // present is what Present reports; connects is what Open returns.
    bool present = true;
    bool connects = true;
    int opens = 0;
    int closes = 0;
    std::deque<CameraFrame> frames;

    bool Present() override { return present; }
    bool Open() override {
        ++opens;
        return connects;
    }
    bool Grab(CameraFrame& frame) override {
        // An empty queue means no new frame.
        if (frames.empty()) return false;
        frame = frames.front();
        frames.pop_front();
        return true;
    }
    void Close() override { ++closes; }
};

CameraFrame Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    CameraFrame f{width, height, {}};
    // Packed rows of RGB triples, width times height of them.
    for (int i = 0; i < width * height; ++i) f.rgb.insert(f.rgb.end(), {r, g, b});
    return f;
}

// Width and height from the JPEG's start-of-frame segment.
std::pair<int, int> JpegSize(const std::string& jpeg) {
    // Starts after the two-byte start-of-image marker; each segment is FF, a marker byte and a
    // big-endian length that counts itself, so the next one begins 2 + length further on; i + 9
    // keeps bytes up to i + 8 in range.
    for (std::size_t i = 2; i + 9 < jpeg.size();) {
        if (static_cast<unsigned char>(jpeg[i]) != 0xFF) return {0, 0};
        const unsigned char marker = static_cast<unsigned char>(jpeg[i + 1]);
        const int length = (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        // Baseline start-of-frame: precision at i + 4, then height and width as big-endian pairs.
        if (marker == 0xC0) {
            const int h = (static_cast<unsigned char>(jpeg[i + 5]) << 8) | static_cast<unsigned char>(jpeg[i + 6]);
            const int w = (static_cast<unsigned char>(jpeg[i + 7]) << 8) | static_cast<unsigned char>(jpeg[i + 8]);
            return {w, h};
        }
        i += 2 + static_cast<std::size_t>(length);
    }
    return {0, 0};
}

TEST(CaptureCamera, PreviewAndSnapshotShowTheNewestFrameAt160By120) {
    auto source = std::make_unique<QueueSource>();
    QueueSource& feed = *source;
    // feed stays usable because the camera owns and keeps the source.
    handset::CaptureCamera camera(std::move(source));
    EXPECT_TRUE(camera.Connect());
    EXPECT_TRUE(camera.PreviewFrame().empty());  // not previewing yet: the device stays closed
    camera.StartPreview();
    camera.StartPreview();  // a second connection changes nothing
    EXPECT_EQ(feed.opens, 1);
    feed.frames.push_back(Solid(640, 480, 255, 0, 0));
    // A 640 by 480 red frame is scaled down to 160 by 120 and keeps its red.
    const CameraFrame& preview = camera.PreviewFrame();
    EXPECT_EQ(preview.width, 160);
    EXPECT_EQ(preview.height, 120);
    EXPECT_EQ(preview.rgb[0], 255);
    // No new frame: the preview keeps the last picture, and the snapshot is that picture.
    const CameraFrame shot = camera.Snapshot();
    EXPECT_EQ(shot.rgb, preview.rgb);
    // Disconnect closes the device once and ends preview.
    camera.Disconnect();
    EXPECT_EQ(feed.closes, 1);
    EXPECT_FALSE(camera.Previewing());
}

TEST(CaptureCamera, DeviceThatShowsNothingGivesABlankSnapshot) {
    auto source = std::make_unique<QueueSource>();
    // Open fails, so no frame is ever grabbed; the snapshot is 160 * 120 * 3 = 57600 zero bytes.
    source->connects = false;
    handset::CaptureCamera camera(std::move(source));
    camera.StartPreview();
    const CameraFrame shot = camera.Snapshot();
    EXPECT_EQ(shot.width, 160);
    EXPECT_EQ(shot.height, 120);
    EXPECT_EQ(std::count(shot.rgb.begin(), shot.rgb.end(), 0), 160 * 120 * 3);
}

TEST(CaptureCamera, NoDeviceMeansNoCaptureWindow) {
    auto source = std::make_unique<QueueSource>();
    source->present = false;
    EXPECT_FALSE(handset::CaptureCamera(std::move(source)).Connect());
}

TEST(Jpeg, EncodesTheFrameAtQualityHundred) {
    CameraFrame frame = Solid(160, 120, 10, 200, 30);
    const std::string best = handset::EncodeJpeg(frame, 100);
    EXPECT_EQ(best.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(best.substr(best.size() - 2), "\xFF\xD9");
    EXPECT_EQ(JpegSize(best), std::make_pair(160, 120));
    // Quality 100 keeps more than the library's default.
    for (std::size_t i = 0; i < frame.rgb.size(); i += 7) frame.rgb[i] = static_cast<unsigned char>(i * 31);
    EXPECT_GT(handset::EncodeJpeg(frame, 100).size(), handset::EncodeJpeg(frame, 75).size());
    // An empty frame cannot be encoded.
    EXPECT_THROW(handset::EncodeJpeg(CameraFrame{}, 100), std::runtime_error);
}

TEST(CaptureCamera, ThePreviewTakesTheSourcePixelUnderEachPixel) {
    // 240 x 180 is one and a half times 160 x 120: pixel (x, y) shows source pixel
    // (1.5 x, 1.5 y) rounded down, whose red and green hold its column and row.
    CameraFrame frame{240, 180, {}};
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 240; ++x)
            frame.rgb.insert(frame.rgb.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0});
    auto source = std::make_unique<QueueSource>();
    source->frames.push_back(frame);
    handset::CaptureCamera camera(std::move(source));
    camera.StartPreview();
    const CameraFrame& preview = camera.PreviewFrame();
    ASSERT_EQ(preview.width, 160);
    ASSERT_EQ(preview.height, 120);
    ASSERT_EQ(preview.rgb.size(), 160u * 120u * 3u);
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const unsigned char* pixel = &preview.rgb[(static_cast<std::size_t>(y) * 160 + x) * 3];
            // For x = 3 the expected red is 9 / 2 = 4.
            if (pixel[0] != 3 * x / 2 || pixel[1] != 3 * y / 2) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(preview.rgb[(1 * 160 + 1) * 3], 1);  // (1, 1) shows (1, 1), not (2, 2)
    EXPECT_EQ(preview.rgb[(3 * 160 + 3) * 3 + 1], 4);
}

}  // namespace
