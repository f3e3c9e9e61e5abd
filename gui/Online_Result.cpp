// The upload's outcome on screen, the offer of a newer version and the refresh's failure.
#include "gui/Online_Result.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "base/Version.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Rich_Text.h"
#include "online/Online_Scores.h"
#include "online/Update_Check.h"
#include "render/Gl_Strings.h"
#include "base/Image.h"
#include "render/glFont.h"

const char* const upload_failed_text =
    "upload failed. please check your internet connection / ask for help in the quillmarn message forums.";
const char* const upload_refused_text = "only your own scores can be uploaded.";
const char* const refresh_failed_text =
    "refresh failed: no online highscore list came. please check your internet connection.";
const char* const online_list_empty_text = "the online highscore list of this game is empty.";

namespace {

constexpr float popup_seconds = 6.0f;
constexpr float popup_rise = 15.0f; // pixels per second
constexpr int popup_margin = 16;    // pixels kept free at the window's edges

// The lines that fit `count` lines at most: the last one kept ends in "...".
void keep_lines(const glFont& font, std::vector<std::string>& lines, size_t count, int width)
{
    if (lines.size() <= count)
        return;
    lines.resize(count);
    std::string& last = lines.back();
    while (!last.empty() && font.text_width(last + "...") > width)
        last.pop_back();
    last += "...";
}

} // namespace

void show_centred_popup(Online_Result_View& view, const std::string& text)
{
    const Vec3 rise(0.0f, popup_rise, 0.0f);
    const glFont* font = view.popups.font;
    if (!font || font->line_height() <= 0) {
        // Nothing prints without the font; the text is kept as the popup all the same.
        show_popup_text(Vec3(0.0f, static_cast<float>(view.screen_height / 2), 0.0f), rise, view.popups, text,
                        popup_seconds);
        return;
    }
    const int lh = font->line_height();
    const int width = std::max(1, view.screen_width - 2 * popup_margin);
    // The lines rise while they show: the block and its rise stay inside the window.
    const int travel = static_cast<int>(popup_rise * popup_seconds);
    const int room = view.screen_height - 2 * popup_margin - travel;
    std::vector<std::string> lines = fit_text_lines(*font, text, width);
    keep_lines(*font, lines, static_cast<size_t>(std::max(1, room / lh)), width);

    // The block centred on the window's middle, moved down where its rise would leave the top.
    const int n = static_cast<int>(lines.size());
    int first = view.screen_height / 2 + (n - 1) * lh / 2; // the first line's baseline
    first = std::min(first, view.screen_height - popup_margin - travel - lh);
    first = std::max(first, popup_margin + (n - 1) * lh);
    for (int k = 0; k < n; ++k) {
        const std::string& line = lines[static_cast<size_t>(k)];
        const Vec3 at(static_cast<float>((view.screen_width - font->text_width(line)) / 2),
                      static_cast<float>(first - k * lh), 0.0f);
        show_popup_text(at, rise, view.popups, line, popup_seconds);
    }
}

std::string newer_version_question(float latest)
{
    std::ostringstream text;
    text << "\n  your Quillmarn version is: " << quillmarn_version << "\nactual Quillmarn version is: " << latest
         << "\nThere is a newer Version of Quillmarn available.\nGo to Quillmarn download page?";
    return text.str();
}

void show_online_result(Online_Result_View& view, Highscore_List& list, const Profiles_And_Settings& settings,
                        const Score_Record& selected, const Online_Server& server)
{
    if (!may_upload(selected, settings.current_profile_index)) {
        show_centred_popup(view, upload_refused_text);
        return;
    }
    Server_Session session(server);
    Score_Record record = selected;
    if (upload_score_record(record, list, settings, encode_jpeg_to_memory, session))
        show_centred_popup(view, list.upload_result);
    else
        show_centred_popup(view, upload_failed_text);

    // A server that let the upload wait in vain is not asked again within the same click.
    float latest = own_version_as_float;
    if (!session.may_send() || !get_latest_version(latest, session) || !(latest > own_version_as_float))
        return;
    const std::string download_page = server.url(download_page_path);
    view.boxes.show_message(newer_version_question(latest), "yes", "no",
                            [download_page] { Rich_Text::open_link(download_page); });
}

bool refresh_online_scores(Online_Result_View& view, Highscore_List& list, const Profiles_And_Settings& settings,
                           const Online_Server& server)
{
    Server_Session session(server);
    size_t entries = 0;
    if (download_online_scores(list, settings.current_profile().current_game_profile().key(), session, &entries)) {
        if (entries == 0)
            show_centred_popup(view, online_list_empty_text);
        return true;
    }
    show_centred_popup(view, refresh_failed_text);
    return false;
}
