#pragma once
// The test score server (tests/score_server.py) in a child process on 127.0.0.1, with its own
// folder: what it stored and what it should answer or how it should misbehave.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "online/Online_Server.h"
#include "tests/Test_Files.h"

class Score_Server {
public:
    // Starts the server; with tls it speaks https with a certificate made for 127.0.0.1.
    explicit Score_Server(bool tls = false);
    // Stops the server (closes its input) and waits for it.
    ~Score_Server();
    Score_Server(const Score_Server&) = delete;
    Score_Server& operator=(const Score_Server&) = delete;

    bool running() const { return port_ > 0; }
    // The server with short time limits: a stalled request ends within about two seconds.
    Online_Server server() const;
    // "" behaves; else one of the modes of score_server.py.
    void set_mode(const std::string& mode);
    // A file the server answers with (list.bin, version.txt, update.bin).
    void serve(const std::string& name, const std::vector<uint8_t>& bytes);
    // What the server keeps: upload-N/verdict, upload-N/score, list-requests, ...
    std::string file(const std::string& name) const { return dir_.file(name); }
    // The number of uploads stored so far.
    int uploads() const;

private:
    Temp_Dir dir_;
    pid_t pid_ = -1;
    int input_ = -1;
    int port_ = 0;
    bool tls_ = false;
};
