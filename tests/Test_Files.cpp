// Temporary folders, file helpers and child processes for the tests.
#include "tests/Test_Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "base/Data_Archive.h"

namespace fs = std::filesystem;

Temp_Dir::Temp_Dir()
{
    // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the folder,
    // so the string must be writable and holds the final path once the call succeeds.
    std::string pattern = (fs::temp_directory_path() / "qm_test_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

Temp_Dir::~Temp_Dir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// The previous folder is read in the initializer list, before the body changes it.
Scoped_Cwd::Scoped_Cwd(const std::string& dir) : previous_(fs::current_path().string())
{
    fs::current_path(dir);
}

Scoped_Cwd::~Scoped_Cwd()
{
    // Errors are ignored, so a previous folder that has gone does not throw from the destructor.
    std::error_code ec;
    fs::current_path(previous_, ec);
}

void write_sparse_file(const std::string& path, const std::vector<uint8_t>& first, uint64_t size)
{
    write_bytes(path, first);
    // resize_file extends the file with zero bytes without writing them; a size below first's
    // length cuts first short.
    fs::resize_file(path, size);
}

uint64_t write_sparse_archive(const std::string& path, const std::string& name, const std::vector<uint8_t>& data,
                              uint64_t record_packed, uint64_t directory_packed)
{
    // Appends the low 32 bits of v, least significant byte first; any higher bits are dropped.
    const auto u32 = [](std::vector<uint8_t>& b, uint64_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    std::vector<uint8_t> record_stream;
    if (!bzip2_compress(data, record_stream))
        throw std::runtime_error("bzip2 failed");
    // A stated size below the real stream, 0 included, is raised to the stream's size, so the
    // stream always fits in its stated space.
    record_packed = std::max<uint64_t>(record_packed, record_stream.size());
    // The record is a leading byte 1, the unpacked size, the stated packed size and then the
    // stream, so 9 header bytes come before the packed data.
    std::vector<uint8_t> record{1};
    u32(record, data.size());
    u32(record, record_packed);
    record.insert(record.end(), record_stream.begin(), record_stream.end());

    std::vector<uint8_t> body;
    // The directory body is an entry count of 1, the name's length counting its terminating zero,
    // the name with that zero, and a 32-bit zero.
    u32(body, 1);
    u32(body, name.size() + 1);
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    u32(body, 0);
    std::vector<uint8_t> directory_stream;
    if (!bzip2_compress(body, directory_stream))
        throw std::runtime_error("bzip2 failed");
    directory_packed = std::max<uint64_t>(directory_packed, directory_stream.size());
    // Worked sizes: a 40-byte record stream with record_packed 0 puts the directory at 9 + 40 =
    // 49, and a 60-byte directory stream then makes the file 49 + 8 + 60 + 4 = 121 bytes.
    const uint64_t directory_at = 9 + record_packed;
    std::vector<uint8_t> directory;
    u32(directory, body.size());
    u32(directory, directory_packed);
    directory.insert(directory.end(), directory_stream.begin(), directory_stream.end());
    std::vector<uint8_t> trailer;
    u32(trailer, directory_at);
    // The last 4 bytes of the file hold the directory's offset.
    const uint64_t size = directory_at + 8 + directory_packed + 4;

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // ftruncate sets the full size first, so every byte the pwrite calls skip stays a hole of
    // zeros; a write that is short or fails makes the whole attempt count as failed.
    const bool written = fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                         pwrite(fd, record.data(), record.size(), 0) == ssize_t(record.size()) &&
                         pwrite(fd, directory.data(), directory.size(), off_t(directory_at)) == ssize_t(directory.size()) &&
                         pwrite(fd, trailer.data(), 4, off_t(size - 4)) == 4;
    // The descriptor is closed even after a failed write, before the error is thrown.
    if (fd >= 0)
        ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write " + path);
    return size;
}

Unreadable_For_This_Run::Unreadable_For_This_Run(const std::string& folder, const std::string& file)
{
    chmod(folder.c_str(), 0777); // the plain user may make files in the folder
    // As root, the file keeps owner-only access and the effective user changes to id 65534; as any
    // other user, the file loses every permission bit.
    if (geteuid() == 0) {
        chmod(file.c_str(), 0600);
        // Records whether the switch succeeded, so that the destructor switches back only in that
        // case.
        user_changed_ = seteuid(65534) == 0;
    } else {
        chmod(file.c_str(), 0);
    }
}

Unreadable_For_This_Run::~Unreadable_For_This_Run()
{
    // Only a successful switch is undone, and a failure to get root back ends the whole test
    // program.
    if (user_changed_ && seteuid(0) != 0)
        std::abort(); // every later test would run as the plain user
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Missing parent folders are created first, and an existing file is truncated.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::string& path, const std::string& text)
{
    write_bytes(path, bytes_of(text));
}

std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> bytes_of(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

long peak_memory_kib(pid_t pid)
{
    // pid 0 reads this process's own status file.
    std::ifstream status(pid == 0 ? std::string("/proc/self/status") : "/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // Returns the number after the 6-character VmHWM: label, which strtol reads past the spaces
    // before it; -1 when no such line is found or the file cannot be read.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool reset_peak_memory()
{
    std::ofstream clear_refs("/proc/self/clear_refs");
    clear_refs << "5";
    clear_refs.close();
    // Success is judged after close, so a write that the system refuses shows as a failed stream.
    return !clear_refs.fail();
}

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

pid_t start_program(const std::vector<std::string>& argv, const std::string& cwd,
                    const std::vector<std::string>& environment, const std::string& out_path,
                    const std::string& err_path)
{
    // The parent returns at once with the child's pid, or -1 when fork failed; everything below
    // runs only in the child.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Exit status 126 marks a failed chdir and 127 a failed execv, so a caller can tell the two
    // apart.
    if (chdir(cwd.c_str()) != 0)
        _exit(126);
    const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Both files are created or truncated with owner-only access, then become the child's standard
    // output and error.
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    for (const std::string& setting : environment) {
        const size_t eq = setting.find('=');
        // A setting that ends right after its '=' removes the variable; any other string goes to
        // putenv, which keeps a pointer to the vector's own string until execv replaces the
        // process.
        if (eq != std::string::npos && eq + 1 == setting.size())
            unsetenv(setting.substr(0, eq).c_str());
        else
            putenv(const_cast<char*>(setting.c_str()));
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv takes argv[0] as the program's path without searching PATH, and needs the
    // null-terminated array built above.
    execv(args[0], args.data());
    _exit(127);
}

Run_Result run_program(const std::vector<std::string>& argv, const std::string& cwd,
                       const std::vector<std::string>& environment)
{
    // The capture folder and its two files last only for this call; their text is read before the
    // folder is removed.
    Temp_Dir capture;
    const std::string out_path = capture.file("out.txt");
    const std::string err_path = capture.file("err.txt");
    const pid_t pid = start_program(argv, cwd, environment, out_path, err_path);
    Run_Result result;
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal leaves exit_status at -1.
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    result.out = slurp(out_path);
    result.err = slurp(err_path);
    return result;
}

std::vector<uint8_t> ogg_header_pages(const std::vector<uint8_t>& song)
{
    size_t at = 0;
    // Walks Ogg pages, each a 27-byte header whose byte 26 is its segment count, then that many
    // segment lengths, then the data: 3 segments of 255, 255 and 10 make 27 + 3 + 520 = 550 bytes.
    while (at + 27 <= song.size()) {
        int64_t granule = 0;
        std::memcpy(&granule, &song[at + 6], sizeof granule);
        // The first page is always kept; the walk stops at the first later page whose 64-bit
        // granule position, read at offset 6 in host byte order, is nonzero.
        if (at > 0 && granule != 0)
            break;
        size_t size = 27 + song[at + 26];
        for (size_t i = 0; i < song[at + 26] && at + 27 + i < song.size(); ++i)
            size += song[at + 27 + i];
        at += size;
    }
    // A walk that ran past the end is cut back to the song's size.
    return std::vector<uint8_t>(song.begin(), song.begin() + static_cast<std::ptrdiff_t>(std::min(at, song.size())));
}

std::vector<uint8_t> with_false_page_heads(std::vector<uint8_t> headers, size_t size)
{
    std::vector<uint8_t> head(32, 0xFF);
    std::memcpy(head.data(), "OggS\0\0", 6);
    // Heads are added only while the total stays within size: 4000 header bytes and a size of 4100
    // get 3 heads, 4096 bytes in all.
    while (headers.size() + head.size() <= size)
        headers.insert(headers.end(), head.begin(), head.end());
    return headers;
}
