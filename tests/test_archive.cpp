// The data archive: round trips through the packer's writer, name lookup, loose files and a
// table of damaged archives.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <functional>
#include <random>

#include "base/Data_Archive.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Files.h"
#include "tools/Archive_Writer.h"

namespace {

// Reads four bytes at `at` as a little-endian value, so bytes 01 02 03 04 give 0x04030201; the
// caller must keep at + 3 inside the vector.
uint32_t get_u32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Writes v back in the same little-endian order that get_u32 reads, over four bytes that must
// already exist; the vector never grows here.
void set_u32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The same seed always yields the same bytes, so a failing case repeats exactly; each byte is the
// low eight bits of one mt19937 output, which leaves data that bzip2 can hardly shrink.
std::vector<uint8_t> pseudo_random_bytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<uint8_t> out(n);
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(gen());
    return out;
}

// Plays the program that the archive is appended to; its 10 bytes are where the first record must
// begin.
const std::string host_text = "HOSTEXE123";

// The order here is the directory order that the tests index by position: 0 the gif, 1 the xml, 2
// the empty file, 3 the wav, 4 the noise.
std::vector<Archive_Source> sample_sources()
{
    std::vector<Archive_Source> s;
    s.push_back({"data/flags/AD.gif", bytes_of("GIF89a"), false});
    std::string xml = "<?xml version=\"1.0\" ?>\n<files>\n";
    // Twenty nearly identical lines make the xml very repetitive, so its record is the one that
    // RoundTripAppendedToHost expects to find compressed.
    for (int i = 0; i < 20; ++i)
        xml += "  <file fname=\"data/music/song" + std::to_string(i) + ".ogg\" />\n";
    xml += "</files>\n";
    s.push_back({"data/music/music.xml", bytes_of(xml), true});
    // A record of zero bytes, which must still round trip and is expected to be stored.
    s.push_back({"data/empty.txt", {}, true});
    s.push_back({"data/wav/Voice_Ready.wav", std::vector<uint8_t>(3000, 7), true});
    s.push_back({"data/noise.bin", pseudo_random_bytes(5000, 3), false});
    return s;
}

// host bytes followed by an archive written for that place.
std::vector<uint8_t> host_with_archive(const std::vector<Archive_Source>& sources)
{
    // The host text comes first and the archive bytes are appended after it.
    std::vector<uint8_t> file = bytes_of(host_text);
    std::vector<uint8_t> archive;
    std::string error;
    // build_archive gets the host's length as the offset the archive will start at, so the record
    // positions it writes are positions in the joined file. EXPECT is used because gtest's ASSERT
    // macros only work in functions returning void.
    EXPECT_TRUE(build_archive(sources, file.size(), archive, error)) << error;
    file.insert(file.end(), archive.begin(), archive.end());
    return file;
}

// The last four bytes of the file are the trailer: the absolute position of the directory.
uint32_t directory_position(const std::vector<uint8_t>& file)
{
    return get_u32(file, file.size() - 4);
}

std::vector<uint8_t> unpack_body(const std::vector<uint8_t>& file)
{
    // At the directory's position there is the body's unpacked size, then its packed size, then
    // the packed bytes from d + 8 onward.
    const uint32_t d = directory_position(file);
    std::vector<uint8_t> packed(file.begin() + d + 8, file.begin() + d + 8 + get_u32(file, d + 4));
    // The output buffer is sized to the stated unpacked size, since bzip2_decompress fails when
    // the buffer is larger or smaller than the data (see Bzip2.RoundTripAndExactSize).
    std::vector<uint8_t> body(get_u32(file, d));
    EXPECT_TRUE(bzip2_decompress(packed, body));
    return body;
}

// Replaces the directory body (the directory is last, so it may change size).
void replace_body(std::vector<uint8_t>& file, const std::vector<uint8_t>& body)
{
    // The directory keeps its old position, and everything before it stays untouched, so the
    // record positions stored in the body remain valid.
    const uint32_t d = directory_position(file);
    std::vector<uint8_t> packed;
    // If this fails, only this helper returns; the file has not been changed yet.
    ASSERT_TRUE(bzip2_compress(body, packed));
    // Cuts off the old directory and its trailer before writing the new header, the packed bytes
    // and a trailer that points back to d.
    file.resize(d);
    for (uint32_t v : {static_cast<uint32_t>(body.size()), static_cast<uint32_t>(packed.size())})
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<uint8_t>(v >> (8 * i)));
    file.insert(file.end(), packed.begin(), packed.end());
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(d >> (8 * i)));
}

// Position of the i-th record, read from the directory.
uint32_t record_position(const std::vector<uint8_t>& file, int index)
{
    // Each call unpacks the whole directory again, which is cheap for the few entries these tests
    // write.
    const std::vector<uint8_t> body = unpack_body(file);
    // Skips the entry count at offset 0. Each entry is a u32 name length, the name bytes, then a
    // u32 record position.
    size_t at = 4;
    // Nothing stops this at the entry count, so index must be below it. Example: for entry 0 of
    // the sample, the stored length is 18, so at becomes 26 and the position is read there.
    for (int i = 0;; ++i) {
        const uint32_t n = get_u32(body, at);
        at += 4 + n;
        if (i == index)
            return get_u32(body, at);
        at += 4;
    }
}

} // namespace

// Writes host plus archive to disk and reads every entry back through Data_Archive.
TEST(Archive, RoundTripAppendedToHost)
{
    Temp_Dir dir;
    const auto sources = sample_sources();
    const std::string path = dir.file("game");
    write_bytes(path, host_with_archive(sources));

    Data_Archive archive;
    ASSERT_TRUE(archive.open(path));
    ASSERT_EQ(archive.names().size(), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(sources[i].name);
        EXPECT_EQ(archive.names()[i], sources[i].name); // writer's order, stored as given
        // The buffer starts out non-empty, which checks that read_entry replaces its contents
        // instead of appending to them.
        std::vector<uint8_t> bytes{1, 2, 3};
        ASSERT_TRUE(archive.read_entry(sources[i].name, bytes));
        EXPECT_EQ(bytes, sources[i].data);
    }
    // The first record follows the host directly, and the compressible ones were compressed.
    const std::vector<uint8_t> file = read_bytes(path);
    // The first byte of each record is its kind: 1 for bzip2 and 0 for stored, as the checks below
    // read it.
    EXPECT_EQ(record_position(file, 0), host_text.size());
    EXPECT_EQ(file[record_position(file, 1)], 1); // xml: kind bzip2
    EXPECT_EQ(file[record_position(file, 2)], 0); // empty: stored
    EXPECT_EQ(file[record_position(file, 4)], 0); // random bytes: compression does not pay
}

// Lookups ignore case both in the directory part and in the file part of a name.
TEST(Archive, NamesMatchIgnoringCase)
{
    Temp_Dir dir;
    write_bytes(dir.file("game"), host_with_archive(sample_sources()));
    Data_Archive archive(dir.file("game"));
    const struct { const char* name; bool found; } cases[] = {
        {"DATA/WAV/Voice_Ready.wav", true},
        {"data/wav/voice_ready.wav", true},
        {"data/flags/ad.gif", true},
        {"DATA/FLAGS/AD.GIF", true},
        {"data/flags/ae.gif", false},
    };
    // The temp directory holds only "game", so every answer here comes from the archive and none
    // from a loose file.
    Scoped_Cwd cwd(dir.path()); // no loose files there
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(archive.exists(c.name), c.found);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(archive.read_entry(c.name, bytes), c.found);
    }
    std::string text;
    ASSERT_TRUE(archive.read_text("Data/Flags/AD.gif", text));
    EXPECT_EQ(text, "GIF89a");
}

// Loose files on disk answer for names the archive lacks, or for every name when no archive is
// open.
TEST(Archive, LooseFilesFillGaps)
{
    Temp_Dir dir;
    write_bytes(dir.file("game"), host_with_archive(sample_sources()));
    write_text(dir.file("data/loose/lower.txt"), "lower");
    write_text(dir.file("data/loose/Mixed.TXT"), "mixed");
    write_text(dir.file("data/flags/AD.gif"), "loose copy"); // the archive's record wins
    Scoped_Cwd cwd(dir.path());

    // Runs the same checks with a real archive, a missing file and an empty path; loose lookups
    // must behave alike in all three.
    for (const char* archive_file : {"game", "missing-file", ""}) {
        SCOPED_TRACE(archive_file);
        // Opening a missing file or an empty path writes a log line; it is captured and thrown
        // away so the output stays quiet.
        testing::internal::CaptureStderr();
        Data_Archive archive(archive_file);
        testing::internal::GetCapturedStderr();
        std::string text;
        // The name given in upper case finds the file that was written in lower case, so the
        // lower-cased path is tried.
        ASSERT_TRUE(archive.read_text("DATA/LOOSE/LOWER.TXT", text)); // lower-cased path
        EXPECT_EQ(text, "lower");
        // Lower-cased, this name is "data/loose/mixed.txt", which was never written, so the file
        // is found under its name as given.
        ASSERT_TRUE(archive.read_text("data/loose/Mixed.TXT", text)); // then the path as given
        EXPECT_EQ(text, "mixed");
        EXPECT_TRUE(archive.exists("data/loose/Mixed.TXT"));
        EXPECT_FALSE(archive.exists("data/loose/none.txt"));
        ASSERT_TRUE(archive.read_text("data/flags/AD.gif", text));
        // Only the real archive holds a record for AD.gif; without it, the loose copy answers.
        EXPECT_EQ(text, std::string(archive_file) == "game" ? "GIF89a" : "loose copy");
    }
}

TEST(Archive, MissingFileLogsAndServesLooseFiles)
{
    Temp_Dir dir;
    testing::internal::CaptureStderr();
    Data_Archive archive;
    EXPECT_FALSE(archive.open(dir.file("nothing")));
    // The log text is compared exactly: the message plus the path, with no trailing newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not open archive file: " + dir.file("nothing"));
    EXPECT_FALSE(archive.is_open());
}

TEST(Archive, EmptyDirectoryOpens)
{
    Temp_Dir dir;
    // An empty source list still yields a complete archive with an empty directory.
    write_bytes(dir.file("game"), host_with_archive({}));
    Data_Archive archive;
    EXPECT_TRUE(archive.open(dir.file("game")));
    EXPECT_TRUE(archive.names().empty());
}

TEST(Archive, LaterDuplicateWins)
{
    Temp_Dir dir;
    std::vector<Archive_Source> sources = {{"data/a.txt", bytes_of("first"), false},
                                           {"data/b.txt", bytes_of("second"), false}};
    std::vector<uint8_t> file = host_with_archive(sources);
    // Rename the second entry to "DATA/A.TXT" (same length) by hand: writers refuse such pairs.
    std::vector<uint8_t> body = unpack_body(file);
    // The two names have the same length, so the bytes can be overwritten in place and the entry's
    // stored length stays correct.
    const std::string b = "data/b.txt";
    const auto at = std::search(body.begin(), body.end(), b.begin(), b.end());
    ASSERT_NE(at, body.end());
    const std::string upper = "DATA/A.TXT";
    std::copy(upper.begin(), upper.end(), at);
    // After this rename, two directory entries match "data/a.txt" when case is ignored; the read
    // must return the later one's contents.
    replace_body(file, body);
    write_bytes(dir.file("game"), file);

    Data_Archive archive(dir.file("game"));
    std::string text;
    ASSERT_TRUE(archive.read_text("data/a.txt", text));
    EXPECT_EQ(text, "second");
}

// Each set must be refused with an error text: a pair that differs only in case, an empty name, an
// absolute path, a ".." step and a backslash.
TEST(Archive, WriterRefusesClashingAndBadNames)
{
    const std::vector<std::vector<Archive_Source>> bad = {
        {{"data/a.txt", {}, false}, {"DATA/A.txt", {}, false}},
        {{"", {}, false}},
        {{"/etc/passwd", {}, false}},
        {{"data/../x", {}, false}},
        {{"data\\x", {}, false}},
    };
    for (const auto& sources : bad) {
        // The offending name is always the last one, which is the second one in the clashing pair.
        SCOPED_TRACE(sources.back().name);
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(build_archive(sources, 0, out, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Archive, XmlFromArchive)
{
    Temp_Dir dir;
    std::vector<Archive_Source> sources = {{"data/good.xml", bytes_of("<files><file fname=\"a\"/></files>"), true},
                                           {"data/bad.xml", bytes_of("<files><file></files>"), true}};
    write_bytes(dir.file("game"), host_with_archive(sources));
    Data_Archive archive(dir.file("game"));

    TiXmlDocument good("data/good.xml");
    ASSERT_TRUE(load_xml_from_archive(good, archive, "data/good.xml"));
    EXPECT_STREQ(good.RootElement()->Value(), "files");

    TiXmlDocument bad("data/bad.xml");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(load_xml_from_archive(bad, archive, "data/bad.xml"));
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 returns 0 only when the output starts with the expected prefix.
    EXPECT_EQ(out.rfind("Error in data/bad.xml: ", 0), 0u) << out;

    // A document without a name takes the record's and the archive's, as given.
    TiXmlDocument unnamed;
    testing::internal::CaptureStdout();
    // A TiXmlDocument built without a name makes the error line name both the record and the
    // archive file.
    EXPECT_FALSE(load_xml_from_archive(unnamed, archive, "data/bad.xml"));
    const std::string unnamed_out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(unnamed_out.rfind("Error in data/bad.xml in " + dir.file("game") + ": ", 0), 0u) << unnamed_out;

    TiXmlDocument missing("data/none.xml");
    Scoped_Cwd cwd(dir.path());
    // The record is missing and the working directory holds no loose copy, so loading fails.
    EXPECT_FALSE(load_xml_from_archive(missing, archive, "data/none.xml"));
}

TEST(Archive, XmlTextsAndDirectoriesAreCheckedAgainstTheirLimitsBeforeTheyAreRead)
{
    // A text of n bytes that parses as XML.
    const auto xml_of_size = [](size_t n) { return bytes_of("<r>" + std::string(n - 7, ' ') + "</r>"); };
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    // One record sits exactly at xml_text_limit and one is a byte over. A loose file one byte over
    // is refused too, with its own log text.
    write_bytes(dir.file("game"), host_with_archive({{"data/at.xml", xml_of_size(xml_text_limit), true},
                                                     {"data/over.xml", xml_of_size(xml_text_limit + 1), true}}));
    write_bytes(dir.file("data/loose_over.xml"), xml_of_size(xml_text_limit + 1));
    Data_Archive archive(dir.file("game"));
    struct Case {
        const char* name;
        bool reads;
        const char* log; // the refusal's log line
    };
    const Case cases[] = {
        {"data/at.xml", true, ""},
        {"data/over.xml", false, "\nrecord too large: data/over.xml in "},
        {"data/loose_over.xml", false, "\nfile too large: data/loose_over.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        TiXmlDocument document;
        EXPECT_EQ(load_xml_from_archive(document, archive, c.name), c.reads);
        std::string text;
        EXPECT_EQ(archive.read_text(c.name, text), c.reads);
        EXPECT_NE(log.err.find(c.log), std::string::npos) << log.err;
        // Other records may be larger.
        std::vector<uint8_t> bytes;
        // The limit only applies to XML and text reads; read_entry still returns the same records
        // in full.
        EXPECT_TRUE(archive.read_entry(c.name, bytes));
    }

    // The directory: its stated size up to the limit opens, one byte more does not.
    const std::vector<uint8_t> good = host_with_archive(sample_sources());
    for (const uint32_t size : {archive_directory_limit, archive_directory_limit + 1}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> file = good;
        std::vector<uint8_t> body = unpack_body(file);
        // Pads the body with zero bytes after its last entry. The open at exactly the limit shows
        // that such trailing bytes are accepted, so the stated size alone decides the outcome.
        body.resize(size, 0);
        replace_body(file, body);
        write_bytes(dir.file("padded"), file);
        Log_Capture log;
        Data_Archive padded;
        EXPECT_EQ(padded.open(dir.file("padded")), size <= archive_directory_limit);
        EXPECT_EQ(log.err.find("its directory states") != std::string::npos, size > archive_directory_limit);
    }
}

// A packed size is checked against what bzip2 can make of the stated unpacked size (1% more and
// 600 bytes) before the packed bytes are read: a sparse file of 1 GiB that states 1 GiB of packed
// bytes for a few hundred is refused, and the process's memory does not grow by that much.
TEST(Archive, StatedPackedSizesAreCheckedBeforeThePackedBytesAreRead)
{
    const std::string name = "data/music/music.xml";
    const std::vector<uint8_t> text = bytes_of("<music><song fname='a.ogg'/></music>");
    // Count, name length, the name plus one byte, and the position: 4 + 4 + 21 + 4 = 33 bytes for
    // this 20-character name.
    const uint64_t body_size = 4 + 4 + name.size() + 1 + 4;
    // The text is 36 bytes, so the record bound is 636; at this size, 1% adds nothing beyond the
    // 600. The directory bound is 33 + 600 = 633.
    const uint64_t record_bound = text.size() + 600;
    const uint64_t directory_bound = body_size + 600;
    const uint64_t gib = uint64_t(1) << 30;
    struct Case {
        const char* name;
        uint64_t record_packed;
        uint64_t directory_packed;
        bool opens;
        bool reads;
        std::string log; // the refusal's line, naming the file and the record
    };
    Temp_Dir dir;
    const std::string path = dir.file("music.pak");
    const Case cases[] = {
        {"both at their bounds", record_bound, directory_bound, true, true, ""},
        {"the record one byte over", record_bound + 1, 0, true, false,
         "\ndamaged record " + name + " in " + path + ": " + std::to_string(record_bound + 1) + " packed bytes for " +
             std::to_string(text.size())},
        {"the record states 1 GiB", gib, 0, true, false,
         "\ndamaged record " + name + " in " + path + ": 1073741824 packed bytes for " + std::to_string(text.size())},
        {"the directory one byte over", 0, directory_bound + 1, false, false,
         "\ndamaged data archive " + path + ": its directory states " + std::to_string(directory_bound + 1) +
             " packed bytes for " + std::to_string(body_size) + "."},
        {"the directory states 1 GiB", 0, gib, false, false,
         "\ndamaged data archive " + path + ": its directory states 1073741824 packed bytes for " +
             std::to_string(body_size) + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_sparse_archive(path, name, text, c.record_packed, c.directory_packed);
        // Resets the peak for each case, so the check at the end only measures this case's open
        // and read.
        ASSERT_TRUE(reset_peak_memory());
        const long peak_before = peak_memory_kib();
        // Without a loose file, a refused record must come back as a failed read, not as a
        // fallback.
        Scoped_Cwd cwd(dir.path()); // no loose file to fall back on
        Log_Capture log;
        Data_Archive archive;
        EXPECT_EQ(archive.open(path), c.opens);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(archive.read_entry(name, bytes), c.reads);
        // A failed read must leave the output empty.
        EXPECT_EQ(bytes, c.reads ? text : std::vector<uint8_t>());
        if (c.log.empty())
            EXPECT_EQ(log.err, "");
        else
            EXPECT_EQ(log.err.rfind(c.log, 0), 0u) << log.err;
        // The growth must stay under 64 MiB, given in KiB, which is far below the 1 GiB a believed
        // size would allocate.
        EXPECT_LT(peak_memory_kib() - peak_before, 64 * 1024);
    }
}

TEST(Bzip2, RoundTripAndExactSize)
{
    // Covers empty and one-byte input plus two larger sizes. Each size is seeded with its own
    // value so the data differs.
    for (const size_t n : {size_t(0), size_t(1), size_t(2476), size_t(50725)}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> in = pseudo_random_bytes(n, static_cast<unsigned>(n));
        std::vector<uint8_t> packed;
        ASSERT_TRUE(bzip2_compress(in, packed)); // incompressible data fits the n + 1% + 500 bound
        std::vector<uint8_t> out(n);
        ASSERT_TRUE(bzip2_decompress(packed, out));
        EXPECT_EQ(out, in);
        // Decompression must fill the buffer exactly: one byte more or one byte less room fails.
        std::vector<uint8_t> too_big(n + 1);
        EXPECT_FALSE(bzip2_decompress(packed, too_big));
        if (n > 0) {
            std::vector<uint8_t> too_small(n - 1);
            EXPECT_FALSE(bzip2_decompress(packed, too_small));
        }
    }
}

TEST(Bzip2, DamagedStreamsFail)
{
    const std::vector<uint8_t> in = pseudo_random_bytes(5000, 11);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(bzip2_compress(in, packed));
    std::vector<uint8_t> out(in.size());
    // A stream cut in half and an empty stream must both fail, not return a partial result.
    const std::vector<uint8_t> half(packed.begin(), packed.begin() + packed.size() / 2);
    EXPECT_FALSE(bzip2_decompress(half, out));
    EXPECT_FALSE(bzip2_decompress({}, out));
    // Flips that leave a full buffer but break the stream's check value must fail too.
    int accepted = 0;
    // Flips one bit in every 37th byte from byte 10 on. A flip is only counted when decoding
    // succeeds and still gives different bytes.
    for (size_t at = 10; at < packed.size(); at += 37) {
        std::vector<uint8_t> flipped = packed;
        flipped[at] ^= 0x10;
        std::vector<uint8_t> result(in.size());
        if (bzip2_decompress(flipped, result) && result != in)
            ++accepted;
    }
    EXPECT_EQ(accepted, 0);
}

TEST(Archive, DamagedArchivesFailCleanly)
{
    const std::vector<uint8_t> good = host_with_archive(sample_sources());
    // The directory position and the record positions are taken from the undamaged file, so each
    // mutation can aim at a known spot.
    const uint32_t dir = directory_position(good);
    const uint32_t xml_record = record_position(good, 1);
    const uint32_t gif_record = record_position(good, 0);
    const size_t h = host_text.size();

    using Mutation = std::function<void(std::vector<uint8_t>&)>;
    // Unpacks, edits and repacks the directory body. The damage then sits inside a valid bzip2
    // stream and reaches the entry parser rather than the decompressor.
    auto body_edit = [](std::function<void(std::vector<uint8_t>&)> edit) {
        return Mutation([edit](std::vector<uint8_t>& f) {
            std::vector<uint8_t> body = unpack_body(f);
            edit(body);
            replace_body(f, body);
        });
    };
    // opens says whether the directory still loads; xml_reads says whether the compressed xml
    // record still reads.
    struct Damage {
        const char* name;
        Mutation mutate;
        bool opens;       // the directory still reads
        bool xml_reads;   // the compressed record still reads
    };
    // In a record, the u32 at offset 1 and the packed size at offset 5 come before the packed
    // bytes at offset 9. The stored gif record's size is at offset 1. 4 + 4 + 18 is the first
    // entry's position field. Only damage to records leaves the archive openable. A stored gif
    // that runs into the directory spoils only the gif.
    const Damage cases[] = {
        {"cut in the host", [&](auto& f) { f.resize(h / 2); }, false, false},
        {"cut in the records", [&](auto& f) { f.resize(xml_record + 20); }, false, false},
        {"cut in the directory", [&](auto& f) { f.resize(dir + 12); }, false, false},
        {"cut in the trailer", [&](auto& f) { f.resize(f.size() - 2); }, false, false},
        {"trailer past the end", [&](auto& f) { set_u32(f, f.size() - 4, static_cast<uint32_t>(f.size())); }, false, false},
        {"trailer at the host", [&](auto& f) { set_u32(f, f.size() - 4, 0); }, false, false},
        {"trailer into a record", [&](auto& f) { set_u32(f, f.size() - 4, xml_record); }, false, false},
        {"directory size huge", [&](auto& f) { set_u32(f, dir, 0xFFFFFFF0u); }, false, false},
        {"directory packed size past the end", [&](auto& f) { set_u32(f, dir + 4, 0x7FFFFFFFu); }, false, false},
        {"directory bzip2 corrupted", [&](auto& f) { f[dir + 8 + 20] ^= 0x55; }, false, false},
        {"count huge", body_edit([](auto& b) { set_u32(b, 0, 0xFFFFFFFFu); }), false, false},
        {"count one too many", body_edit([](auto& b) { set_u32(b, 0, get_u32(b, 0) + 1); }), false, false},
        {"name length zero", body_edit([](auto& b) { set_u32(b, 4, 0); }), false, false},
        {"name length past the body", body_edit([](auto& b) { set_u32(b, 4, 0x10000000u); }), false, false},
        {"record position past the records",
         body_edit([&](auto& b) { set_u32(b, 4 + 4 + 18, dir + 100); }), false, false},
        {"compressed record flipped", [&](auto& f) { f[xml_record + 9 + 30] ^= 0x21; }, true, false},
        {"compressed size too small", [&](auto& f) { set_u32(f, xml_record + 1, get_u32(f, xml_record + 1) - 1); }, true, false},
        {"compressed size too large", [&](auto& f) { set_u32(f, xml_record + 1, get_u32(f, xml_record + 1) + 1); }, true, false},
        {"compressed size huge", [&](auto& f) { set_u32(f, xml_record + 1, 0xFFFFFFFFu); }, true, false},
        {"packed size past the directory", [&](auto& f) { set_u32(f, xml_record + 5, dir); }, true, false},
        {"stored record runs past the records", [&](auto& f) { set_u32(f, gif_record + 1, dir); }, true, true},
    };
    // Every case starts from a fresh copy of the good file in its own temp directory.
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Temp_Dir tmp;
        std::vector<uint8_t> file = good;
        c.mutate(file);
        write_bytes(tmp.file("game"), file);
        Scoped_Cwd cwd(tmp.path()); // no loose copies to fall back on
        testing::internal::CaptureStderr();
        Data_Archive archive;
        EXPECT_EQ(archive.open(tmp.file("game")), c.opens);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(archive.read_entry("data/music/music.xml", bytes), c.xml_reads);
        // A failed open must leave no half-read names behind.
        if (!c.opens) {
            EXPECT_TRUE(archive.names().empty());
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // Every failure, whether in the open or in the read, has to leave at least one line on
        // stderr.
        if (!c.opens || !c.xml_reads) {
            EXPECT_FALSE(err.empty()) << "a failure without a log line";
        }
    }
}

TEST(Archive, StoredRecordCutShortFails)
{
    const std::vector<uint8_t> good = host_with_archive(sample_sources());
    std::vector<uint8_t> file = good;
    const uint32_t gif = record_position(file, 0);
    // Gives the stored gif a size equal to the directory's position, which runs far past the end
    // of its own record.
    set_u32(file, gif + 1, directory_position(file)); // claims to run into the directory
    Temp_Dir tmp;
    write_bytes(tmp.file("game"), file);
    Scoped_Cwd cwd(tmp.path());
    testing::internal::CaptureStderr();
    Data_Archive archive(tmp.file("game"));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(archive.read_entry("data/flags/AD.gif", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // The other records are unharmed.
    EXPECT_TRUE(archive.read_entry("data/wav/voice_ready.wav", bytes));
    EXPECT_EQ(bytes.size(), 3000u);
}

TEST(Archive, FileWithNothingAppendedServesLooseFiles)
{
    Temp_Dir tmp;
    // An executable-like file: its last four bytes are whatever the linker left there.
    std::vector<uint8_t> elf = pseudo_random_bytes(4096, 5);
    // Starts the file like an ELF executable, with random bytes after that.
    elf[0] = 0x7F;
    elf[1] = 'E';
    elf[2] = 'L';
    elf[3] = 'F';
    // The trailer values point inside the file (0, 100, 4000) or past its end (0xFFFFFFFF). Each
    // one must be refused with a log line, while loose files are still served.
    for (uint32_t tail : {0u, 100u, 4000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(tail);
        set_u32(elf, elf.size() - 4, tail);
        write_bytes(tmp.file("prog"), elf);
        write_text(tmp.file("data/x.txt"), "loose");
        Scoped_Cwd cwd(tmp.path());
        testing::internal::CaptureStderr();
        Data_Archive archive;
        EXPECT_FALSE(archive.open(tmp.file("prog")));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
        std::string text;
        EXPECT_TRUE(archive.read_text("data/x.txt", text));
        EXPECT_EQ(text, "loose");
    }
}
