#pragma once
// Online scores: one of the player's own records goes to the score server with the online part
// of the current player's profile (Score_Upload_Form), and the server's list of best results of
// a game variant (Online_Score_List) is fetched and merged into the stored highscores, where it
// reaches "highscore.dat" with the next save.
//
// Online_Score_List, little-endian: u32 not used, u32 count N (1..100), i32 list marker (>= 1),
// then N entries back to back, each: 13 x i32 (score, lines, all clears, level, cubes, time,
// extra word 1, level integer, year, month, day, hour, minute); i32 L and L name bytes; i32 C
// and C comment bytes; i32 K and K x (i32 index 0..255, i32 count, i32 points) clear statistics;
// i32 S and S bytes of the three squares pairs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/Player_Profile.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Score_Record.h"
#include "online/Http_Transfer.h"
#include "online/Online_Server.h"

class Highscore_List;

constexpr const char* score_upload_path = "/savescore_quillmarn_alpha09.php";
constexpr const char* online_scores_path = "/get_online_scores_qm_alpha09.php";

// The server's answer to an upload is a short text after 4 unused bytes.
constexpr size_t upload_reply_limit = 4096;
// 100 entries of full names, comments and statistics take about 350 KB.
constexpr size_t online_list_reply_limit = 1 << 20;
// A JPEG avatar is sent only when it is smaller than half the raw pixels.
constexpr size_t avatar_jpeg_limit = 24576;
constexpr size_t avatar_offset = 1573;
constexpr size_t avatar_jpeg_size_offset = 36;
constexpr int32_t online_list_max_entries = 100;

// Encodes the 128 x 128 RGB avatar as a JPEG of quality 75 (the program passes the picture
// library's encoder; tests pass their own).
using Avatar_Encoder = std::function<bool(const uint8_t* pixels, std::vector<uint8_t>& jpeg)>;

// The check value "mc" of a record: floor(cos(score / 5) x 120) + floor(sin(name length x 0.5)
// x 40) - hour x minute x 5, computed in double and truncated toward zero.
int32_t upload_check_value(const Score_Record& record);

// Profile_online as it is uploaded: the profile's first 50,725 bytes with the avatar as JPEG at
// its start when the JPEG is small enough (its length at offset 36), else the raw pixels.
std::vector<uint8_t> profile_for_upload(const Profile_online& profile, const Avatar_Encoder& encode);

// Only the current profile's own local records go out under that profile.
bool may_upload(const Score_Record& record, int32_t current_profile_index);

// The form of an upload, fields in order: "profile", "score_md5", "score", "mc", "submit".
// Tidies the record's texts first (as sent). False with a log line when compressing failed.
bool build_score_upload_form(Score_Record& record, const Profile_online& profile, const Avatar_Encoder& encode,
                             std::vector<Form_Field>& fields);

// Score_Record::upload: sends the record with the current profile; the server's result text
// goes to list.upload_result. Then fetches the online list of the record's variant, also after
// a transfer that the server refused, but not when the session gave the server up (no answer in
// time). True when the server took it (status 200). A record that is not the current profile's
// own local one is refused: false, nothing sent.
bool upload_score_record(Score_Record& record, Highscore_List& list, const Profiles_And_Settings& settings,
                         const Avatar_Encoder& encode, Server_Session& session);

// The result text of the server's answer to an upload: the bytes after the first 4, up to a NUL,
// without control bytes. False for an answer of 4 bytes or less (the old text stays).
bool upload_result_text(const std::vector<uint8_t>& reply, std::string& text);

// Decodes a reply into fresh records carrying the list marker, appended to out; names and
// comments lose their control bytes. A list of 0 entries (with a valid marker) is a valid, empty
// list. A reply that breaks a limit (count, marker, a negative length, a pair index outside
// 0..255, an entry that runs past the end) is refused whole: false with a log line, out unchanged.
bool decode_online_score_list(const uint8_t* bytes, size_t size, std::vector<Score_Record>& out);

// Replaces the stored online entries of the entries' list marker, and those of the key's
// variant, by the entries, which get the key; local records (marker 0) stay. So a variant keeps
// one list at most, however its server numbers its lists; an empty list leaves it none. Then
// rebuilds the shown list.
void merge_online_scores(Highscore_List& list, const Game_Profile_Key& key, std::vector<Score_Record> entries);

// HIGHSCORE::download_online_scores: fetches and merges the online list of a variant. True
// when a list was merged (`entries`, when given, gets its number of entries, 0 for an empty
// list); a failure is logged and leaves the stored records as they were.
bool download_online_scores(Highscore_List& list, const Game_Profile_Key& key, Server_Session& session,
                            size_t* entries = nullptr);
