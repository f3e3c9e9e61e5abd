// The highscore file, the shown list of a variant and the highscore page: the file image of a
// finished headless game field by field and read back; damaged files, each kept aside with the
// user's scores; saves that fail or are killed half way; the order, place and jingle of a new
// record; the page checked by an HTML parser.
#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Crc32.h"
#include "base/Player_Notices.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Game_Events.h"
#include "game/Headless_Runner.h"
#include "input/Default_Bindings.h"
#include "online/Highscore_File.h"
#include "online/Highscore_List.h"
#include "online/Highscore_Page.h"
#include "online/Online_Scores.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "base/Random.h"
#include "platform/System.h"
#include "tests/Log_Capture.h"
#include "tests/Scripted_Player.h"
#include "tests/Test_Files.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytes_of_record(const Score_Record& r)
{
    std::vector<uint8_t> out(sizeof r);
    std::memcpy(out.data(), &r, sizeof r);
    return out;
}

uint32_t crc_of(const std::vector<uint8_t>& bytes, size_t from)
{
    Crc32 crc;
    crc.build_table();
    return crc.checksum(static_cast<uint32_t>(bytes.size() - from), bytes.data() + from);
}

// 7 March 2009, 09:05 local time.
int64_t march_7_2009()
{
    int64_t seconds = 0;
    EXPECT_TRUE(platform::local_date_to_seconds({2009, 3, 7, 9, 5, 30}, seconds));
    return seconds;
}

// A list in a folder of its own, with a fixed clock, wall clock and jingle generator, and the
// jingles it asked for.
class Highscores : public testing::Test {
protected:
    Temp_Dir dir;
    std::unique_ptr<Profiles_And_Settings> settings = std::make_unique<Profiles_And_Settings>();
    std::vector<std::string> jingles;
    uint32_t now_ms = 4321;
    Random_Generator jingle_random{1};

    void SetUp() override
    {
        set_name("Ann");
        settings->current_profile_index = 0;
    }

    std::string data_file() const { return dir.file("highscore.dat"); }
    std::string page_file() const { return dir.file("highscore.html"); }

    // The list stamps its entries with the fixture's clock and wall clock.
    std::unique_ptr<Highscore_List> open_list()
    {
        auto list = std::make_unique<Highscore_List>(
            *settings, [this](const std::string& name) { jingles.push_back(name); }, jingle_random, data_file(),
            page_file());
        list->clocks = fixed_clocks();
        return list;
    }
    platform::Clocks fixed_clocks()
    {
        return {[this] { return now_ms; }, [](int64_t& seconds) {
                    seconds = march_7_2009();
                    return true;
                }};
    }

    void set_name(const char* name) { std::strcpy(settings->current_profile().online.name, name); }
    Game_Profile& rules() { return settings->current_profile().current_game_profile(); }
    Game_Profile_Key variant() { return rules().key(); }

    // A record of the current variant, as a game hands it over.
    Score_Record game_record(int32_t score, int32_t time = 100)
    {
        Score_Record r;
        r.score = score;
        r.time = time;
        r.lines = score / 10;
        r.key = variant();
        return r;
    }

    // Enters and stores a finished game's record with a comment.
    void add(Highscore_List& list, int32_t score, const char* comment = "", int32_t time = 100)
    {
        now_ms += 1000; // each entry gets its own entry clock
        list.enter_score(game_record(score, time));
        list.add_record(comment);
    }

    // The user's earlier scores: a file of two records, and its bytes.
    std::vector<uint8_t> user_file()
    {
        {
            auto list = open_list();
            add(*list, 500, "first");
            add(*list, 700, "second");
        }
        return read_bytes(data_file());
    }
};

// Runs the body in a child process and returns its exit status (-1: it did not exit).
int in_child(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sends the child's standard output and error nowhere.
void quiet_output()
{
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
}

std::string read_text(const std::string& path)
{
    const std::vector<uint8_t> bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Makes every rename of this process fail with EIO (a seccomp filter); false when the system
// does not allow filters.
bool fail_renames()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Files of the folder whose names start with the prefix.
std::vector<std::string> files_starting(const std::string& dir, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

// Records a finished player's game and hands it to the list, as the program does.
class Highscore_Events : public Null_Game_Events {
public:
    explicit Highscore_Events(Highscore_List& list) : list_(list) {}
    void push_highscore(const Score_Record& record) override
    {
        ++pushed;
        list_.enter_score(record);
        list_.add_record("gg");
    }
    int pushed = 0;

private:
    Highscore_List& list_;
};

struct Page_Check {
    std::string status;                         // "ok" or the parser's complaints
    std::vector<std::vector<std::string>> rows; // cell texts, Latin-1
};

std::string from_hex(const std::string& hex)
{
    if (hex == "-")
        return "";
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Reads the page with Python's HTML parser.
Page_Check check_page(const std::string& page_path)
{
    const Run_Result run =
        run_program({"/usr/bin/python3", std::string(QM_SOURCE_DIR) + "/tests/html_table_check.py", page_path}, ".");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    Page_Check check;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, check.status);
    while (std::getline(lines, line)) {
        if (line.rfind("error: ", 0) == 0) {
            check.status += "\n" + line;
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream words(line);
        std::string word;
        while (words >> word)
            cells.push_back(from_hex(word));
        check.rows.push_back(cells);
    }
    return check;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The file image

TEST_F(Highscores, AFinishedHeadlessGameIsWrittenFieldByFieldAndReadBack)
{
    Headless_Game game;
    game.rules.set_defaults(0);
    default_bindings(game.bindings, 0);
    game.seed = 321;
    Scripted_Keys keys;
    Drop_Bot bot(9);
    game.input = &keys;
    // The list's clock follows the game's: 20 ms on before each step, as the runner's.
    uint32_t game_ms = 0;
    game.live_input = [&bot, &game_ms](Game_Driver& d, std::vector<SDL_Event>& out) {
        game_ms += 20;
        bot.keys(d, out);
    };
    settings->current_profile_index = 2;
    std::strcpy(settings->profiles[2].online.name, "A name too long for it");
    settings->profiles[2].current_game_profile() = game.rules;

    auto list = open_list();
    list->clocks.ms = [&game_ms] { return game_ms; };
    Highscore_Events events(*list);
    game.game_events = &events;
    const Headless_Result result = run_headless_game(game);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(events.pushed, 1);
    const Score_Record& r = result.record;
    ASSERT_GT(r.score, 0);

    const std::vector<uint8_t> file = read_bytes(data_file());
    ASSERT_EQ(file.size(), 12u + 2476u);
    // The header: CRC-32 of the record bytes, the version as a float (20090304.0), the count.
    EXPECT_EQ(field_at<uint32_t>(file, 0), crc_of(file, 12));
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 4, file.begin() + 8), (std::vector<uint8_t>{0xe0, 0x46, 0x99, 0x4b}));
    EXPECT_EQ(field_at<float>(file, 4), 20090304.0f);
    EXPECT_EQ(field_at<uint32_t>(file, 8), 1u);

    // The record, by the layout's offsets.
    const size_t at = 12;
    EXPECT_EQ(field_at<int32_t>(file, at + 0), 2) << "profile index";
    EXPECT_EQ(field_at<int32_t>(file, at + 4), r.cubes);
    EXPECT_EQ(field_at<int32_t>(file, at + 8), r.score);
    EXPECT_EQ(field_at<int32_t>(file, at + 12), r.lines);
    EXPECT_EQ(field_at<int32_t>(file, at + 16), r.all_clears);
    EXPECT_EQ(field_at<int32_t>(file, at + 20), r.level);
    EXPECT_EQ(field_at<int32_t>(file, at + 24), r.time);
    EXPECT_GT(r.time, 0);
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(field_at<int32_t>(file, at + 28 + 8 * k), r.clear_statistics[k].count);
        EXPECT_EQ(field_at<int32_t>(file, at + 32 + 8 * k), r.clear_statistics[k].points);
    }
    EXPECT_EQ(field_at<int32_t>(file, at + 2076), r.squares_4x4.count);
    EXPECT_EQ(field_at<int32_t>(file, at + 2084), r.squares_4x8.count);
    EXPECT_EQ(field_at<int32_t>(file, at + 2092), r.squares_8x8.count);
    EXPECT_EQ(field_at<int32_t>(file, at + 2100), 0) << "extra word of a local record";
    EXPECT_EQ(field_at<int32_t>(file, at + 2104), r.level_integer);
    // Local time at entry: minute, hour, day, month, year.
    EXPECT_EQ(field_at<int32_t>(file, at + 2108), 5);
    EXPECT_EQ(field_at<int32_t>(file, at + 2112), 9);
    EXPECT_EQ(field_at<int32_t>(file, at + 2116), 7);
    EXPECT_EQ(field_at<int32_t>(file, at + 2120), 3);
    EXPECT_EQ(field_at<int32_t>(file, at + 2124), 2009);
    // The name: 15 characters and zero bytes; the comment and zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[at + 2128]), 16), std::string("A name too long\0", 16));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[at + 2144]), 256), std::string("gg") + std::string(254, '\0'));
    EXPECT_EQ(field_at<uint32_t>(file, at + 2400), 20090305u);
    EXPECT_EQ(field_at<int32_t>(file, at + 2404), static_cast<int32_t>(seconds_since_2008(fixed_clocks())));
    // The runner's clock (20 ms a step) when the game ended.
    EXPECT_EQ(field_at<uint32_t>(file, at + 2408), result.steps * 20u) << "entry clock";
    EXPECT_EQ(field_at<uint32_t>(file, at + 2412), platform::volume_serial());
    const Game_Profile_Key key = game.rules.key();
    EXPECT_EQ(std::memcmp(&file[at + 2416], &key, 56), 0);
    EXPECT_EQ(field_at<uint32_t>(file, at + 2472), 0u) << "a local record";

    // Read back: the same record, byte for byte.
    auto again = open_list();
    ASSERT_EQ(again->stored.size(), 1u);
    EXPECT_EQ(bytes_of_record(again->stored[0]), std::vector<uint8_t>(file.begin() + 12, file.end()));
    EXPECT_EQ(bytes_of_record(again->stored[0]), bytes_of_record(list->stored[0]));
}

TEST_F(Highscores, SaveThenLoadGivesTheSameRecordsInTheSameOrder)
{
    std::vector<uint8_t> first;
    {
        auto list = open_list();
        for (int32_t score : {300, 900, 100, 600})
            add(*list, score, "c");
        rules().goal = goal_level_999; // another variant in between
        add(*list, 50, "other");
        first = read_bytes(data_file());
    }
    EXPECT_EQ(read_bytes(data_file()), first) << "saved again at the end, unchanged";
    ASSERT_EQ(first.size(), 12u + 5 * 2476u);
    EXPECT_EQ(field_at<uint32_t>(first, 0), crc_of(first, 12));

    auto list = open_list();
    ASSERT_EQ(list->stored.size(), 5u);
    const int32_t scores[] = {300, 900, 100, 600, 50};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(list->stored[i].score, scores[i]);
    EXPECT_EQ(highscore_file_image(list->stored), first);
}

TEST(Highscore_File, AnEmptyListIsTwelveBytes)
{
    EXPECT_EQ(highscore_file_image({}),
              (std::vector<uint8_t>{0, 0, 0, 0, 0xe0, 0x46, 0x99, 0x4b, 0, 0, 0, 0}));
}

TEST(Highscore_File, ReadingLogsAsItGoes)
{
    Score_Record r;
    r.score = 10;
    const std::vector<uint8_t> one = highscore_file_image({r});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool good;
        size_t count;
        std::vector<std::string> out, err; // lines expected on each stream
        std::vector<std::string> not_logged;
    };
    std::vector<uint8_t> oldest = one, too_old = one;
    set_field<float>(oldest, 4, 20081026.0f);
    set_field<float>(too_old, 4, std::nextafter(20081026.0f, 0.0f));
    std::vector<uint8_t> three = one;
    set_field<uint32_t>(three, 8, 3);
    const Case cases[] = {
        {"empty list", highscore_file_image({}), true, 0, {"\ncrc:0"}, {}, {"Highscores loaded", "wrong crc"}},
        {"one record", one, true, 1, {"\nloading 1 highscores:", "\nHighscores loaded."}, {}, {}},
        {"oldest version", oldest, true, 1, {"\nHighscores loaded."}, {}, {}},
        {"version too old", too_old, false, 0, {}, {"\n WARNING: highscore - file version too old.\nmust reset highscores. sorry.."}, {}},
        {"count 3, two records' size", three, false, 0, {}, {"\nloading hscores failed: num entries != hscore file size"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        std::vector<Score_Record> records;
        EXPECT_EQ(read_highscore_file(c.bytes.data(), c.bytes.size(), records), c.good);
        EXPECT_EQ(records.size(), c.count);
        for (const std::string& line : c.out)
            EXPECT_NE(log.out.find(line), std::string::npos) << log.out;
        for (const std::string& line : c.err)
            EXPECT_NE(log.err.find(line), std::string::npos) << log.err;
        for (const std::string& text : c.not_logged)
            EXPECT_EQ((log.out + log.err).find(text), std::string::npos);
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged files

TEST_F(Highscores, ADamagedFileIsKeptAsBadWithTheUsersScores)
{
    const std::vector<uint8_t> good = user_file();
    ASSERT_EQ(good.size(), 12u + 2 * 2476u);

    auto changed = [&good](const std::function<void(std::vector<uint8_t>&)>& change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    // Both names and comments without their end, with a matching check value: the records are
    // the user's, only their texts are cut.
    const std::vector<uint8_t> endless = changed([](std::vector<uint8_t>& b) {
        for (size_t r = 0; r < 2; ++r) {
            std::memset(&b[12 + r * 2476 + 2128], 'N', 16);
            std::memset(&b[12 + r * 2476 + 2144], 'C', 256);
        }
        set_field<uint32_t>(b, 0, crc_of(b, 12));
    });

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;          // the records are used (else the file is kept as ".bad")
        const char* logged;  // on the failure stream
    };
    const char* size_error = "\nloading hscores failed: num entries != hscore file size";
    const Case cases[] = {
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 7), false, size_error},
        {"the header alone", std::vector<uint8_t>(good.begin(), good.begin() + 12), false, size_error},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), false, size_error},
        {"one byte long", changed([](std::vector<uint8_t>& b) { b.push_back(0); }), false, size_error},
        {"2,475 bytes long", changed([](std::vector<uint8_t>& b) { b.resize(b.size() + 2475, 0); }), false, size_error},
        {"count one more", changed([](std::vector<uint8_t>& b) { set_field<uint32_t>(b, 8, 3); }), false, size_error},
        {"count that wraps", changed([](std::vector<uint8_t>& b) { set_field<uint32_t>(b, 8, 0xFFFFFFFFu); }), false, size_error},
        {"count zero", changed([](std::vector<uint8_t>& b) { set_field<uint32_t>(b, 8, 0); }), false, size_error},
        {"version too old", changed([](std::vector<uint8_t>& b) { set_field<float>(b, 4, 20081024.0f); }), false,
         "file version too old"},
        {"version not a number", changed([](std::vector<uint8_t>& b) { set_field<float>(b, 4, std::nanf("")); }), false,
         "file version too old"},
        {"wrong check value", changed([](std::vector<uint8_t>& b) { b[0] ^= 1; }), false, "\nwarning: wrong crc for highscores.."},
        {"a score changed", changed([](std::vector<uint8_t>& b) { b[12 + 8] ^= 0x40; }), false,
         "\nwarning: wrong crc for highscores.."},
        {"names without an end", endless, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const std::string& f : files_starting(dir.path(), "highscore"))
            fs::remove(dir.file(f), ec);
        write_bytes(data_file(), c.bytes);
        {
            Log_Capture log;
            auto list = open_list();
            EXPECT_NE(log.err.find(c.logged), std::string::npos) << log.err;
            EXPECT_EQ(list->stored.size(), c.loads ? 2u : 0u);
            for (const Score_Record& r : list->stored) {
                EXPECT_EQ(std::strlen(r.name), 15u);
                EXPECT_EQ(std::strlen(r.comment), 255u);
            }
            add(*list, 800, "after");
        } // and saved once more at the end

        std::vector<Score_Record> now;
        const std::vector<uint8_t> saved = read_bytes(data_file());
        ASSERT_TRUE(read_highscore_file(saved.data(), saved.size(), now));
        if (c.loads) {
            EXPECT_FALSE(fs::exists(data_file() + ".bad"));
            ASSERT_EQ(now.size(), 3u) << "the user's two and the new one";
            EXPECT_EQ(now[0].score, 500);
            EXPECT_EQ(now[1].score, 700);
            EXPECT_EQ(std::string(now[0].name), std::string(15, 'N'));
        } else {
            // The damaged file stays as it was, beside the new one.
            EXPECT_EQ(read_bytes(data_file() + ".bad"), c.bytes);
            ASSERT_EQ(now.size(), 1u);
        }
        EXPECT_EQ(now.back().score, 800);
    }
}

// A file larger than the largest list is kept aside without being read: a sparse file of 1 GiB
// whose header states as many records as it holds does not make the process hold 1 GiB.
TEST_F(Highscores, AFileLargerThanAnyListIsKeptAsideUnread)
{
    const uint64_t record = sizeof(Score_Record);
    const uint64_t largest_count = (highscore_file_size_limit - 12) / record;
    struct Case {
        const char* name;
        uint64_t count;
    };
    const Case cases[] = {
        {"one record more than the largest list", largest_count + 1},
        {"1 GiB of records", ((uint64_t(1) << 30) - 12) / record},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const std::string& f : files_starting(dir.path(), "highscore"))
            fs::remove(dir.file(f), ec);
        const uint64_t size = 12 + c.count * record;
        std::vector<uint8_t> header(12, 0);
        set_field<float>(header, 4, highscore_file_version);
        set_field<uint32_t>(header, 8, static_cast<uint32_t>(c.count));
        write_sparse_file(data_file(), header, size);
        ASSERT_TRUE(reset_peak_memory());
        const long peak_before = peak_memory_kib();
        {
            Log_Capture log;
            auto list = open_list();
            EXPECT_LT(peak_memory_kib() - peak_before, 64 * 1024);
            EXPECT_NE(log.err.find("\nhighscore file too large: " + data_file() + " (" + std::to_string(size) + " bytes)"),
                      std::string::npos) << log.err;
            EXPECT_TRUE(list->stored.empty());
            add(*list, 800, "after");
        }
        // The file is kept as it was, and a new list is written beside it.
        EXPECT_EQ(fs::file_size(data_file() + ".bad"), size);
        std::vector<Score_Record> now;
        const std::vector<uint8_t> saved = read_bytes(data_file());
        ASSERT_TRUE(read_highscore_file(saved.data(), saved.size(), now));
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0].score, 800);
    }
}

TEST_F(Highscores, ASecondDamagedFileDoesNotReplaceTheFirst)
{
    const std::vector<uint8_t> good = user_file();
    const std::vector<uint8_t> first(good.begin(), good.end() - 1);
    write_bytes(data_file(), first);
    open_list().reset();
    const std::vector<uint8_t> second = {1, 2, 3};
    write_bytes(data_file(), second);
    open_list().reset();
    EXPECT_EQ(read_bytes(data_file() + ".bad"), first);
    EXPECT_EQ(read_bytes(data_file() + ".bad1"), second);
}

TEST_F(Highscores, AMissingFileIsAnEmptyListWithoutAMessage)
{
    Log_Capture log;
    auto list = open_list();
    EXPECT_TRUE(list->stored.empty());
    EXPECT_EQ(log.err, "");
    EXPECT_NE(log.out.find("\nloading highscore.dat ..."), std::string::npos);
    write_bytes(data_file(), {});
    auto empty = open_list();
    EXPECT_TRUE(empty->stored.empty());
    EXPECT_EQ(log.err, "");
}

// ---------------------------------------------------------------------------------------------
// Saves that fail or are cut off

TEST_F(Highscores, AFailedWriteOrRenameLeavesTheOldFileWhole)
{
    const std::vector<uint8_t> old = user_file();

    struct Case {
        const char* name;
        std::function<bool()> break_saving; // in the child, before the save
    };
    const Case cases[] = {
        {"the write stops at a size limit",
         [] {
             platform::ignore_file_size_signal(); // as the program does at start-up
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = 6000; // the old file fits, the new one does not
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
        {"the rename fails", fail_renames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = in_child([&] {
            auto list = open_list();
            if (list->stored.size() != 2)
                return 3;
            now_ms += 1000;
            list->enter_score(game_record(1000));
            if (!c.break_saving())
                return 4;
            list->add_record("lost");
            const int result = list->stored.size() == 3 && !list->save_scores() ? 0 : 1;
            _exit(result); // not through the list's destructor: that would save again
        });
        if (status == 4) {
            GTEST_SKIP() << "the system does not allow this fault";
        }
        EXPECT_EQ(status, 0) << "the save reported a failure and kept the records";
        EXPECT_EQ(read_bytes(data_file()), old);
        EXPECT_EQ(files_starting(dir.path(), "highscore.dat.tmp"), std::vector<std::string>{}) << "no temporary file left";
    }
}

TEST_F(Highscores, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewFile)
{
    const std::vector<uint8_t> old = user_file();
    std::vector<Score_Record> records;
    ASSERT_TRUE(read_highscore_file(old.data(), old.size(), records));
    std::vector<Score_Record> more = records;
    for (int i = 0; i < 200; ++i)
        more.push_back(records[0]); // about half a megabyte: a save takes a while
    const std::vector<uint8_t> bigger = highscore_file_image(more);

    int saw_old = 0, saw_new = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = fork();
        if (pid == 0) {
            quiet_output();
            auto list = open_list();
            for (;;) {
                list->stored = list->stored.size() == more.size() ? records : more;
                list->save_scores();
            }
        }
        usleep(static_cast<useconds_t>(2000 + 3000 * round)); // 2 to 89 ms
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::vector<uint8_t> now = read_bytes(data_file());
        const bool is_old = now == old, is_new = now == bigger;
        EXPECT_TRUE(is_old || is_new) << "a file of " << now.size() << " bytes";
        saw_old += is_old;
        saw_new += is_new;
    }
    EXPECT_GT(saw_new, 0) << "the saves got through sometimes";
}

// ---------------------------------------------------------------------------------------------
// The shown list, the new record's place and the jingle

TEST_F(Highscores, OnlyTheCurrentVariantIsShownBestFirst)
{
    auto list = open_list();
    rules().goal = goal_marathon;
    add(*list, 300);
    add(*list, 900);
    add(*list, 100);
    rules().goal = goal_level_999; // a race: less time is better
    add(*list, 10, "", 70);
    add(*list, 10, "", 50);
    add(*list, 10, "", 90);

    list->select_variant_scores(nullptr);
    ASSERT_EQ(list->shown.size(), 3u);
    EXPECT_EQ(list->shown[0].time, 50);
    EXPECT_EQ(list->shown[1].time, 70);
    EXPECT_EQ(list->shown[2].time, 90);

    rules().goal = goal_marathon;
    list->select_variant_scores(nullptr);
    ASSERT_EQ(list->shown.size(), 3u);
    EXPECT_EQ(list->shown[0].score, 900);
    EXPECT_EQ(list->shown[1].score, 300);
    EXPECT_EQ(list->shown[2].score, 100);
    for (const Score_Record& r : list->shown)
        EXPECT_TRUE(game_profile_equal(r.key, variant()));
}

TEST_F(Highscores, TheNewRecordsPlaceChoosesTheJingle)
{
    struct Case {
        const char* name;
        std::vector<int32_t> before; // scores already stored
        int32_t score;
        int32_t place;
        std::vector<std::string> jingles;
    };
    // The jingle generator seeded with 1 draws 41 first: r = floor(41 / 32767 + 0.5) = 0.
    const Case cases[] = {
        {"best of five", {50, 40, 30, 20}, 60, 0, {jingle_best}},
        {"best of four", {50, 40, 30}, 60, 0, {jingle_good_first}},
        {"third of five", {50, 40, 30, 20}, 35, 2, {jingle_good_first}},
        {"sixth", {90, 80, 70, 60, 50}, 10, 5, {jingle_good_first}},
        {"seventh", {90, 80, 70, 60, 50, 40}, 10, 6, {}},
        {"first of one", {}, 10, 0, {jingle_good_first}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(data_file(), ec);
        auto list = open_list();
        for (int32_t s : c.before)
            add(*list, s);
        jingles.clear();
        jingle_random.seed(1);
        list->enter_score(game_record(c.score));
        EXPECT_EQ(list->new_record_place, c.place);
        EXPECT_EQ(list->shown.size(), c.before.size() + 1);
        EXPECT_EQ(list->shown[static_cast<size_t>(c.place)].score, c.score);
        EXPECT_EQ(jingles, c.jingles);
        EXPECT_EQ(list->stored.size(), c.before.size()) << "not stored before the comment";
    }

    // The draw decides between the two short jingles: a seed whose first draw is 16,384 or more
    // gives r = 1.
    uint32_t seed = 1;
    while (Random_Generator(seed).next() < 16384)
        ++seed;
    std::error_code ec;
    fs::remove(data_file(), ec);
    auto list = open_list();
    jingles.clear();
    jingle_random.seed(seed);
    list->enter_score(game_record(1));
    EXPECT_EQ(jingles, std::vector<std::string>{jingle_good_second});
}

TEST_F(Highscores, AddingStampsStoresOnceAndKeepsThePlace)
{
    auto list = open_list();
    add(*list, 100);
    add(*list, 300);
    settings->profiles[1].current_game_profile() = rules();
    settings->current_profile_index = 1;
    std::strcpy(settings->profiles[1].online.name, "Bob");

    list->enter_score(game_record(200));
    ASSERT_EQ(list->new_record_place, 1);
    EXPECT_STREQ(list->shown[1].name, "Bob");
    EXPECT_EQ(list->shown[1].profile_index, 1);
    now_ms = 98765;
    const std::string long_comment(300, 'x');
    list->add_record(long_comment);
    ASSERT_EQ(list->stored.size(), 3u);
    const Score_Record& r = list->stored.back();
    EXPECT_EQ(r.score, 200);
    EXPECT_EQ(r.entry_clock, 98765u);
    EXPECT_EQ(r.volume_serial, platform::volume_serial());
    EXPECT_EQ(r.entry_time, static_cast<int32_t>(seconds_since_2008(fixed_clocks())));
    EXPECT_GT(r.entry_time, 0);
    EXPECT_EQ(std::string(r.comment), std::string(255, 'x'));
    EXPECT_EQ(list->new_record_place, 1) << "the screen keeps pointing at the new entry";
    EXPECT_EQ(list->shown.size(), 3u);
    EXPECT_EQ(read_bytes(data_file()).size(), 12u + 3 * 2476u) << "saved at once";

    // A second Return (or a callback run again) stores nothing more.
    list->add_record("again");
    EXPECT_EQ(list->stored.size(), 3u);
    EXPECT_EQ(read_bytes(data_file()).size(), 12u + 3 * 2476u);
}

TEST_F(Highscores, ARecordNeverAddedIsNotWritten)
{
    auto list = open_list();
    add(*list, 100);
    const std::vector<uint8_t> before = read_bytes(data_file());
    list->enter_score(game_record(500));
    list->select_variant_scores(nullptr); // the player discarded it
    list.reset();
    EXPECT_EQ(read_bytes(data_file()), before);
}

TEST_F(Highscores, ADiscardedRecordIsNotAddedLater)
{
    auto list = open_list();
    add(*list, 100);
    add(*list, 300);
    list->enter_score(game_record(200));
    ASSERT_EQ(list->new_record_place, 1);
    ASSERT_TRUE(list->entry_waiting());
    // The player leaves the screen without a comment: the list is rebuilt without the record.
    list->select_variant_scores(nullptr);
    EXPECT_FALSE(list->entry_waiting());
    EXPECT_EQ(list->shown.size(), 2u);
    // A Return arriving late must not store the record now standing at that place once more.
    list->add_record("late");
    EXPECT_EQ(list->stored.size(), 2u);
    EXPECT_EQ(read_bytes(data_file()).size(), 12u + 2 * 2476u);
}

// ---------------------------------------------------------------------------------------------
// The page

TEST(Highscore_Page, EmptyListAndOneRow)
{
    EXPECT_EQ(highscore_page({}),
              "<HTML><BODY><CENTER><H1>HIGHSCORES</H1>for the last played game.<br><table  border=1><tr><th "
              "colspan=4> TODO </th></tr><tr><th>place</th><th>name</th><th>score</th><th>date</th></tr></table>"
              "</center></body></html>");

    Score_Record ann;
    ann.set_name("Ann");
    ann.score = 1234;
    ann.day = 7;
    ann.month = 3;
    ann.year = 2009;
    ann.hour = 9;
    ann.minute = 5;
    EXPECT_EQ(html_row(ann, 1), "\n<td align=\"center\">1</td>\n<td>Ann</td>\n<td align=\"right\">1234</td>"
                                "\n<td align=\"center\">07.03.2009 09:05</td>");
    Score_Record unset;
    EXPECT_EQ(html_row(unset, 12), "\n<td align=\"center\">12</td>\n<td></td>\n<td align=\"right\">0</td>"
                                   "\n<td align=\"center\">-1.-1.-1 -1:-1</td>");
}

TEST(Highscore_Page, TextsAreEscaped)
{
    const char name[] = "<b>&\"x\"'\x01\xfc\x85";
    EXPECT_EQ(html_text(name, sizeof name), "&lt;b&gt;&amp;&quot;x&quot;&#39;&#252;");
    char endless[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(html_text(endless, sizeof endless), "abcd") << "never past the field";
}

TEST_F(Highscores, ThePageShowsTheNamesAsTextAndIsSoundHtml)
{
    auto list = open_list();
    set_name("<b>&\"x\"");
    add(*list, 900);
    set_name("J\xfcrgen");
    add(*list, 400);
    set_name("Ann");
    add(*list, 700);

    EXPECT_EQ(read_text(page_file()), highscore_page(list->shown));
    const Page_Check check = check_page(page_file());
    EXPECT_EQ(check.status, "ok");
    ASSERT_EQ(check.rows.size(), 5u) << "the heading, the column names and three records";
    EXPECT_EQ(check.rows[0], std::vector<std::string>{" TODO "});
    EXPECT_EQ(check.rows[1], (std::vector<std::string>{"place", "name", "score", "date"}));
    EXPECT_EQ(check.rows[2], (std::vector<std::string>{"1", "<b>&\"x\"", "900", "07.03.2009 09:05"}));
    EXPECT_EQ(check.rows[3], (std::vector<std::string>{"2", "Ann", "700", "07.03.2009 09:05"}));
    EXPECT_EQ(check.rows[4], (std::vector<std::string>{"3", "J\xfcrgen", "400", "07.03.2009 09:05"}));

    // The checker itself finds markup in a cell.
    write_text(page_file(), "<HTML><BODY><table><tr><td><b>x</b></td></tr></table></body></html>");
    EXPECT_NE(check_page(page_file()).status, "ok");
}

// A save that fails is told to the player with the reason, once however often it fails.
TEST_F(Highscores, ThePageIsWrittenEvenWhenTheFileIsNot)
{
    take_player_notices();
    auto list = open_list();
    fs::create_directory(data_file()); // nothing can be renamed over a folder
    Log_Capture log;
    add(*list, 100);
    add(*list, 200);
    EXPECT_NE(log.err.find("\n could NOT save highscores to highscore.dat"), std::string::npos);
    EXPECT_EQ(list->stored.size(), 2u) << "the records stay in memory";
    EXPECT_NE(read_text(page_file()).find("<td>Ann</td>"), std::string::npos);
    EXPECT_EQ(take_player_notices(),
              std::vector<std::string>{"The highscores could not be saved to " + data_file() + ": Is a directory."});
}

// A file that is there but cannot be read may hold every score the player made: it is never
// written over, nor is the page made from a list without them; the player is told why.
TEST_F(Highscores, AnUnreadableFileIsLeftAsItIsWithItsPage)
{
    struct Case {
        const char* name;
        bool folder;        // a folder at the file's name, else another user's private file
        const char* reason; // as told to the player
    };
    const Case cases[] = {
        {"another user's private file", false, "Permission denied"},
        {"a folder at its name", true, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            fs::remove_all(entry.path());
        std::vector<uint8_t> old;
        if (c.folder) {
            fs::create_directory(data_file());
            write_text(data_file() + "/inside", "mine");
        } else {
            old = user_file();
        }
        write_text(page_file(), "the old page");
        take_player_notices();
        {
            std::unique_ptr<Unreadable_For_This_Run> unreadable;
            if (!c.folder)
                unreadable = std::make_unique<Unreadable_For_This_Run>(dir.path(), data_file());
            Log_Capture log;
            auto list = open_list();
            EXPECT_TRUE(list->stored.empty());
            add(*list, 900, "new");
            EXPECT_FALSE(list->save_scores());
            EXPECT_EQ(take_player_notices(),
                      std::vector<std::string>{"The highscores in " + data_file() + " could not be read: " +
                                               c.reason + ".\nThe file is left as it is; this run saves no "
                                               "highscores and no " + page_file() + "."});
            list.reset();
            EXPECT_EQ(log.out.find("highscores saved"), std::string::npos) << log.out;
            EXPECT_TRUE(take_player_notices().empty()) << "told once";
        }
        if (c.folder)
            EXPECT_EQ(read_text(data_file() + "/inside"), "mine");
        else
            EXPECT_EQ(read_bytes(data_file()), old);
        EXPECT_EQ(read_text(page_file()), "the old page");
        EXPECT_EQ(files_starting(dir.path(), "highscore.dat.bad"), std::vector<std::string>{});
    }
}

// At its bound the file never grows: a new record makes room among the online entries first
// (those stored first), then as the lowest own record of the variant with the most records, and
// is never dropped itself; a downloaded list makes room among online entries only.
TEST_F(Highscores, AtItsBoundTheFileMakesRoomAndNeverGrows)
{
    const size_t limit = highscore_record_limit;
    EXPECT_EQ(limit, 9600u);
    EXPECT_EQ(highscore_file_size_limit, 23769612u);
    Game_Profile_Key other = variant();
    other.width += 1;
    // Better records have more points and less time, so both orders agree.
    const auto record = [](const Game_Profile_Key& key, int32_t score, uint32_t marker) {
        Score_Record r;
        r.key = key;
        r.score = score;
        r.time = 1000000 - score;
        r.entry_time = score;
        r.online_marker = marker;
        return r;
    };
    const auto records = [&](std::vector<Score_Record>& to, const Game_Profile_Key& key, int from, int count,
                             uint32_t marker = 0) {
        for (int i = 0; i < count; ++i)
            to.push_back(record(key, from + i, marker));
    };
    const auto has = [](const std::vector<Score_Record>& list, int32_t score, bool online) {
        for (const Score_Record& r : list)
            if (r.score == score && (r.online_marker != 0) == online)
                return true;
        return false;
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<Score_Record>&)> fill; // the file: `limit` records
        int32_t new_score;                                    // -1: a downloaded list comes instead
        std::vector<int32_t> gone;                            // own records that must go
        std::vector<int32_t> gone_online;                     // online entries that must go
        size_t online_after;
    };
    const Case cases[] = {
        {"own records only, the new one the lowest of the biggest variant",
         [&](std::vector<Score_Record>& r) {
             records(r, variant(), 1000, 5000);
             records(r, other, 20000, 4600);
         },
         50, {1000}, {}, 0},
        {"own records only, another variant the biggest",
         [&](std::vector<Score_Record>& r) {
             records(r, variant(), 1000, 4000);
             records(r, other, 20000, 5600);
         },
         5000, {20000}, {}, 0},
        {"online entries go first, the first stored",
         [&](std::vector<Score_Record>& r) {
             records(r, other, 500000, 50, 7);
             records(r, variant(), 1000, 9500);
             records(r, variant(), 600000, 50, 9);
         },
         5000, {}, {500000}, 99},
        {"a downloaded list pushes no own record out",
         [&](std::vector<Score_Record>& r) {
             records(r, other, 500000, 50, 7);
             records(r, variant(), 1000, 9550);
         },
         -1, {}, {500000, 500049, 700000, 700049}, 50},
    };
    bool own_told = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Score_Record> full;
        c.fill(full);
        ASSERT_EQ(full.size(), limit);
        write_bytes(data_file(), highscore_file_image(full));
        Log_Capture log;
        take_player_notices();
        {
            auto list = open_list();
            ASSERT_EQ(list->stored.size(), limit);
            if (c.new_score >= 0) {
                add(*list, c.new_score, "new");
            } else {
                std::vector<Score_Record> download;
                records(download, variant(), 700000, 100, 8);
                merge_online_scores(*list, variant(), download);
            }
        }
        std::vector<Score_Record> now;
        const std::vector<uint8_t> saved = read_bytes(data_file());
        ASSERT_TRUE(read_highscore_file(saved.data(), saved.size(), now));
        ASSERT_EQ(now.size(), limit);
        if (c.new_score >= 0) {
            EXPECT_TRUE(has(now, c.new_score, false)) << "the new record stays";
            EXPECT_EQ(std::string(now.back().comment), "new");
        }
        for (int32_t score : c.gone)
            EXPECT_FALSE(has(now, score, false)) << score;
        for (int32_t score : c.gone_online)
            EXPECT_FALSE(has(now, score, true)) << score;
        size_t online = 0;
        for (const Score_Record& r : now)
            online += r.online_marker != 0;
        EXPECT_EQ(online, c.online_after);
        EXPECT_NE(log.err.find("\nhighscore list full (9600 records): "), std::string::npos) << log.err.substr(0, 400);
        // The player is told when records of their own went (once a run); online entries come
        // again with the next download.
        const std::vector<std::string> told = take_player_notices();
        EXPECT_EQ(told.size(), c.gone.empty() || own_told ? 0u : 1u);
        own_told = own_told || !c.gone.empty();
        if (!told.empty()) {
            EXPECT_NE(told.front().find("highscore list is full (9600 records): 1 of your lowest"), std::string::npos)
                << told.front();
        }
    }
}
