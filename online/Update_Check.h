#pragma once
// The version and update checks: the latest version as a plain text file, and the update-check
// script's reply (Update_Check_Reply) with a description and two download links.
//
// Update_Check_Reply, little-endian: u32 not used, u32 latest version, u32 L1 (at most 1,024)
// and L1 bytes of description, u32 L2 (at most 256) and the full update's link, u32 L3 (at most
// 256) and the patch's link.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Version.h"
#include "online/Http_Transfer.h"

constexpr const char* version_file_path = "/games/plovarith/version.txt";
constexpr const char* update_check_path = "/update_check_alpha_09.php";
constexpr const char* download_page_path = "/download.php";

// The program's version as the 32-bit float that versions from the server are compared with.
constexpr float own_version_as_float = static_cast<float>(quillmarn_version);
static_assert(own_version_as_float == 20090304.0f, "20090305 reads 20090304.0 as a float");

constexpr size_t version_reply_limit = 4096;
constexpr size_t update_reply_limit = 65536;
constexpr uint32_t update_description_limit = 1024;
constexpr uint32_t update_link_limit = 256;

// What the about menu shows of an update check.
struct Update_Check_Reply {
    std::string error;               // why the last check failed, in the game's words (shown)
    uint8_t update_info_present = 0; // the last check brought a whole reply
    uint32_t latest_version = 0;
    std::string description;         // the message text
    std::string full_update_link;
    std::string patch_link;
};

// Reads the version file. True when it came (status 200): latest is then the number at the start
// of the body, or the own version when the body does not begin with one. False leaves it alone.
bool get_latest_version(float& latest, Server_Session& session);

// The version number at the start of a version file's body; false when there is none.
bool parse_version_text(const std::string& body, float& version);

// Posts the own version to the update-check script and decodes the reply into the fields.
// Returns the update-info-present flag, which a failed check leaves clear (the texts and links
// stay as they were, the reason goes to `error` as the player reads it and, once, to the failure
// log as the library gave it).
bool check_for_update(Update_Check_Reply& reply, Server_Session& session);

// Decodes an update-check reply. A reply shorter than 12 bytes changes nothing; from 12 bytes on
// the latest version is stored, and the texts and links only when the whole reply is good:
// every length within its limit and the reply, and each link empty or a web address. The
// description loses its control bytes.
void updatecheck_callback(const uint8_t* bytes, size_t size, Update_Check_Reply& reply);
