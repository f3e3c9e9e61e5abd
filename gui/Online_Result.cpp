// The upload's outcome on screen and the offer of a newer version.
#include "gui/Online_Result.h"

#include <sstream>

#include "base/Version.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Rich_Text.h"
#include "online/Online_Scores.h"
#include "online/Update_Check.h"
#include "render/Gl_Strings.h"
#include "render/Image.h"
#include "render/glFont.h"

const char* const upload_failed_text =
    "upload failed. please check your internet connection / ask for help in the quillmarn message forums.";
const char* const upload_refused_text = "only your own scores can be uploaded.";

namespace {

constexpr float popup_seconds = 6.0f;
constexpr float popup_rise = 15.0f; // pixels per second

// A popup centred horizontally, in the middle of the screen.
void show_centred(Online_Result_View& view, const std::string& text)
{
    const int width = view.popups.font ? view.popups.font->text_width(text) : 0;
    const Vec3 position(static_cast<float>((view.screen_width - width) / 2),
                        static_cast<float>(view.screen_height / 2), 0.0f);
    show_popup_text(position, Vec3(0.0f, popup_rise, 0.0f), view.popups, text, popup_seconds);
}

} // namespace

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
        show_centred(view, upload_refused_text);
        return;
    }
    Score_Record record = selected;
    if (upload_score_record(record, list, settings, encode_jpeg_to_memory, server))
        show_centred(view, list.upload_result);
    else
        show_centred(view, upload_failed_text);

    float latest = own_version_as_float;
    if (!get_latest_version(latest, server) || !(latest > own_version_as_float))
        return;
    const std::string download_page = server.url(download_page_path);
    view.boxes.show_message(newer_version_question(latest), "yes", "no",
                            [download_page] { Rich_Text::open_link(download_page); });
}

bool refresh_online_scores(Highscore_List& list, const Profiles_And_Settings& settings, const Online_Server& server)
{
    return download_online_scores(list, settings.current_profile().current_game_profile().key(), server);
}
