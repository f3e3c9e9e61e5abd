#pragma once
// Ogg_Page_Reader: the input of the music decoder. It reads a song from its file (or a music
// file held in memory) front to back, never seeking, and hands on only whole Ogg pages whose
// checksum holds; the bytes between them are passed over. A song has a budget: when it yields
// no sound within its first silent_input_limit bytes, or the search for pages costs more than
// silent_work_limit bytes of checking before sound comes (false page heads every few bytes each
// claim a long page), the reader stops giving bytes and the song ends there. The budget starts
// again whenever the decoder reports sound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"

class Ogg_Page_Reader {
public:
    // Bytes of the input, and bytes searched and checked, that a song may take without sound.
    static constexpr uint64_t silent_input_limit = 256 * 1024;
    static constexpr uint64_t silent_work_limit = 4 * 1024 * 1024;

    // Reads the regular file at `path`; false when it cannot be opened.
    bool open_file(const std::string& path);
    // Reads the bytes given (kept, not copied); `name` is what the log lines call them.
    void open_memory(std::vector<uint8_t> bytes, const std::string& name);
    void close();

    // Up to `count` bytes of the checked pages; 0 at the end of the input or once the budget
    // is spent (one log line says so).
    size_t read(void* destination, size_t count);
    // The decoder made sound: the budget starts again.
    void sound_came();

    bool refused() const { return refused_; }
    const std::string& name() const { return name_; }
    // Bytes of the input passed so far, and bytes searched and checked in all.
    uint64_t input_used() const { return position_; }
    uint64_t work_done() const { return work_; }

    // The decoder's read callback over a reader (the datasource pointer).
    static size_t read_callback(void* destination, size_t size, size_t count, void* reader);

private:
    // The `count` input bytes at `at`, or null when the input ends before them.
    const uint8_t* bytes_at(uint64_t at, uint32_t count);
    // Moves the next checked page into page_; false at the end of the input or when the
    // budget is spent.
    bool next_page();
    bool over_budget();

    std::string name_;
    platform::Read_File file_;
    std::vector<uint8_t> memory_;
    bool from_file_ = false;
    uint64_t size_ = 0;
    // Bytes of the file from window_start_ on, read ahead in large pieces.
    std::vector<uint8_t> window_;
    uint64_t window_start_ = 0;
    uint64_t position_ = 0; // where the search for the next page goes on
    std::vector<uint8_t> page_;
    size_t page_read_ = 0;
    uint64_t work_ = 0;
    uint64_t sound_position_ = 0; // the input position and the work when sound last came
    uint64_t sound_work_ = 0;
    bool refused_ = false;
};

// The checksum of an Ogg page (its checksum field taken as zero).
uint32_t ogg_page_checksum(const uint8_t* page, size_t size);
