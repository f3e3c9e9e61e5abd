// The online services' work on the main thread besides waiting for the network: building an
// upload (the avatar as JPEG, two bzip2 streams, the digest) and decoding a full online list.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "settings/Player_Profile.h"
#include "online/Online_Scores.h"
#include "base/Image.h"

namespace {

// Appends the four bytes of the value in the host's byte order, so on a little-endian machine 3 is
// written as 03 00 00 00.
void append_i32(std::vector<uint8_t>& out, int32_t v)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), b, b + 4);
}

// Writes a 32-bit length followed by the characters with no terminator, so "abc" takes 4 + 3 = 7
// bytes.
void append_counted(std::vector<uint8_t>& out, const std::string& text)
{
    append_i32(out, static_cast<int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// 100 entries with full names and comments and 256 statistics pairs each (the largest list).
std::vector<uint8_t> full_list()
{
    // Each entry takes 13 × 4 + 19 + 259 + 4 + 256 × 12 + 28 = 3434 bytes, so with the three
    // leading numbers the reply holds 12 + 100 × 3434 = 343412 bytes.
    std::vector<uint8_t> out;
    append_i32(out, 0);
    append_i32(out, 100);
    append_i32(out, 3);
    for (int e = 0; e < 100; ++e) {
        for (int w = 0; w < 13; ++w)
            append_i32(out, e * 13 + w);
        append_counted(out, std::string(15, 'n'));
        append_counted(out, std::string(255, 'c'));
        // A count of 256, then 256 triples (k, k, 2k).
        append_i32(out, 256);
        for (int k = 0; k < 256; ++k) {
            append_i32(out, k);
            append_i32(out, k);
            append_i32(out, 2 * k);
        }
        append_counted(out, std::string(24, 's'));
    }
    return out;
}

} // namespace

static void BM_BuildUploadForm(benchmark::State& state)
{
    // The listener drops every message, so logging from the upload build does not mix with the
    // benchmark output; the empty listener at the end resets it.
    set_log_listener([](bool, const std::string&) {});
    auto profile = std::make_unique<Profile_online>();
    std::memset(profile.get(), 0, sizeof *profile);
    // Fills the avatar with values that rise across each run of 384 bytes and shift from run to
    // run, so the JPEG encoder gets varied content rather than the zeros left by the memset.
    for (size_t i = 0; i < sizeof profile->avatar; ++i)
        profile->avatar[i] = static_cast<uint8_t>((i % 384) * 2 / 3 + (i / 384) % 7);
    Score_Record record;
    record.score = 4321;
    record.set_name("Somebody");
    std::vector<Form_Field> fields;
    for (auto _ : state) {
        // A fresh copy on each pass, so that any change the call makes to the record does not
        // carry into the next pass.
        Score_Record r = record;
        benchmark::DoNotOptimize(build_score_upload_form(r, *profile, encode_jpeg_to_memory, fields));
    }
    set_log_listener({});
}
BENCHMARK(BM_BuildUploadForm)->Unit(benchmark::kMillisecond);

static void BM_DecodeFullOnlineList(benchmark::State& state)
{
    const std::vector<uint8_t> reply = full_list();
    std::vector<Score_Record> out;
    for (auto _ : state) {
        // Clearing the list first makes each decode start from an empty list, so the list does not
        // grow across iterations.
        out.clear();
        benchmark::DoNotOptimize(decode_online_score_list(reply.data(), reply.size(), out));
    }
    // Counts the whole reply (343412 bytes) once for each iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_DecodeFullOnlineList)->Unit(benchmark::kMicrosecond);
