// libcurl transfers with time limits, a reply limit and status 200 required.
#include "online/Http_Transfer.h"

#include <curl/curl.h>

#include <memory>

#include "base/Log.h"
#include "base/Shared_Helpers.h"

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

namespace {

struct Curl_Deleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct Mime_Deleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

bool perform(const Online_Server& server, const std::string& path, const std::vector<Form_Field>* fields,
             size_t reply_limit, Http_Reply& reply)
{
    reply = Http_Reply{};
    std::unique_ptr<CURL, Curl_Deleter> curl(curl_easy_init());
    if (!curl) {
        reply.curl_code = CURLE_FAILED_INIT;
        reply.error = curl_easy_strerror(CURLE_FAILED_INIT);
        return false;
    }
    CURL* c = curl.get();
    Receive_Buffer buffer;
    buffer.limit = reply_limit;
    const std::string url = server.url(path);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, callback_receive_buffer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &buffer);
    // A dead or stalled server must not hold the game for longer than these.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, server.connect_timeout_ms);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, server.timeout_ms);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    if (!server.ca_file.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, server.ca_file.c_str());

    std::unique_ptr<curl_mime, Mime_Deleter> mime;
    if (fields) {
        mime.reset(curl_mime_init(c));
        for (const Form_Field& f : *fields) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, f.name.c_str());
            curl_mime_data(part, f.contents.data(), f.contents.size());
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    }

    const CURLcode code = curl_easy_perform(c);
    reply.curl_code = static_cast<int>(code);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    if (buffer.too_long)
        reply.error = "the reply is longer than " + to_string(static_cast<uint64_t>(reply_limit)) + " bytes";
    else if (code != CURLE_OK)
        reply.error = curl_easy_strerror(code);
    else if (reply.status != 200)
        reply.error = "the server answered with HTTP status " + to_string(static_cast<int64_t>(reply.status));
    if (reply.ok())
        reply.body = std::move(buffer.bytes);
    return reply.ok();
}

} // namespace

bool http_get(const Online_Server& server, const std::string& path, size_t reply_limit, Http_Reply& reply)
{
    return perform(server, path, nullptr, reply_limit, reply);
}

bool http_post_form(const Online_Server& server, const std::string& path, const std::vector<Form_Field>& fields,
                    size_t reply_limit, Http_Reply& reply)
{
    return perform(server, path, &fields, reply_limit, reply);
}
