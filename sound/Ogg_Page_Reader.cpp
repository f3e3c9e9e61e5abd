// The music decoder's input: checked Ogg pages read front to back from a file or memory, within
// the budget of a song that makes no sound.
#include "sound/Ogg_Page_Reader.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"

namespace {

// An Ogg page: "OggS", version 0, type, granule position (8), serial (4), sequence (4),
// checksum (4), segment count, then the segment sizes; the body's size is their sum.
constexpr uint32_t page_head_size = 27;
constexpr uint32_t checksum_at = 22;
constexpr uint32_t largest_page = page_head_size + 255 + 255 * 255;
// The file is read ahead in pieces of this size (at least a whole page).
constexpr uint32_t window_size = 128 * 1024;
constexpr char page_mark[4] = {'O', 'g', 'g', 'S'};
static_assert(largest_page <= window_size, "a page fits in one window");

struct Page_Checksum_Table {
    uint32_t entry[256];
    Page_Checksum_Table()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            entry[i] = r;
        }
    }
};

uint32_t add_to_checksum(uint32_t crc, const uint8_t* bytes, size_t size)
{
    static const Page_Checksum_Table table;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table.entry[((crc >> 24) ^ bytes[i]) & 0xFF];
    return crc;
}

uint32_t stored_checksum(const uint8_t* page)
{
    return uint32_t(page[checksum_at]) | uint32_t(page[checksum_at + 1]) << 8 | uint32_t(page[checksum_at + 2]) << 16 |
           uint32_t(page[checksum_at + 3]) << 24;
}

std::string kib(uint64_t bytes)
{
    return std::to_string(bytes / 1024) + " KiB";
}

} // namespace

uint32_t ogg_page_checksum(const uint8_t* page, size_t size)
{
    if (size < page_head_size)
        return add_to_checksum(0, page, size);
    static const uint8_t zero[4] = {0, 0, 0, 0};
    uint32_t crc = add_to_checksum(0, page, checksum_at);
    crc = add_to_checksum(crc, zero, sizeof zero);
    return add_to_checksum(crc, page + checksum_at + 4, size - checksum_at - 4);
}

bool Ogg_Page_Reader::open_file(const std::string& path)
{
    close();
    name_ = path;
    if (!file_.open(path))
        return false;
    from_file_ = true;
    size_ = file_.size();
    return true;
}

void Ogg_Page_Reader::open_memory(std::vector<uint8_t> bytes, const std::string& name)
{
    close();
    name_ = name;
    memory_ = std::move(bytes);
    size_ = memory_.size();
}

void Ogg_Page_Reader::close()
{
    file_.close();
    from_file_ = false;
    std::vector<uint8_t>().swap(memory_);
    std::vector<uint8_t>().swap(window_);
    std::vector<uint8_t>().swap(page_);
    name_.clear();
    size_ = window_start_ = position_ = 0;
    page_read_ = 0;
    work_ = sound_position_ = sound_work_ = 0;
    refused_ = false;
}

const uint8_t* Ogg_Page_Reader::bytes_at(uint64_t at, uint32_t count)
{
    if (at > size_ || count > size_ - at)
        return nullptr;
    if (!from_file_)
        return memory_.data() + at;
    if (at >= window_start_ && at + count <= window_start_ + window_.size())
        return window_.data() + (at - window_start_);
    const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(std::max(count, window_size), size_ - at));
    window_.resize(length);
    window_start_ = at;
    // A file cut short while it plays ends the song where it was cut.
    if (!file_.read_at(at, window_.data(), length)) {
        window_.clear();
        size_ = at;
        return nullptr;
    }
    return window_.data();
}

bool Ogg_Page_Reader::over_budget()
{
    if (refused_)
        return true;
    const uint64_t input = position_ - sound_position_;
    const uint64_t work = work_ - sound_work_;
    if (input <= silent_input_limit && work <= silent_work_limit)
        return false;
    refused_ = true;
    const std::string where = sound_position_ == 0 ? "" : " after its last sound";
    if (input > silent_input_limit)
        log_error("\nsong refused: no sound in " + kib(silent_input_limit) + where + " of " + name_);
    else
        log_error("\nsong refused: no Ogg page found in " + kib(silent_work_limit) + " of checking" + where + " in " +
                  name_);
    return true;
}

bool Ogg_Page_Reader::next_page()
{
    for (;;) {
        if (over_budget())
            return false;
        // The next page mark: searched in the bytes at hand (a whole window of the file).
        const uint64_t left = size_ - std::min(position_, size_);
        if (left < page_head_size)
            return false;
        uint32_t span = static_cast<uint32_t>(std::min<uint64_t>(left, window_size));
        // The rest of the window at hand is searched first, so that no byte is read twice.
        const uint64_t window_end = window_start_ + window_.size();
        if (from_file_ && position_ >= window_start_ && position_ + page_head_size <= window_end)
            span = static_cast<uint32_t>(std::min<uint64_t>(span, window_end - position_));
        const uint8_t* bytes = bytes_at(position_, span);
        if (!bytes)
            return false;
        const uint8_t* mark = static_cast<const uint8_t*>(memmem(bytes, span, page_mark, sizeof page_mark));
        if (!mark) {
            // A mark may begin in the last three bytes and end in the next piece.
            work_ += span;
            position_ += span - (sizeof page_mark - 1);
            continue;
        }
        work_ += static_cast<uint64_t>(mark - bytes) + 1;
        const uint64_t at = position_ + static_cast<uint64_t>(mark - bytes);
        position_ = at;
        const uint8_t* head = bytes_at(at, page_head_size);
        if (!head)
            return false; // no whole page fits behind this or any later mark
        const uint32_t segments = head[page_head_size - 1];
        const uint8_t* sizes = head[4] == 0 ? bytes_at(at, page_head_size + segments) : nullptr;
        uint32_t total = 0;
        if (sizes) {
            total = page_head_size + segments;
            for (uint32_t i = 0; i < segments; ++i)
                total += sizes[page_head_size + i];
        }
        const uint8_t* page = total ? bytes_at(at, total) : nullptr;
        if (page) {
            work_ += total;
            if (ogg_page_checksum(page, total) == stored_checksum(page)) {
                page_.assign(page, page + total);
                page_read_ = 0;
                position_ = at + total;
                return true;
            }
        }
        position_ = at + 1;
    }
}

size_t Ogg_Page_Reader::read(void* destination, size_t count)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t copied = 0;
    while (copied < count) {
        if (page_read_ == page_.size() && !next_page())
            break;
        const size_t n = std::min(count - copied, page_.size() - page_read_);
        std::memcpy(out + copied, page_.data() + page_read_, n);
        page_read_ += n;
        copied += n;
    }
    return copied;
}

void Ogg_Page_Reader::sound_came()
{
    sound_position_ = position_;
    sound_work_ = work_;
}

size_t Ogg_Page_Reader::read_callback(void* destination, size_t size, size_t count, void* reader)
{
    if (size == 0 || count == 0)
        return 0;
    // vorbisfile asks for bytes (size 1); anything else is read in whole items.
    const size_t items = std::min(count, SIZE_MAX / size);
    return static_cast<Ogg_Page_Reader*>(reader)->read(destination, items * size) / size;
}
