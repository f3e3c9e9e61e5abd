// The test score server as a child process.
#include "tests/Score_Server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#ifndef QM_SOURCE_DIR
#error "QM_SOURCE_DIR names the source folder"
#endif

Score_Server::Score_Server(bool tls) : tls_(tls)
{
    std::vector<std::string> args = {"python3", std::string(QM_SOURCE_DIR) + "/tests/score_server.py", "--dir",
                                     dir_.path()};
    if (tls) {
        const std::string make_cert = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                                      " -addext subjectAltName=IP:127.0.0.1 -keyout " +
                                      dir_.file("key.pem") + " -out " + dir_.file("cert.pem") + " >/dev/null 2>&1";
        // When the certificate cannot be made, no child is started, so port_ stays 0 and running()
        // reports false.
        if (std::system(make_cert.c_str()) != 0)
            return;
        args.insert(args.end(), {"--tls", dir_.file("cert.pem"), dir_.file("key.pem")});
    }
    // to_child becomes the server's standard input, and closing it tells the server to stop.
    // from_child carries its standard output, of which only the first line, the port, is read.
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0)
        return;
    if (pipe(from_child) != 0) {
        close(to_child[0]);
        close(to_child[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[1]);
        close(from_child[0]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // This is reached only if execvp fails. The child's end of from_child then closes with no
        // line written, so the parent reads nothing and port_ becomes 0.
        _exit(127);
    }
    close(to_child[0]);
    // The parent closes its copy of the write end, so the read below ends if the child dies before
    // writing a newline.
    close(from_child[1]);
    input_ = to_child[1];
    std::string line;
    char c = 0;
    // Reads one byte at a time up to the first newline or the end. For example, "40123\n" gives
    // port 40123, and an empty read gives atoi("") = 0.
    while (read(from_child[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    close(from_child[0]);
    port_ = std::atoi(line.c_str());
}

Score_Server::~Score_Server()
{
    if (input_ >= 0)
        close(input_);
    if (pid_ > 0) {
        int status = 0;
        // It stops by itself when its input closes; a request still hanging ends with it.
        for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            usleep(100000);
        // After 50 polls of 100 ms, about five seconds, a server still running is killed and then
        // reaped.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
}

Online_Server Score_Server::server() const
{
    Online_Server s;
    s.base = std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
    s.connect_timeout_ms = 1000;
    s.timeout_ms = 2000;
    // The certificate is self-signed, so the client is pointed at it as its certificate authority.
    if (tls_)
        s.ca_file = dir_.file("cert.pem");
    return s;
}

void Score_Server::set_mode(const std::string& mode) { write_text(dir_.file("mode"), mode); }

void Score_Server::serve(const std::string& name, const std::vector<uint8_t>& bytes)
{
    write_bytes(dir_.file(name), bytes);
}

int Score_Server::uploads() const
{
    int n = 0;
    // Counts upload-1, upload-2 and so on up to the first missing one, so a gap ends the count:
    // upload-1 and upload-3 give 1.
    while (std::filesystem::exists(dir_.file("upload-" + std::to_string(n + 1))))
        ++n;
    return n;
}
