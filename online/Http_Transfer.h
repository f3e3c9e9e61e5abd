#pragma once
// The HTTP requests of the online services: a GET and a multipart POST through libcurl's easy
// interface, blocking until they end. Every request has the server's connect and overall time
// limits, speaks only http and https, follows no redirection and keeps at most a given number of
// reply bytes; it succeeds only with status 200.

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
    std::string error;    // why the request failed; empty when it succeeded
    bool ok() const { return error.empty(); }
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

// GETs the path on the server. True when the reply came whole with status 200.
bool http_get(const Online_Server& server, const std::string& path, size_t reply_limit, Http_Reply& reply);

// POSTs the fields, in order, as multipart/form-data. True as http_get.
bool http_post_form(const Online_Server& server, const std::string& path, const std::vector<Form_Field>& fields,
                    size_t reply_limit, Http_Reply& reply);
