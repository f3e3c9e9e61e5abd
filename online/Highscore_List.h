#pragma once
// Highscore_List: every highscore (records made here and entries of downloaded online lists),
// kept in "highscore.dat" in the working directory, and the shown list of one game variant
// (the first 56 bytes of the current game profile), best first. A finished game becomes a
// record in two steps: enter_score shows it at its place in the list (with a jingle for a good
// place), add_record stores it with the player's comment and saves. Every save also writes the
// shown list as "highscore.html". The highscore screen draws the lists and drives the entry.
//
// The user's scores are never lost to a damaged file: a file that cannot be used is kept as
// "highscore.dat.bad" (or .bad1, .bad2, ...) before anything new is written, a file that cannot
// be read at all is never written over (nor the page made from a list without its records), and a
// save replaces the file whole or not at all. A file that cannot be read and a save that fails
// are told to the player (tell_player).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/Profiles_And_Settings.h"
#include "game/Score_Record.h"
#include "platform/Clock.h"
#include "base/Random.h"

// The list's files in the working directory: "highscore.dat" and "highscore.html".
extern const char* const highscore_data_file;
extern const char* const highscore_page_file;

// Jingles of a new record (names in the data archive).
extern const char* const jingle_best;
extern const char* const jingle_good_first;
extern const char* const jingle_good_second;

class Highscore_List {
public:
    // Plays a music file of the data archive in place of the current song.
    using Jingle_Player = std::function<void(const std::string& archive_name)>;

    // Loads the file (load_scores). The current variant, profile and player name come from the
    // settings; jingles go to the player (none: silent), chosen with draws from jingle_random
    // (the music's generator), which must outlive the list.
    Highscore_List(Profiles_And_Settings& settings, Jingle_Player jingle, Random_Generator& jingle_random,
                   std::string data_file = highscore_data_file, std::string page_file = highscore_page_file);
    // Saves once more, logs "\nhscores free'd.".
    ~Highscore_List();
    Highscore_List(const Highscore_List&) = delete;
    Highscore_List& operator=(const Highscore_List&) = delete;

    // Fills the stored records from the file; a file that cannot be used is kept aside.
    void load_scores();
    // Writes the file (in one piece) and then the page. False when the file was not written.
    bool save_scores();
    // Rebuilds the shown list from the stored records of the current variant, with the new
    // record (not yet stored) among them when one is given, and its place and jingle. Without
    // one, a record entered and not yet stored is dropped.
    void select_variant_scores(const Score_Record* new_record);
    // A finished game earns an entry: the record stamped with the profile, name, variant and
    // local time, shown at its place. Not stored until add_record.
    void enter_score(const Score_Record& record);
    // Stores the entered record with the comment (at most 255 characters) and saves. Does
    // nothing when no entered record waits.
    void add_record(const std::string& comment);
    // Whether an entered record waits in `shown` at new_record_place for add_record.
    bool entry_waiting() const { return entry_waiting_; }

    std::vector<Score_Record> stored;   // in file order; new records are appended
    std::vector<Score_Record> shown;    // the current variant's records, best first
    int32_t new_record_place = 0;       // index in `shown` of the record just entered
    std::string upload_result;          // the server's answer to the last upload
    // The clocks that stamp new records (local date, entry clock and time); tests hand in theirs.
    platform::Clocks clocks;

private:
    // Moves the unusable file aside under a free ".bad" name; false when that failed.
    bool keep_as_bad();
    // A file that is there but cannot be read: it and the page stay as they are for the whole
    // run (platform::keep_unwritten), and the player is told why.
    void keep_unreadable(const std::string& why);

    Profiles_And_Settings& settings_;
    Jingle_Player jingle_;
    Random_Generator& jingle_random_;
    std::string data_file_;
    std::string page_file_;
    // Set when the file exists but could neither be used nor moved aside: it is never written over.
    bool keep_file_ = false;
    // An entered record waits in `shown` at new_record_place for add_record.
    bool entry_waiting_ = false;
};
