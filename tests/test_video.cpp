// The video recorder's files, read by a real player's tools (ffprobe and ffmpeg): the RIFF
// structure adds up, frame count, size and rate are what was recorded, every frame decodes and
// uncompressed frames come back byte for byte at any width. Whatever ends a recording (its
// close, the recorder's end, a full disk, a process that dies mid-way), the file plays up to its
// last whole frame. Frames go in at 25 per second of wall time whatever the drawing's rate, so
// that a recording plays as long as it was played.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "render/AviRecorder.h"
#include "render/Recording_Schedule.h"
#include "tests/Avi_Probe.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Files.h"

namespace {

// A frame whose every byte tells its frame, row, column and channel apart.
std::vector<uint8_t> pattern_frame(int width, int height, int frame)
{
    std::vector<uint8_t> bgr(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                bgr[(size_t(y) * width + x) * 3 + k] = uint8_t(x * 7 + y * 13 + k * 71 + frame * 31);
    return bgr;
}

// Smooth areas (which JPEG keeps well): a bright top half, a dark bottom half, a frame-dependent
// blue.
std::vector<uint8_t> blocks_frame(int width, int height, int frame)
{
    std::vector<uint8_t> bgr(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &bgr[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(40 + 20 * frame);
            p[1] = y >= height / 2 ? 220 : 30;
            p[2] = x >= width / 2 ? 200 : 60;
        }
    return bgr;
}

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::string fourcc_at(const std::vector<uint8_t>& b, size_t at)
{
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}

// Walks the file as a reader does: the RIFF size is the file's, the headers say `frames`, the
// movi list holds that many chunks and the index points at each of them.
void expect_riff_structure(const std::string& path, int frames, bool indexed)
{
    const std::vector<uint8_t> b = read_bytes(path);
    ASSERT_GE(b.size(), 224u);
    EXPECT_EQ(fourcc_at(b, 0), "RIFF");
    EXPECT_EQ(u32_at(b, 4), b.size() - 8);
    EXPECT_EQ(fourcc_at(b, 8), "AVI ");
    EXPECT_EQ(fourcc_at(b, 24), "avih");
    EXPECT_EQ(u32_at(b, 32), 40000u) << "25 frames per second";
    EXPECT_EQ(u32_at(b, 44) & 0x10u, indexed ? 0x10u : 0u);
    EXPECT_EQ(u32_at(b, 48), uint32_t(frames));
    EXPECT_EQ(fourcc_at(b, 108), "vids");
    EXPECT_EQ(u32_at(b, 128), 1u);
    EXPECT_EQ(u32_at(b, 132), 25u);
    EXPECT_EQ(u32_at(b, 140), uint32_t(frames));
    EXPECT_EQ(fourcc_at(b, 164), "strf");
    EXPECT_EQ(fourcc_at(b, 212), "LIST");
    EXPECT_EQ(fourcc_at(b, 220), "movi");
    const size_t movi_end = 220 + u32_at(b, 216);
    std::vector<size_t> chunks;
    for (size_t at = 224; at + 8 <= movi_end;) {
        chunks.push_back(at);
        const uint32_t size = u32_at(b, at + 4);
        at += 8 + size + (size & 1);
    }
    EXPECT_EQ(chunks.size(), size_t(frames));
    if (!indexed) {
        EXPECT_EQ(movi_end, b.size());
        return;
    }
    ASSERT_EQ(fourcc_at(b, movi_end), "idx1");
    ASSERT_EQ(u32_at(b, movi_end + 4), 16u * frames);
    EXPECT_EQ(movi_end + 8 + 16 * size_t(frames), b.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        const size_t entry = movi_end + 8 + 16 * i;
        EXPECT_EQ(fourcc_at(b, entry), fourcc_at(b, chunks[i]));
        EXPECT_EQ(u32_at(b, entry + 4), 0x10u) << "every frame is a key frame";
        EXPECT_EQ(220 + u32_at(b, entry + 8), chunks[i]);
        EXPECT_EQ(u32_at(b, entry + 12), u32_at(b, chunks[i] + 4));
    }
}

// ffprobe reads the file without complaint and finds what was recorded.
void expect_probed(const std::string& path, const char* codec, int width, int height, int frames)
{
    const Probed_Video v = probe_video(path);
    EXPECT_TRUE(v.ok) << v.errors;
    EXPECT_EQ(v.codec, codec);
    EXPECT_EQ(v.width, width);
    EXPECT_EQ(v.height, height);
    EXPECT_EQ(v.rate, "25/1");
    EXPECT_EQ(v.frames, frames);
}

bool choose(Avi_Codec chosen, Avi_Codec& codec)
{
    codec = chosen;
    return true;
}

class Video : public ::testing::Test {
protected:
    Temp_Dir dir_;
    Scoped_Cwd cwd_{dir_.path()};
};

} // namespace

TEST_F(Video, UncompressedFramesComeBackByteForByteAtAnyWidth)
{
    const int widths[] = {1, 2, 3, 4, 5, 201, 1023};
    for (int width : widths) {
        SCOPED_TRACE("width " + std::to_string(width));
        const int height = 7;
        const std::string name = "w" + std::to_string(width) + ".avi";
        AviRecorder recorder(width, height);
        recorder.choose_codec = [](Avi_Codec& c) { return choose(Avi_Codec::uncompressed, c); };
        ASSERT_TRUE(recorder.open(name));
        std::vector<std::vector<uint8_t>> written;
        for (int f = 0; f < 4; ++f) {
            written.push_back(pattern_frame(width, height, f));
            ASSERT_TRUE(recorder.write_frame(written.back().data(), written.back().size()));
        }
        EXPECT_EQ(recorder.frame_index, 4);
        recorder.close();
        expect_riff_structure(name, 4, true);

        expect_probed(name, "rawvideo", width, height, 4);
        std::string errors;
        const auto decoded = decode_video(name, width, height, errors);
        EXPECT_EQ(errors, "");
        EXPECT_EQ(decoded, written);
    }
}

TEST_F(Video, MotionJpegFramesDecodeTheRightWayUp)
{
    const int width = 64, height = 48;
    AviRecorder recorder(width, height);
    recorder.choose_codec = [](Avi_Codec& c) { return choose(Avi_Codec::motion_jpeg, c); };
    ASSERT_TRUE(recorder.open("mjpeg.avi"));
    for (int f = 0; f < 5; ++f) {
        const std::vector<uint8_t> frame = blocks_frame(width, height, f);
        ASSERT_TRUE(recorder.write_frame(frame.data(), frame.size()));
    }
    recorder.close();
    expect_riff_structure("mjpeg.avi", 5, true);

    expect_probed("mjpeg.avi", "mjpeg", width, height, 5);
    std::string errors;
    const auto decoded = decode_video("mjpeg.avi", width, height, errors);
    EXPECT_EQ(errors, "");
    ASSERT_EQ(decoded.size(), 5u);
    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const std::vector<uint8_t> expected = blocks_frame(width, height, f);
        int worst = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::abs(int(decoded[f][i]) - int(expected[i])));
        // Away from the edges between the areas the picture is smooth.
        for (int y : {8, 40})
            for (int x : {8, 56}) {
                const size_t at = (size_t(y) * width + x) * 3;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(decoded[f][at + k], expected[at + k], 8) << x << "," << y << " channel " << k;
            }
        EXPECT_LT(worst, 160);
    }
}

// Cancel in the codec choice records nothing: no file is made and nothing stays open. Without a
// chooser the recording is uncompressed, and the log says so.
TEST_F(Video, ACancelledChoiceRecordsNothingAndNoChooserRecordsUncompressed)
{
    {
        Log_Capture log;
        AviRecorder recorder(8, 8);
        recorder.choose_codec = [](Avi_Codec&) { return false; };
        EXPECT_FALSE(recorder.open("cancel.avi"));
        EXPECT_TRUE(recorder.cancelled);
        EXPECT_FALSE(recorder.is_open());
        EXPECT_FALSE(std::filesystem::exists("cancel.avi"));
        EXPECT_NE(log.out.find("\nrecording cancelled."), std::string::npos);
        EXPECT_EQ(log.err.find("could not select"), std::string::npos);
        const std::vector<uint8_t> frame = pattern_frame(8, 8, 0);
        EXPECT_FALSE(recorder.write_frame(frame.data(), frame.size()));
    }
    Log_Capture log;
    AviRecorder recorder(8, 8);
    ASSERT_TRUE(recorder.open("no_chooser.avi"));
    EXPECT_FALSE(recorder.cancelled);
    EXPECT_NE(log.err.find("\n error: could not select an codec."), std::string::npos);
    EXPECT_EQ(recorder.codec, Avi_Codec::uncompressed);
    const std::vector<uint8_t> frame = pattern_frame(8, 8, 0);
    EXPECT_TRUE(recorder.write_frame(frame.data(), frame.size()));
    recorder.close();
    expect_probed("no_chooser.avi", "rawvideo", 8, 8, 1);
}

TEST_F(Video, OpeningNeverOverwritesAndFailsWithoutLeavingAFile)
{
    write_text(dir_.file("taken.avi"), "someone's file");
    struct Case { const char* name; std::string path; std::string text; };
    const Case cases[] = {
        {"an existing file", "taken.avi", "A disk error occurred while opening the file."},
        {"a missing folder", "no/such/folder.avi", "A disk error occurred while opening the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        AviRecorder recorder(8, 8);
        EXPECT_FALSE(recorder.open(c.path));
        EXPECT_FALSE(recorder.is_open());
        EXPECT_EQ(recorder.last_error, c.text);
        EXPECT_NE(log.err.find("AVI Engine failed to initialize. Check filename " + c.path), std::string::npos);
    }
    EXPECT_EQ(read_bytes(dir_.file("taken.avi")), bytes_of("someone's file"));
}

TEST_F(Video, SizesWhoseFrameCannotFitTheFileAreRefused)
{
    // One padded frame of 24-bit rows, the headers and the index must stay below the file's
    // limit. 16384 x 21845 is the tallest such frame of that width.
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        bool opens;
    };
    const Case cases[] = {
        {"small", 8, 6, true},
        {"the largest frame of its width", 16384, 21845, true},
        {"one row more", 16384, 21846, false},
        {"a frame that makes the file 1 GiB less a row", 256, 1398100, true},
        {"a frame that makes the file exactly 1 GiB", 256, 1398101, false},
        {"a 32-bit row stride wraps to 4 bytes", 0x55555556, 1, false},
        {"the widest width", 0x7FFFFFFF, 1, false},
        {"the tallest height", 1, 0x7FFFFFFF, false},
        {"20000 x 20000", 20000, 20000, false},
        {"no width", 0, 6, false},
        {"a negative height", 8, -6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + ".avi";
        Log_Capture log;
        AviRecorder recorder(c.width, c.height);
        EXPECT_EQ(recorder.open(name), c.opens);
        EXPECT_EQ(platform::file_exists(name), c.opens);
        EXPECT_EQ(log.err.find("does not fit an AVI file") != std::string::npos, !c.opens) << log.err;
    }
}

// The headers' narrow fields at the edges of what they hold: the stream header's frame rectangle
// is signed 16-bit, the main header's time between frames whole microseconds. They saturate.
TEST_F(Video, HeaderFieldsSaturateAtTheEdgesOfTheirWidth)
{
    struct Case {
        const char* name;
        int32_t width, height, rate;
        uint16_t right, bottom; // of the frame rectangle
        uint32_t microseconds;
    };
    const Case cases[] = {
        {"ordinary", 640, 480, 25, 640, 480, 40000},
        {"the widest rectangle", 32767, 2, 25, 32767, 2, 40000},
        {"32768 wide", 32768, 2, 25, 32767, 2, 40000},
        {"65536 tall", 2, 65536, 25, 2, 32767, 40000},
        {"a million frames a second", 4, 4, 1000000, 4, 4, 1},
        {"two million frames a second", 4, 4, 2000000, 4, 4, 1},
        {"the highest rate", 4, 4, 0x7FFFFFFF, 4, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".avi";
        Avi_Writer writer;
        ASSERT_TRUE(writer.open(name, c.width, c.height, c.rate, Avi_Codec::uncompressed));
        writer.finish();
        const std::vector<uint8_t> b = read_bytes(name);
        ASSERT_GE(b.size(), 224u);
        EXPECT_EQ(u32_at(b, 32), c.microseconds);
        EXPECT_EQ(u32_at(b, 132), uint32_t(c.rate));
        EXPECT_EQ(u32_at(b, 156), 0u) << "left and top";
        EXPECT_EQ(field_at<uint16_t>(b, 160), c.right);
        EXPECT_EQ(field_at<uint16_t>(b, 162), c.bottom);
        EXPECT_EQ(u32_at(b, 64), uint32_t(c.width)) << "the main header's width is 32-bit";
        EXPECT_EQ(u32_at(b, 68), uint32_t(c.height));
    }
}

TEST_F(Video, FramesOfAnotherSizeAreRefusedAndNotCounted)
{
    AviRecorder recorder(8, 6);
    recorder.choose_codec = [](Avi_Codec& c) { return choose(Avi_Codec::uncompressed, c); };
    ASSERT_TRUE(recorder.open("sizes.avi"));
    const std::vector<uint8_t> good = pattern_frame(8, 6, 0);
    const std::vector<uint8_t> wider = pattern_frame(9, 6, 0);
    Log_Capture log;
    EXPECT_TRUE(recorder.write_frame(good.data(), good.size()));
    EXPECT_FALSE(recorder.write_frame(wider.data(), wider.size()));
    EXPECT_NE(log.err.find("\n error writing frame to stream !"), std::string::npos);
    EXPECT_EQ(recorder.frame_index, 1);
    recorder.close();
    expect_riff_structure("sizes.avi", 1, true);
}

TEST_F(Video, NextNameSkipsEverythingThatExists)
{
    struct Case { const char* name; std::vector<std::string> present; const char* next; };
    const Case cases[] = {
        {"none", {}, "output0.avi"},
        {"0 and 1", {"output0.avi", "output1.avi"}, "output2.avi"},
        {"0 and 2", {"output0.avi", "output2.avi"}, "output1.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Dir dir;
        Scoped_Cwd cwd(dir.path());
        for (const std::string& name : c.present)
            write_text(dir.file(name), "x");
        EXPECT_EQ(next_free_avi_name(), c.next);
    }
    // A file nobody may read is still someone's file.
    write_text(dir_.file("output0.avi"), "x");
    chmod(dir_.file("output0.avi").c_str(), 0);
    EXPECT_EQ(next_free_avi_name(), "output1.avi");
}

TEST_F(Video, TheFilePlaysAtEveryMomentOfARecording)
{
    // What a dying process leaves: the file as it stands between two frames.
    AviRecorder recorder(16, 8);
    recorder.choose_codec = [](Avi_Codec& c) { return choose(Avi_Codec::motion_jpeg, c); };
    ASSERT_TRUE(recorder.open("live.avi"));
    for (int f = 0; f < 3; ++f) {
        const std::vector<uint8_t> frame = blocks_frame(16, 8, f);
        ASSERT_TRUE(recorder.write_frame(frame.data(), frame.size()));
    }
    write_bytes(dir_.file("snapshot.avi"), read_bytes(dir_.file("live.avi")));
    expect_riff_structure("snapshot.avi", 3, false);
    expect_probed("snapshot.avi", "mjpeg", 16, 8, 3);
}

TEST_F(Video, ARecorderThatEndsWhileOpenLeavesAFinishedFile)
{
    {
        AviRecorder recorder(8, 8);
        ASSERT_TRUE(recorder.open("dropped.avi"));
        const std::vector<uint8_t> frame = pattern_frame(8, 8, 1);
        ASSERT_TRUE(recorder.write_frame(frame.data(), frame.size()));
    }
    expect_riff_structure("dropped.avi", 1, true);
    expect_probed("dropped.avi", "rawvideo", 8, 8, 1);
}

// A full disk, as the file-size limit of the process makes one: the frame that does not fit is
// refused, the file ends at the last whole frame and plays, with the index when it fits.
TEST_F(Video, AFullDiskEndsTheFileAtItsLastWholeFrame)
{
    const int width = 32, height = 16;
    const size_t chunk = 8 + size_t(width) * 3 * height;
    struct Case { const char* name; size_t limit; int frames; bool indexed; };
    const Case cases[] = {
        {"room for three frames and the index", 224 + 3 * chunk + 8 + 16 * 3 + 100, 3, true},
        {"room for three frames but not the index", 224 + 3 * chunk + 20, 3, false},
        {"no room for a frame (an empty index fits)", 224 + 100, 0, true},
    };
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "full" + std::to_string(c.limit) + ".avi";
        AviRecorder recorder(width, height);
        ASSERT_TRUE(recorder.open(name));
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        int written = 0;
        bool refused = false;
        for (int f = 0; f < 10 && !refused; ++f) {
            const std::vector<uint8_t> frame = pattern_frame(width, height, f);
            if (recorder.write_frame(frame.data(), frame.size()))
                ++written;
            else
                refused = true;
        }
        recorder.close();
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_TRUE(refused);
        EXPECT_EQ(written, c.frames);
        EXPECT_EQ(recorder.frame_index, c.frames);
        expect_riff_structure(name, c.frames, c.indexed);
        if (c.frames > 0)
            expect_probed(name, "rawvideo", width, height, c.frames);
    }
    sigaction(SIGXFSZ, &previous, nullptr);
}

namespace {

// Drawn frames at `fps` for `seconds`, the first at 0: the copies the schedule gives each.
std::vector<int32_t> copies_at_rate(double fps, double seconds)
{
    Recording_Schedule schedule(25);
    std::vector<int32_t> copies;
    for (int k = 0; k <= int(std::lround(fps * seconds)); ++k)
        copies.push_back(schedule.frames_due(k / fps));
    return copies;
}

} // namespace

// Whatever the drawing's rate, 25 frames go in per second of wall time: a faster drawing's frames
// are skipped, a slower one's written again.
TEST(Recording_Schedule, TwentyFiveFramesGoInPerSecondAtAnyDrawingRate)
{
    struct Case { double fps; int32_t most_copies; };
    const Case cases[] = {{10, 3}, {25, 1}, {60, 1}, {95, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.fps)) + " drawn frames per second");
        const std::vector<int32_t> copies = copies_at_rate(c.fps, 10.0);
        int64_t written = 0;
        for (size_t k = 0; k < copies.size(); ++k) {
            written += copies[k];
            // After the frame drawn at t, the file holds the frames due at 0, 1/25, ..., t.
            EXPECT_EQ(written, int64_t(std::floor(double(k) / c.fps * 25.0 + 1e-6)) + 1) << "frame " << k;
            EXPECT_LE(copies[k], c.most_copies) << "frame " << k;
        }
        // 10 s played: 250 frames after the first, 10 s of file at 25 per second.
        EXPECT_EQ(written, 251);
        // Second by second of wall time, 25 frames (the first second also holds the frame at 0).
        for (int second = 1; second < 10; ++second) {
            int64_t in_second = 0;
            for (size_t k = 0; k < copies.size(); ++k)
                if (double(k) / c.fps > second && double(k) / c.fps <= second + 1)
                    in_second += copies[k];
            EXPECT_EQ(in_second, 25) << "second " << second;
        }
    }
}

TEST(Recording_Schedule, UnevenFramesAndPausesCountAsTheGameRanThem)
{
    // Frames 5 ms and 16 ms apart in turn (about 95 per second): 25 a second all the same.
    Recording_Schedule uneven(25);
    double t = 0;
    int64_t written = uneven.frames_due(t);
    for (int k = 1; t < 9.99; ++k) {
        t += k % 2 ? 0.005 : 0.016;
        written += uneven.frames_due(t);
    }
    EXPECT_EQ(written, int64_t(std::floor(t * 25 + 1e-6)) + 1);

    // A pause of 3 s counts as the main loop's 0.2 s: 5 frames, then 25 a second again. A clock
    // that stands still or runs back gives no frame.
    Recording_Schedule paused(25);
    EXPECT_EQ(paused.frames_due(10.0), 1);
    EXPECT_EQ(paused.frames_due(10.04), 1);
    EXPECT_EQ(paused.frames_due(13.04), 5);
    EXPECT_EQ(paused.frames_due(13.04), 0);
    EXPECT_EQ(paused.frames_due(13.0), 0);
    int64_t next_second = 0;
    for (int k = 1; k <= 25; ++k)
        next_second += paused.frames_due(13.04 + 0.04 * k);
    EXPECT_EQ(next_second, 25);
    EXPECT_EQ(paused.scheduled(), 32);
}

// The recorder on a controlled clock: frames drawn 10 and 60 times a second for 10 s give files
// that play 10 s, each frame the last one drawn by its time.
TEST_F(Video, ARecordingPlaysAsLongAsItWasPlayedAtAnyDrawingRate)
{
    const int width = 16, height = 8;
    for (int fps : {10, 60}) {
        SCOPED_TRACE(std::to_string(fps) + " drawn frames per second");
        const std::string name = "rate" + std::to_string(fps) + ".avi";
        double now = 100.0;
        AviRecorder recorder(width, height);
        recorder.clock = [&now] { return now; };
        ASSERT_TRUE(recorder.open(name));
        std::vector<int> written_frames; // the drawn frame of each frame in the file
        for (int k = 0; k <= 10 * fps; ++k) {
            now = 100.0 + double(k) / fps;
            const int32_t copies = recorder.frames_due();
            if (copies == 0)
                continue;
            const std::vector<uint8_t> frame = pattern_frame(width, height, k);
            ASSERT_TRUE(recorder.write_frame(frame.data(), frame.size(), copies));
            written_frames.insert(written_frames.end(), size_t(copies), k);
        }
        recorder.close();
        EXPECT_EQ(recorder.frame_index, 251);
        const Probed_Video v = probe_video(name);
        EXPECT_TRUE(v.ok) << v.errors;
        EXPECT_EQ(v.frames, 251);
        EXPECT_NEAR(v.duration, 10.0, 0.2);

        std::string errors;
        const auto decoded = decode_video(name, width, height, errors);
        ASSERT_EQ(decoded.size(), 251u) << errors;
        for (size_t j = 0; j < decoded.size(); ++j) {
            // Frame j is due at j / 25 s and shows the first frame drawn at or after that time.
            const int drawn = int(std::ceil(double(j) * fps / 25.0 - 1e-9));
            ASSERT_EQ(written_frames[j], drawn) << "frame " << j;
            EXPECT_EQ(decoded[j], pattern_frame(width, height, drawn)) << "frame " << j;
        }
    }
}

TEST_F(Video, AMotionJpegFrameWrittenSeveralTimesIsEncodedOnceAndCountedEachTime)
{
    AviRecorder recorder(16, 8);
    recorder.choose_codec = [](Avi_Codec& c) { return choose(Avi_Codec::motion_jpeg, c); };
    ASSERT_TRUE(recorder.open("copies.avi"));
    const std::vector<uint8_t> first = blocks_frame(16, 8, 0), second = blocks_frame(16, 8, 3);
    ASSERT_TRUE(recorder.write_frame(first.data(), first.size(), 3));
    ASSERT_TRUE(recorder.write_frame(second.data(), second.size(), 2));
    EXPECT_EQ(recorder.frame_index, 5);
    recorder.close();
    expect_riff_structure("copies.avi", 5, true);
    std::string errors;
    const auto decoded = decode_video("copies.avi", 16, 8, errors);
    ASSERT_EQ(decoded.size(), 5u) << errors;
    EXPECT_EQ(decoded[0], decoded[2]);
    EXPECT_EQ(decoded[3], decoded[4]);
    EXPECT_NE(decoded[2], decoded[3]);
}
