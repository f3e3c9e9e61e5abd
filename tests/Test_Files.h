#pragma once
// Test helpers: temporary folders, file contents and running programs.

#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class Temp_Dir {
public:
    Temp_Dir();
    ~Temp_Dir();
    Temp_Dir(const Temp_Dir&) = delete;
    Temp_Dir& operator=(const Temp_Dir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Changes the working directory for the lifetime of the object.
class Scoped_Cwd {
public:
    explicit Scoped_Cwd(const std::string& dir);
    ~Scoped_Cwd();

private:
    std::string previous_;
};

// A file that is there but that this run cannot read: left root-owned, mode 0600, by a run
// under sudo, or another user's private file. A test run as root takes a plain user's identity
// meanwhile (root reads any file); run as a plain user, it takes the reading right from its own
// file. The identity comes back at the end of the object's life.
class Unreadable_For_This_Run {
public:
    Unreadable_For_This_Run(const std::string& folder, const std::string& file);
    ~Unreadable_For_This_Run();
    Unreadable_For_This_Run(const Unreadable_For_This_Run&) = delete;
    Unreadable_For_This_Run& operator=(const Unreadable_For_This_Run&) = delete;

private:
    bool user_changed_ = false;
};

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
void write_text(const std::string& path, const std::string& text);
std::vector<uint8_t> read_bytes(const std::string& path);
std::vector<uint8_t> bytes_of(const std::string& text);

// A sparse file of `size` bytes that begins with `first`; the rest is a hole of zero bytes.
void write_sparse_file(const std::string& path, const std::vector<uint8_t>& first, uint64_t size);

// A data archive of one bzip2 record, `name` holding `data`, in a sparse file: the record states
// `record_packed` packed bytes and the directory `directory_packed` (0: their streams' own
// sizes). Beyond a stream, the stated bytes are a hole of zero bytes that takes no disk space.
// The file's size is returned.
uint64_t write_sparse_archive(const std::string& path, const std::string& name, const std::vector<uint8_t>& data,
                              uint64_t record_packed, uint64_t directory_packed);

// A little-endian field of a byte image; zero when it lies past the end.
template <class T>
T field_at(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class T>
void set_field(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

struct Run_Result {
    int exit_status = -1; // -1 when the program did not exit normally
    std::string out;      // standard output
    std::string err;      // standard error
};

// The peak resident memory (VmHWM) of a running process in KiB, 0 for this one; -1 when it cannot
// be read.
long peak_memory_kib(pid_t pid = 0);
// Lowers this process's peak resident memory to what it holds now; false when the system does
// not allow it.
bool reset_peak_memory();

// Starts a program with arguments in a working folder, with extra environment settings
// ("NAME=value"; "NAME=" removes the variable), its standard output and error going to the two
// files. Returns its process id (or -1) without waiting.
pid_t start_program(const std::vector<std::string>& argv, const std::string& cwd,
                    const std::vector<std::string>& environment, const std::string& out_path,
                    const std::string& err_path);

// Runs a program as start_program does and waits for it.
Run_Result run_program(const std::vector<std::string>& argv, const std::string& cwd,
                       const std::vector<std::string>& environment = {});

// The pages of an Ogg file up to its first page of sound (a Vorbis song's three headers).
std::vector<uint8_t> ogg_header_pages(const std::vector<uint8_t>& song);
// Those pages, then a false page head every 32 bytes up to `size` bytes: each claims a long page
// whose checksum fails.
std::vector<uint8_t> with_false_page_heads(std::vector<uint8_t> headers, size_t size);
