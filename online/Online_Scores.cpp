// The score upload, the online list's decoder and its merge into the stored highscores.
#include "online/Online_Scores.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "base/Md5.h"
#include "base/Shared_Helpers.h"
#include "online/Highscore_File.h"
#include "online/Highscore_List.h"

int32_t upload_check_value(const Score_Record& record)
{
    // The count stops at the field's size when the name has no NUL.
    const double n = static_cast<double>(strnlen(record.name, sizeof record.name));
    // hour x minute x 5 in 32-bit arithmetic, wrapping as the record's own type would.
    const uint32_t h_bits = static_cast<uint32_t>(record.hour) * static_cast<uint32_t>(record.minute) * 5u;
    const int32_t h = static_cast<int32_t>(h_bits);
    // For example, score 0 and the name "Ann" (n = 3) at 10:30 give floor(120) + floor(39.9) -
    // 1500 = 120 + 39 - 1500 = -1341.
    const double mc = std::floor(std::cos(record.score / 5.0) * 120.0) + std::floor(std::sin(n * 0.5) * 40.0) - h;
    const double lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // The clamp comes before the cast because converting an out-of-range double to int32_t is
    // undefined.
    return static_cast<int32_t>(std::clamp(mc, lowest, highest));
}

std::vector<uint8_t> profile_for_upload(const Profile_online& profile, const Avatar_Encoder& encode)
{
    // The profile's bytes are copied, so the caller's profile is never changed.
    std::vector<uint8_t> copy(sizeof(Profile_online));
    std::memcpy(copy.data(), &profile, copy.size());
    std::vector<uint8_t> jpeg;
    // Without an encoder, or when encoding fails, neither the avatar nor the size word is changed.
    if (!encode || !encode(copy.data() + avatar_offset, jpeg))
        return copy; // sent as it is
    uint32_t jpeg_size = 0;
    // A JPEG of avatar_jpeg_limit bytes or more is dropped: the raw pixels stay and a size of 0 is
    // written.
    if (jpeg.size() < avatar_jpeg_limit) {
        // The region is zeroed from the avatar to the end, so no raw pixel bytes remain after the
        // shorter JPEG.
        std::fill(copy.begin() + avatar_offset, copy.end(), uint8_t{0});
        std::copy(jpeg.begin(), jpeg.end(), copy.begin() + avatar_offset);
        jpeg_size = static_cast<uint32_t>(jpeg.size());
    }
    std::memcpy(copy.data() + avatar_jpeg_size_offset, &jpeg_size, sizeof jpeg_size);
    return copy;
}

bool may_upload(const Score_Record& record, int32_t current_profile_index)
{
    // Online entries carry a non-zero marker, so only local records of the current profile pass.
    return record.online_marker == 0 && record.profile_index == current_profile_index;
}

namespace {

// The string keeps every byte, NULs included, for binary form fields.
std::string as_text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

bool build_score_upload_form(Score_Record& record, const Profile_online& profile, const Avatar_Encoder& encode,
                             std::vector<Form_Field>& fields)
{
    fields.clear();
    const int32_t mc = upload_check_value(record);

    const std::vector<uint8_t> online = profile_for_upload(profile, encode);
    log_info("\nsizeof(Profile_online)=" + to_string(online.size()));
    std::vector<uint8_t> packed_profile;
    if (!bzip2_compress(online, packed_profile)) {
        log_error("\nfailed compressing profile for upload.");
        return false;
    }
    log_info("\nprofile orig size:" + to_string(online.size()) +
             "compressed size:" + to_string(packed_profile.size()));

    // The texts are tidied before the copy, so the bytes sent match the record the caller keeps.
    record.tidy_texts();
    std::vector<uint8_t> score(sizeof record);
    // The record goes out as its raw in-memory bytes.
    std::memcpy(score.data(), &record, sizeof record);
    std::vector<uint8_t> packed_score;
    if (!bzip2_compress(score, packed_score)) {
        log_error("\nfailed compressing score for upload.");
        return false;
    }
    log_info("\nscore orig size:" + to_string(score.size()) + "compressed size:" + to_string(packed_score.size()));

    char digest[33];
    // The digest covers the compressed score: 32 hex characters plus a NUL fill the 33 bytes.
    Md5::hex_digest(packed_score.data(), static_cast<uint32_t>(packed_score.size()), digest);
    fields.push_back({"profile", as_text(packed_profile)});
    fields.push_back({"score_md5", std::string(digest, sizeof digest)}); // the NUL goes too
    fields.push_back({"score", as_text(packed_score)});
    fields.push_back({"mc", std::to_string(mc)});
    fields.push_back({"submit", "send"});
    return true;
}

bool upload_score_record(Score_Record& record, Highscore_List& list, const Profiles_And_Settings& settings,
                         const Avatar_Encoder& encode, Server_Session& session)
{
    if (!may_upload(record, settings.current_profile_index)) {
        log_error("\nonly the current profile's own scores are uploaded.");
        return false;
    }
    std::vector<Form_Field> fields;
    if (!build_score_upload_form(record, settings.current_profile().online, encode, fields))
        return false;

    Http_Reply reply;
    // The upload consumes part of the session's time, which is shared with the download below.
    const bool sent = http_post_form(session, score_upload_path, fields, upload_reply_limit, reply);
    log_info("\nscore upload result code:" + to_string(reply.curl_code));
    if (!sent)
        log_error("\nscore upload failed: " + reply.error);
    // Only a real answer of the server is its result; an error page is not.
    if (sent && upload_result_text(reply.body, list.upload_result))
        log_info("\nscore upload result:" + list.upload_result);
    // may_send is false after an unanswered request or when time is up. A refused upload, such as
    // status 500, still leads to the download.
    if (session.may_send())
        download_online_scores(list, record.key, session);
    // The result reports only the upload; the download's outcome does not change it.
    return sent;
}

bool upload_result_text(const std::vector<uint8_t>& reply, std::string& text)
{
    // For example, an answer of exactly 4 bytes returns false and leaves `text` as it was.
    if (reply.size() <= 4)
        return false;
    const char* start = reinterpret_cast<const char*>(reply.data()) + 4;
    // strnlen is bounded by the remaining bytes, so an answer without a NUL ends at its last byte.
    text = without_control_bytes(std::string(start, strnlen(start, reply.size() - 4)));
    return true;
}

namespace {

// Reads little-endian words from a reply, never past its end.
class Reply_Reader {
public:
    Reply_Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool i32(int32_t& value)
    {
        // at_ never passes size_, so this subtraction cannot wrap.
        if (size_ - at_ < 4)
            return false;
        std::memcpy(&value, bytes_ + at_, 4);
        at_ += 4;
        return true;
    }
    // The next count bytes (count not negative); the first `keep` of them go to out.
    bool bytes(int32_t count, void* out, size_t keep)
    {
        // A negative count is rejected before the cast, which would otherwise turn it into a huge
        // size.
        if (count < 0 || static_cast<size_t>(count) > size_ - at_)
            return false;
        // For example, with count 40 and keep 31, 31 bytes are copied and the position moves past
        // all 40.
        std::memcpy(out, bytes_ + at_, std::min(keep, static_cast<size_t>(count)));
        at_ += static_cast<size_t>(count);
        return true;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
};

bool decode_entry(Reply_Reader& in, Score_Record& r)
{
    // The order of these pointers is the wire order of the 13 words.
    int32_t* const words[13] = {&r.score, &r.lines, &r.all_clears, &r.level, &r.cubes, &r.time, &r.extra_word1,
                                &r.level_integer, &r.year, &r.month, &r.day, &r.hour, &r.minute};
    for (int32_t* w : words)
        if (!in.i32(*w))
            return false;
    int32_t length = 0;
    // Copying at most size - 1 bytes leaves the field's last byte untouched.
    if (!in.i32(length) || !in.bytes(length, r.name, score_name_size - 1))
        return false;
    if (!in.i32(length) || !in.bytes(length, r.comment, score_comment_size - 1))
        return false;
    int32_t pairs = 0;
    if (!in.i32(pairs) || pairs < 0)
        return false;
    for (int32_t k = 0; k < pairs; ++k) {
        int32_t index = 0, first = 0, second = 0;
        if (!in.i32(index) || !in.i32(first) || !in.i32(second))
            return false;
        // An index outside the statistics array refuses the whole entry instead of writing out of
        // bounds.
        if (index < 0 || index >= clear_statistics_count)
            return false;
        r.clear_statistics[index] = {first, second};
    }
    // The buffer is zeroed, so a short S leaves the rest at 0; bytes beyond three Score_Counts are
    // skipped.
    uint8_t squares[3 * sizeof(Score_Count)] = {};
    if (!in.i32(length) || !in.bytes(length, squares, sizeof squares))
        return false;
    // Three Score_Counts' worth of bytes are written starting at squares_4x4.
    std::memcpy(&r.squares_4x4, squares, sizeof squares);
    // Names from outside end within their fields, without bytes after the end, and carry no
    // control bytes to the screen or the log.
    r.tidy_texts();
    r.set_name(without_control_bytes(r.name).c_str());
    r.set_comment(without_control_bytes(r.comment).c_str());
    return true;
}

} // namespace

bool decode_online_score_list(const uint8_t* bytes, size_t size, std::vector<Score_Record>& out)
{
    Reply_Reader in(bytes, size);
    int32_t unused = 0, count = 0, marker = 0;
    if (!in.i32(unused) || !in.i32(count) || !in.i32(marker)) {
        log_error("\nonline highscore list: the reply is too short");
        return false;
    }
    // A count of 0 is accepted. A marker below 1 is refused, since 0 marks local records.
    if (count < 0 || count > online_list_max_entries || marker < 1) {
        log_error("\nonline highscore list: count " + to_string(count) + " or marker " + to_string(marker) +
                  " out of range");
        return false;
    }
    // Entries are decoded into a local vector, so `out` stays unchanged when any entry fails.
    std::vector<Score_Record> entries(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        Score_Record& r = entries[static_cast<size_t>(i)];
        if (!decode_entry(in, r)) {
            log_error("\nonline highscore list: entry " + to_string(i) + " is damaged; the list is not used");
            return false;
        }
        r.online_marker = static_cast<uint32_t>(marker);
    }
    out.insert(out.end(), entries.begin(), entries.end());
    return true;
}

// This check ties the file's bound to the largest list the decoder accepts.
static_assert(highscore_online_list_entries == online_list_max_entries, "the file's bound counts whole online lists");

void merge_online_scores(Highscore_List& list, const Game_Profile_Key& key, std::vector<Score_Record> entries)
{
    // An empty list has no marker of its own: only the variant's online entries go.
    const uint32_t marker = entries.empty() ? 0 : entries.front().online_marker;
    std::vector<Score_Record>& stored = list.stored;
    // Removal swaps in the last element without advancing i, so the moved element is tested too;
    // the order of stored records is not kept.
    for (size_t i = 0; i < stored.size();) {
        const bool same_variant = stored[i].online_marker != 0 && game_profile_equal(stored[i].key, key);
        if ((marker != 0 && stored[i].online_marker == marker) || same_variant) {
            stored[i] = stored.back();
            stored.pop_back();
        } else {
            ++i;
        }
    }
    for (Score_Record& r : entries) {
        // Each entry takes the requested key, so the variant check above matches it on the next
        // merge.
        r.key = key;
        stored.push_back(r);
    }
    // Downloaded entries never push the player's own records out: older online lists make room
    // first, then as many of these as must.
    fit_highscore_limit(stored, highscore_record_limit, false);
    list.select_variant_scores(nullptr);
}

bool download_online_scores(Highscore_List& list, const Game_Profile_Key& key, Server_Session& session,
                            size_t* received)
{
    // The key is sent as its raw bytes.
    std::string key_bytes(sizeof key, '\0');
    std::memcpy(&key_bytes[0], &key, sizeof key);
    const std::vector<Form_Field> fields = {{"game_profile", key_bytes}, {"submit", "send"}};
    Http_Reply reply;
    if (!http_post_form(session, online_scores_path, fields, online_list_reply_limit, reply)) {
        log_error("\nonline highscore list download error:" + reply.error);
        log_info("\nhscores download error:" + reply.error);
        return false;
    }
    // A body of 8 bytes or less cannot hold the 12-byte header; 9 to 11 bytes are refused by the
    // decoder.
    if (reply.body.size() <= 8) {
        log_error("\nonline highscore list: no list in the reply");
        return false;
    }
    std::vector<Score_Record> entries;
    if (!decode_online_score_list(reply.body.data(), reply.body.size(), entries))
        return false;
    if (received)
        *received = entries.size();
    // The merge happens only after the whole list has decoded.
    merge_online_scores(list, key, std::move(entries));
    return true;
}
