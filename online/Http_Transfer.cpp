// libcurl transfers with time limits, a reply limit and status 200 required.
#include "online/Http_Transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "platform/Clock.h"
#include "platform/End_Request.h"

// Any piece may fail the limit check; the buffer never holds more than `limit` bytes, so `limit -
// bytes.size()` cannot wrap. For example, with a limit of 4096 and 4000 bytes held, a piece of 100
// bytes ends the transfer.
size_t callback_receive_buffer(char* data, size_t size, size_t count, void* user)
{
    Receive_Buffer& buffer = *static_cast<Receive_Buffer*>(user);
    const size_t n = size * count;
    log_info("\ncallback_receive_buffer: receiving " + to_string(static_cast<uint64_t>(n)) + " bytes");
    if (n > buffer.limit - buffer.bytes.size()) {
        buffer.too_long = true;
        return 0; // anything but n makes libcurl stop with a write error
    }
    buffer.bytes.insert(buffer.bytes.end(), data, data + n);
    return n;
}

// The deadline is fixed here, so every request made through this session shares it. For example, a
// timeout_ms of 15000 puts the deadline 15.0 seconds after construction.
Server_Session::Server_Session(const Online_Server& server)
    : server_(server), deadline_(platform::monotonic_seconds() + static_cast<double>(server.timeout_ms) / 1000.0)
{
}

long Server_Session::time_left_ms() const
{
    // A fraction of a millisecond is truncated. For example, 0.4 ms left gives 0, and perform then
    // refuses to start.
    const double left = (deadline_ - platform::monotonic_seconds()) * 1000.0;
    return left > 0.0 ? static_cast<long>(left) : 0;
}

void Server_Session::note(const Http_Reply& reply)
{
    // Any failure that got no HTTP status (a refused connection, an unknown host, an abort) gives
    // the server up, as a timeout does. An answer with an error status, such as 404, or a reply
    // that was too long does not.
    if (reply.curl_code == CURLE_OPERATION_TIMEDOUT || (!reply.ok() && reply.status == 0))
        given_up_ = true;
}

namespace {

// libcurl asks at least once a second: a request to end the program stops the transfer, so the
// program ends at once rather than after the click's wait.
int callback_stop_when_ending(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which failure_sentence
    // reports as the program ending.
    return platform::end_requested() ? 1 : 0;
}

// These deleters let the unique_ptrs free the libcurl handles on every return path of perform.
struct Curl_Deleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct Mime_Deleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

bool perform(Server_Session& session, const std::string& path, const std::vector<Form_Field>* fields,
             size_t reply_limit, Http_Reply& reply)
{
    // Clears whatever an earlier request left in the reply, so its body and error never carry
    // over.
    reply = Http_Reply{};
    // libcurl reads a time limit of 0 as none: a request with no time left is never started.
    const long time_left = session.time_left_ms();
    if (session.given_up() || time_left <= 0) {
        // Reported as a timeout, so failure_sentence tells the player the server did not answer in
        // time.
        reply.curl_code = CURLE_OPERATION_TIMEDOUT;
        reply.error = session.given_up() ? "not sent: the server did not answer the request before"
                                         : "not sent: the time for this action is up";
        return false;
    }
    const Online_Server& server = session.server();
    std::unique_ptr<CURL, Curl_Deleter> curl(curl_easy_init());
    if (!curl) {
        reply.curl_code = CURLE_FAILED_INIT;
        reply.error = curl_easy_strerror(CURLE_FAILED_INIT);
        return false;
    }
    CURL* c = curl.get();
    // The buffer lives on the stack. libcurl writes into it only during curl_easy_perform below.
    Receive_Buffer buffer;
    buffer.limit = reply_limit;
    const std::string url = server.url(path);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, callback_receive_buffer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    // A dead or stalled server must not hold the game for longer than these.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(server.connect_timeout_ms, time_left));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, time_left);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, callback_stop_when_ending);
    // libcurl calls the progress function only when NOPROGRESS is 0, so without this a request to
    // end would not stop the transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    if (!server.ca_file.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, server.ca_file.c_str());

    // Declared outside the if, so the form outlives curl_easy_perform. Being declared after
    // `curl`, it is freed before the easy handle.
    std::unique_ptr<curl_mime, Mime_Deleter> mime;
    if (fields) {
        mime.reset(curl_mime_init(c));
        for (const Form_Field& f : *fields) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, f.name.c_str());
            // The explicit size sends contents with embedded NUL bytes whole, such as compressed
            // data or the digest's terminator.
            curl_mime_data(part, f.contents.data(), f.contents.size());
        }
        // Without MIMEPOST the transfer stays a GET, which is what http_get relies on.
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    }

    const CURLcode code = curl_easy_perform(c);
    reply.curl_code = static_cast<int>(code);
    // The status stays 0 when no HTTP answer came, and Server_Session::note reads it that way.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.too_long = buffer.too_long;
    // The length check comes first because the callback's refusal also shows up as a libcurl write
    // error.
    if (buffer.too_long)
        reply.error = "the reply is longer than " + to_string(static_cast<uint64_t>(reply_limit)) + " bytes";
    else if (code != CURLE_OK)
        reply.error = curl_easy_strerror(code);
    else if (reply.status != 200)
        reply.error = "the server answered with HTTP status " + to_string(static_cast<int64_t>(reply.status));
    // A failed request keeps an empty body.
    if (reply.ok())
        reply.body = std::move(buffer.bytes);
    // Every request that reaches the network is noted, so a session can give up after its first
    // unanswered request.
    session.note(reply);
    return reply.ok();
}

} // namespace

bool http_get(Server_Session& session, const std::string& path, size_t reply_limit, Http_Reply& reply)
{
    // A null field list makes perform send a GET.
    return perform(session, path, nullptr, reply_limit, reply);
}

bool http_post_form(Server_Session& session, const std::string& path, const std::vector<Form_Field>& fields,
                    size_t reply_limit, Http_Reply& reply)
{
    return perform(session, path, &fields, reply_limit, reply);
}

std::string failure_sentence(const Http_Reply& reply)
{
    if (reply.ok())
        return "";
    // This is checked before curl_code, whose value is then only the write error.
    if (reply.too_long)
        return "the score server's reply was too long";
    switch (reply.curl_code) {
    // CURLE_OK on a failed reply means that only the status was not 200.
    case CURLE_OK:
        return "the score server answered with an error (HTTP status " + to_string(static_cast<int64_t>(reply.status)) +
               ")";
    // This case also covers requests that perform refused to send because the session had given up
    // or its time was up.
    case CURLE_OPERATION_TIMEDOUT:
        return "the score server did not answer in time";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "the score server's address could not be found: is this computer online?";
    case CURLE_COULDNT_CONNECT:
        return "the score server could not be reached";
    case CURLE_ABORTED_BY_CALLBACK:
        return "the program is ending";
    default:
        return "the connection to the score server failed";
    }
}
