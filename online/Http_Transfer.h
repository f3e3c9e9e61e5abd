#pragma once
// The HTTP requests of the online services: a GET and a multipart POST through libcurl's easy
// interface, blocking until they end. The requests of one click of the player go through one
// Server_Session and share its deadline; each has the server's connect limit, speaks only http
// and https, follows no redirection and keeps at most a given number of reply bytes; it
// succeeds only with status 200.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/Online_Server.h"

// One part of a multipart form: its name and its contents, sent with their exact length.
struct Form_Field {
    std::string name;
    std::string contents;
};

struct Http_Reply {
    std::vector<uint8_t> body;
    int curl_code = 0;    // libcurl's result
    long status = 0;      // the HTTP status, 0 when none came
    std::string error;    // why the request failed (the library's words, for the log); empty when it succeeded
    bool too_long = false; // the reply passed its limit
    bool ok() const { return error.empty(); }
};

// Why a failed request failed, as the player reads it: a sentence of the game's own, by the kind
// of failure (the library's text stays in `error`, for the log).
std::string failure_sentence(const Http_Reply& reply);

// The requests of one click of the player. They end together within the server's timeout_ms
// from the session's start, however many there are; and once one of them got no answer (it
// timed out, or no connection gave an HTTP status), the rest are not sent: the server would
// only keep the player waiting again.
class Server_Session {
public:
    explicit Server_Session(const Online_Server& server);

    const Online_Server& server() const { return server_; }
    // Milliseconds until the deadline; 0 once it has passed.
    long time_left_ms() const;
    // False once the deadline has passed or a request got no answer.
    bool may_send() const { return !given_up_ && time_left_ms() > 0; }
    bool given_up() const { return given_up_; }
    // Takes note of a request's end.
    void note(const Http_Reply& reply);

private:
    Online_Server server_;
    double deadline_ = 0.0; // seconds of platform::monotonic_seconds
    bool given_up_ = false;
};

// The receive buffer of a transfer: the bytes so far and how many it may hold.
struct Receive_Buffer {
    std::vector<uint8_t> bytes;
    size_t limit = 0;
    bool too_long = false;
};

// libcurl's write callback: appends the piece to the Receive_Buffer given as user data and logs
// its size. A piece that would take the buffer past its limit ends the transfer.
size_t callback_receive_buffer(char* data, size_t size, size_t count, void* user);

// GETs the path on the session's server, within the session's time. True when the reply came
// whole with status 200. A session that may send no more fails it at once, sending nothing.
bool http_get(Server_Session& session, const std::string& path, size_t reply_limit, Http_Reply& reply);

// POSTs the fields, in order, as multipart/form-data. True as http_get.
bool http_post_form(Server_Session& session, const std::string& path, const std::vector<Form_Field>& fields,
                    size_t reply_limit, Http_Reply& reply);
