// The highscore list: loading, saving, the shown list of a variant and new records.
#include "online/Highscore_List.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "base/Log.h"
#include "base/Player_Notices.h"
#include "base/Shared_Helpers.h"
#include "online/Highscore_File.h"
#include "online/Highscore_Page.h"
#include "platform/Calendar.h"
#include "platform/Files.h"
#include "platform/System.h"

const char* const highscore_data_file = "highscore.dat";
const char* const highscore_page_file = "highscore.html";
const char* const jingle_best = "data/ogg/ode_to_joy.ogg";
const char* const jingle_good_first = "data/ogg/ode_to_joy_anfang.ogg";
const char* const jingle_good_second = "data/ogg/udssr_anfang.ogg";

namespace {

constexpr unsigned highscore_file_mode = 0644;
// The new best record of a list of at least this many entries gets the long jingle.
constexpr size_t long_jingle_list_size = 5;
// Places up to this index get a short jingle.
constexpr int32_t last_jingle_place = 5;

} // namespace

Highscore_List::Highscore_List(Profiles_And_Settings& settings, Jingle_Player jingle,
                               Random_Generator& jingle_random, std::string data_file, std::string page_file)
    : settings_(settings), jingle_(std::move(jingle)), jingle_random_(jingle_random), data_file_(std::move(data_file)),
      page_file_(std::move(page_file))
{
    load_scores();
}

Highscore_List::~Highscore_List()
{
    save_scores();
    log_info("\nhscores free'd.");
}

bool Highscore_List::keep_as_bad()
{
    const std::string bad = platform::move_aside_as_bad(data_file_);
    if (bad.empty()) {
        log_error("\ncould not keep the unusable " + data_file_ + " aside; it will not be written over");
        return false;
    }
    log_error("\nthe unusable highscore file was kept as " + bad);
    tell_player("The highscores in " + data_file_ + " could not be used (the log tells why).\nThe file was set "
                "aside as " + bad + "; this run starts a new list.");
    return true;
}

void Highscore_List::load_scores()
{
    log_info("\nloading highscore.dat ...");
    uint64_t size = 0;
    if (!platform::file_size(data_file_, size)) {
        // Something that is no regular file stands there: nothing of this run replaces it.
        if (platform::file_exists(data_file_))
            keep_unreadable("it is not a regular file");
        return;
    }
    if (size == 0)
        return;
    // Larger than the largest list it reads: kept aside without being read into memory.
    if (size > highscore_file_size_limit) {
        log_error("\nhighscore file too large: " + data_file_ + " (" + to_string(size) + " bytes)");
        keep_file_ = !keep_as_bad();
        return;
    }

    std::vector<uint8_t> bytes;
    errno = 0;
    if (!platform::read_file(data_file_, bytes) || bytes.empty()) {
        keep_unreadable(errno != 0 ? platform::error_text(errno) : "a read failed");
        return;
    }
    if (!read_highscore_file(bytes.data(), bytes.size(), stored)) {
        stored.clear();
        keep_file_ = !keep_as_bad();
    }
}

void Highscore_List::keep_unreadable(const std::string& why)
{
    log_error("\n could not open and load  highscore.dat");
    // It may be whole: neither it nor a page made from what this run knows replaces it.
    keep_file_ = true;
    const std::string reason = "it could not be read (" + why + ")";
    platform::keep_unwritten(data_file_, reason);
    platform::keep_unwritten(page_file_, reason);
    log_error("\n" + data_file_ + " is left as it is: " + reason + "; this run saves no highscores");
    tell_player("The highscores in " + data_file_ + " could not be read: " + why +
                ".\nThe file is left as it is; this run saves no highscores and no " + page_file_ + ".");
}

bool Highscore_List::save_scores()
{
    const uint64_t size = stored.size() * uint64_t{sizeof(Score_Record)};
    log_info("\nsize of highscorefile:" + to_string(size));
    bool saved = false;
    if (!keep_file_) {
        fit_highscore_limit(stored, highscore_record_limit, true);
        const std::vector<uint8_t> image = highscore_file_image(stored);
        log_info("\ncrc:" + to_string(highscore_records_crc(stored)));
        saved = platform::write_file_atomic(data_file_, image.data(), image.size(), highscore_file_mode);
    }
    const std::string why = saved ? "" : platform::error_text(errno);
    if (saved) {
        log_info("\n highscores saved to highscore.dat");
    } else {
        log_error("\n could NOT save highscores to highscore.dat");
        // A file kept unwritten was told about when it was found so.
        if (!keep_file_ && !platform::kept_unwritten(data_file_))
            tell_player("The highscores could not be saved to " + data_file_ + ": " + why + ".");
    }

    // The page is written even when the list was not (never over a file kept unwritten);
    // nothing is reported when it fails.
    if (!platform::kept_unwritten(page_file_)) {
        const std::string page = highscore_page(shown);
        platform::write_file_atomic(page_file_, page.data(), page.size(), highscore_file_mode);
    }
    return saved;
}

void Highscore_List::select_variant_scores(const Score_Record* new_record)
{
    const Game_Profile_Key variant = settings_.current_profile().current_game_profile().key();
    // A list rebuilt without the entered record no longer holds it: add_record would otherwise
    // store whichever record now stands at its place a second time.
    if (!new_record)
        entry_waiting_ = false;
    shown.clear();
    for (const Score_Record& r : stored)
        if (game_profile_equal(r.key, variant))
            shown.push_back(r);
    if (new_record)
        shown.push_back(*new_record);
    if (shown.empty())
        return;
    std::stable_sort(shown.begin(), shown.end(), Score_Record::ranks_before);

    new_record_place = 0;
    if (!new_record)
        return;
    for (size_t i = 0; i < shown.size(); ++i)
        if (Score_Record::same_entry(shown[i], *new_record))
            new_record_place = static_cast<int32_t>(i);

    if (!jingle_)
        return;
    if (new_record_place == 0 && shown.size() >= long_jingle_list_size) {
        jingle_(jingle_best);
    } else if (new_record_place <= last_jingle_place) {
        const int r = static_cast<int>(std::floor(jingle_random_.unit() + 0.5));
        jingle_(r == 0 ? jingle_good_first : jingle_good_second);
    }
}

void Highscore_List::enter_score(const Score_Record& record)
{
    Score_Record entry = record;
    const Player_Profile& profile = settings_.current_profile();
    entry.profile_index = settings_.current_profile_index;
    entry.set_name(profile.online.name);
    entry.key = profile.current_game_profile().key();
    int64_t now = 0;
    platform::Local_Date date{};
    if (clocks.wall_seconds(now) && platform::local_date(now, date)) {
        entry.minute = date.minute;
        entry.hour = date.hour;
        entry.day = date.day;
        entry.month = date.month;
        entry.year = date.year;
    }
    select_variant_scores(&entry);
    entry_waiting_ = true;
}

void Highscore_List::add_record(const std::string& comment)
{
    // Once per entered record: a second call would store the same result twice.
    if (!entry_waiting_ || new_record_place < 0 || static_cast<size_t>(new_record_place) >= shown.size())
        return;
    entry_waiting_ = false;
    Score_Record& entry = shown[static_cast<size_t>(new_record_place)];
    entry.profile_index = settings_.current_profile_index;
    entry.entry_clock = clocks.ms();
    entry.entry_time = static_cast<int32_t>(seconds_since_2008(clocks));
    entry.volume_serial = platform::volume_serial();
    entry.set_comment(comment.c_str());
    stored.push_back(entry);
    // The file never grows past what a real one holds: other records make room, never this one.
    fit_highscore_limit(stored, highscore_record_limit, true, stored.size() - 1);

    const int32_t place = new_record_place;
    select_variant_scores(nullptr);
    new_record_place = place;
    save_scores();
}
