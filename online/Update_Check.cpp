// The version file and the update-check script.
#include "online/Update_Check.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "online/Http_Transfer.h"
#include "platform/System.h"

bool parse_version_text(const std::string& body, float& version)
{
    std::istringstream in(body);
    in.imbue(std::locale::classic());
    float value = 0.0f;
    if (!(in >> value))
        return false;
    version = value;
    return true;
}

bool get_latest_version(float& latest, Server_Session& session)
{
    Http_Reply reply;
    if (!http_get(session, version_file_path, version_reply_limit, reply)) {
        log_error("\nversion check error: " + reply.error);
        return false;
    }
    latest = own_version_as_float;
    const std::string body(reply.body.begin(), reply.body.end());
    parse_version_text(body.c_str(), latest); // up to a NUL, as a text
    return true;
}

namespace {

bool read_u32(const uint8_t* bytes, size_t size, size_t at, uint32_t& value)
{
    if (at > size || size - at < 4)
        return false;
    std::memcpy(&value, bytes + at, 4);
    return true;
}

// The length-prefixed text at `at`; advances `at` past it. The length is checked against the
// reply before the limit, in 64 bits, so no length can wrap.
bool read_text(const uint8_t* bytes, size_t size, size_t& at, uint32_t limit, std::string& text)
{
    uint32_t length = 0;
    if (!read_u32(bytes, size, at, length))
        return false;
    at += 4;
    if (static_cast<uint64_t>(at) + length > size || length > limit)
        return false;
    text.assign(reinterpret_cast<const char*>(bytes) + at, length);
    at += length;
    return true;
}

bool link_usable(const std::string& link) { return link.empty() || platform::is_web_address(link); }

} // namespace

void updatecheck_callback(const uint8_t* bytes, size_t size, Update_Check_Reply& reply)
{
    log_info("\nenter updatecheck_callback: " + to_string(static_cast<uint64_t>(size)));
    if (size < 12)
        return;
    reply.update_info_present = 0;
    read_u32(bytes, size, 4, reply.latest_version);
    // A reply counts whole or not at all: half a reply must not leave a link to click.
    size_t at = 8;
    std::string description, full_link, patch_link;
    if (!read_text(bytes, size, at, update_description_limit, description) ||
        !read_text(bytes, size, at, update_link_limit, full_link) ||
        !read_text(bytes, size, at, update_link_limit, patch_link)) {
        reply.error = "the update reply is damaged";
        log_error("\nupdate check: " + reply.error);
        return;
    }
    if (!link_usable(full_link) || !link_usable(patch_link)) {
        reply.error = "a link of the update reply is not a web address";
        log_error("\nupdate check: " + reply.error);
        return;
    }
    reply.description = without_control_bytes(description);
    reply.full_update_link = full_link;
    reply.patch_link = patch_link;
    reply.update_info_present = 1;
}

bool check_for_update(Update_Check_Reply& reply, Server_Session& session)
{
    log_info("\nupdate_check");
    // A failed check must not report the flag of an earlier one.
    reply.update_info_present = 0;
    reply.error.clear();
    const std::vector<Form_Field> fields = {{"qm_version", std::to_string(quillmarn_version)},
                                            {"submit", "send"}};
    Http_Reply answer;
    if (!http_post_form(session, update_check_path, fields, update_reply_limit, answer)) {
        // The player reads a sentence of the game's own; the library's words go to the log.
        reply.error = failure_sentence(answer);
        log_error("\nupdate check error:" + answer.error);
        return false;
    }
    updatecheck_callback(answer.body.data(), answer.body.size(), reply);
    if (!reply.update_info_present && reply.error.empty()) {
        reply.error = "the update reply is too short";
        log_error("\nupdate check: " + reply.error);
    }
    return reply.update_info_present != 0;
}
