// What the player sees of the online services, against the test score server: the about and
// update menu run frame by frame with a recording draw (its items and ids, the about text, the
// links it opens, a failed check), the upload's and the refresh's outcome on screen with the
// offer of a newer version, texts fitted into the window, and the waiting message of a click.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Menu_Fixture.h"
#include "Test_Events.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Menu_System.h"
#include "gui/Glm_Message_Box.h"
#include "gui/Menu_update_check.h"
#include "gui/Online_Result.h"
#include "gui/Server_Wait.h"
#include "online/Online_Scores.h"
#include "platform/System.h"
#include "render/Gl_Strings.h"
#include "tests/Log_Capture.h"
#include "tests/Score_Server.h"
#include "tests/Test_Files.h"

namespace {

// Addresses that open_url was asked to open (after its own check).
struct Opened_Urls {
    // Installs a handler that records each address and reports it opened. The handler captures
    // this, so the object must stay where it was made; a copy or move would leave the handler
    // writing into the original.
    Opened_Urls()
    {
        platform::set_open_url_handler([this](const std::string& url) {
            urls.push_back(url);
            return true;
        });
    }
    // Puts back an empty handler, so later tests do not write into a destroyed vector.
    ~Opened_Urls() { platform::set_open_url_handler({}); }
    std::vector<std::string> urls;
};

// Stands for the start menu below the about menu.
struct Start_Menu_Stub : imgui::Menu_vertical_base {};

// The about menu on the Gui's stack, fully shown, talking to the test server.
struct About_Menu : Menu_Fixture {
    // Builds the stack as start menu, then the update menu, so "Back" and Escape return to
    // start_menu.
    explicit About_Menu(const Online_Server& server)
    {
        Profiles_And_Settings& settings = profiles_and_settings();
        settings.set_defaults();
        settings.menu_x = 20;
        settings.menu_y = 460;
        menu.server = server;
        // Full alpha, so every item is drawn and recorded from the first frame on.
        menu.alpha = 1.0f;
        gui.push(&start_menu);
        imgui::push_update_check_menu(gui, menu);
    }
    void frame()
    {
        // Clears the recording first, so buttons() and printed_words() see only this frame's
        // prints.
        draw.clear();
        gui.run();
    }
    // The labels of the buttons drawn in the last frame, in order.
    std::vector<std::string> buttons() const
    {
        // The six labels the menu can draw. The result keeps drawing order, not this list's order,
        // and a label printed twice appears twice.
        const std::vector<std::string> all = {"About Quillmarn",      "Check for Updates", "Download full Update",
                                              "Download Patch",       "Open Homepage",     "Back"};
        std::vector<std::string> out;
        for (const Recorded_Print& p : draw.prints)
            for (const std::string& label : all)
                if (p.text == label)
                    out.push_back(label);
        return out;
    }
    // Highlights the item with the id and chooses it with the select key.
    void choose(int id)
    {
        // Sets the highlight directly, then gives the press and the release each a frame of their
        // own.
        menu.hot = id;
        frame();
        forward(key_down(SDLK_RETURN));
        frame();
        forward(key_up(SDLK_RETURN));
        frame();
    }
    // The words of the about text printed in the last frame, joined by blanks.
    std::string printed_words() const
    {
        std::string out;
        for (const Recorded_Print& p : draw.prints) {
            // The title is neither button nor about text, so it is skipped.
            if (p.text == "ABOUT AND UPDATE CHECK")
                continue;
            bool label = false;
            // Recomputes the button labels for every print, comparing against the same last frame.
            for (const std::string& b : buttons())
                label = label || p.text == b;
            if (!label)
                out += (out.empty() ? "" : " ") + p.text;
        }
        return out;
    }

    Start_Menu_Stub start_menu;
    imgui::Menu_update_check menu;
};

} // namespace

TEST(About_Menu, FirstRunWritesTheVersionAndTheItemsFollowTheReply)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Opened_Urls opened;
    About_Menu m(server.server());
    // The first frame writes the version sentence into about_text.
    m.frame();
    EXPECT_EQ(m.menu.about_text, imgui::about_quillmarn_text());
    EXPECT_EQ(m.menu.about_text.rfind("This is Quillmarn Version 20090305.<br>", 0), 0u);
    EXPECT_EQ(m.buttons(), (std::vector<std::string>{"Check for Updates", "Open Homepage", "Back"}))
        << "no button for the about item on the first run";
    // Only from the second frame on is the about item drawn as a button.
    m.frame();
    EXPECT_EQ(m.buttons(), (std::vector<std::string>{"About Quillmarn", "Check for Updates", "Open Homepage", "Back"}));
    EXPECT_EQ(m.printed_words().rfind("This is Quillmarn Version 20090305.", 0), 0u) << m.printed_words();

    // Without a reply: 0 About, 1 Check, 2 Open Homepage, 3 Back.
    m.choose(2);
    // Id 2 is the home page while no reply is known.
    EXPECT_EQ(opened.urls, (std::vector<std::string>{home_page_address}));

    // Id 1 asks the test server. Its default reply carries a text and both download links.
    m.choose(1);
    EXPECT_EQ(m.menu.about_text, "Version 20090401 is out.<br>It plays faster.");
    m.frame();
    EXPECT_EQ(m.buttons(), (std::vector<std::string>{"About Quillmarn", "Check for Updates", "Download full Update",
                                                     "Download Patch", "Open Homepage", "Back"}));
    // Each "<br>" splits the text into separate prints, which printed_words() joins with a blank.
    EXPECT_EQ(m.printed_words(), "Version 20090401 is out. It plays faster.");
    // With both links: 2 full update, 3 patch, 4 home page, 5 Back.
    m.choose(2);
    // With both links present: id 3 is the patch, id 4 the home page.
    m.choose(3);
    m.choose(4);
    const std::string base = server.server().base;
    // Four openings in choice order, from both the check-free and the replied menu.
    EXPECT_EQ(opened.urls,
              (std::vector<std::string>{home_page_address, base + "/full.zip", base + "/patch.zip", home_page_address}));

    // "About Quillmarn" writes the version sentence again.
    m.choose(0);
    // Choosing the about item replaces the update text with the version sentence again.
    EXPECT_EQ(m.menu.about_text, imgui::about_quillmarn_text());

    // Ids wrap over the items drawn.
    m.menu.hot = 6;
    // Six items are drawn, so id 6 wraps to 0.
    m.frame();
    EXPECT_EQ(m.menu.hot, 0);
    m.menu.hot = -1;
    m.frame();
    // Id -1 wraps to 5, the last item.
    EXPECT_EQ(m.menu.hot, 5);
    m.choose(5);
    // The update menu is gone and only the stub is left on the stack.
    EXPECT_EQ(m.gui.stack(), (std::vector<imgui::Menu_base*>{&m.start_menu})) << "Back pops";
    EXPECT_EQ(m.menu.active, 0);
}

TEST(About_Menu, PatchLinkAloneIsId2AndABadLinkIsNeverOffered)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Opened_Urls opened;
    About_Menu m(server.server());
    // The reply is hand-built: fixed eight header bytes, then three length-prefixed strings for
    // text, full link and patch link.
    const std::string text = "patch only";
    const std::string patch = "http://127.0.0.1/p.zip";
    std::vector<uint8_t> reply = {0, 0, 0, 0, 0xC1, 0x8D, 0x32, 0x01};
    // Appends the length as four bytes, least significant first, then the string's bytes. For
    // "patch only": 10, 0, 0, 0, then its ten characters.
    auto counted = [&](const std::string& t) {
        const uint32_t n = static_cast<uint32_t>(t.size());
        for (int i = 0; i < 4; ++i)
            reply.push_back(static_cast<uint8_t>(n >> (8 * i)));
        reply.insert(reply.end(), t.begin(), t.end());
    };
    counted(text);
    // An empty full-update link, so only the patch button appears.
    counted("");
    counted(patch);
    // Replaces the test server's default update reply with this one.
    server.serve("update.bin", reply);
    m.frame();
    m.choose(1);
    m.frame();
    // With a patch link alone, "Download Patch" takes id 2 and the home page moves to id 3.
    EXPECT_EQ(m.buttons(), (std::vector<std::string>{"About Quillmarn", "Check for Updates", "Download Patch",
                                                     "Open Homepage", "Back"}));
    m.choose(2);
    EXPECT_EQ(opened.urls, (std::vector<std::string>{patch}));

    // A reply with a link of another scheme leaves the menu as it was.
    server.set_mode("scheme");
    // Captures the error output, so the logged reason can be checked.
    Log_Capture log;
    m.choose(1);
    // The rejected reply changes neither the text nor the stored links.
    EXPECT_EQ(m.menu.about_text, text);
    EXPECT_EQ(m.menu.reply.patch_link, patch);
    EXPECT_NE(log.err.find("not a web address"), std::string::npos) << log.err;
}

TEST(About_Menu, AFailedCheckKeepsTheTextSaysSoOnceAndEscapePops)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    // The server never answers, so the check ends on the client's timeout.
    server.set_mode("hang");
    About_Menu m(server.server());
    m.frame();
    const std::string about = m.menu.about_text;
    Log_Capture log;
    // The check blocks until the timeout inside this choice.
    m.choose(1);
    EXPECT_EQ(m.menu.about_text, about);
    const size_t logged = log.err.find("Timeout was reached");
    EXPECT_NE(logged, std::string::npos) << log.err;
    // Searching again past the first hit proves the timeout is logged only once.
    EXPECT_EQ(log.err.find("Timeout was reached", logged + 1), std::string::npos) << "logged once: " << log.err;
    m.frame();
    // A failed check adds no download buttons.
    EXPECT_EQ(m.buttons(), (std::vector<std::string>{"About Quillmarn", "Check for Updates", "Open Homepage", "Back"}));
    // The failure shows under the about text, within the text's column.
    // A sentence of the game's own, not the library's words.
    const std::string failure = imgui::update_check_failed_text("the score server did not answer in time");
    EXPECT_NE(m.printed_words().find(failure), std::string::npos) << m.printed_words();
    // The library's timeout wording must not reach the screen.
    EXPECT_EQ(m.printed_words().find("Timeout"), std::string::npos) << m.printed_words();
    const Recorded_Print* first = m.draw.find_print("update");
    ASSERT_NE(first, nullptr);
    // A smaller y counts as lower here, so the failure line sits under the about text.
    EXPECT_LT(first->y, m.draw.find_print("Quillmarn")->y) << "below the about text";

    // Only sounds from the Escape frame are compared.
    m.sounds.played.clear();
    // Key code 27 is Escape.
    m.forward(key_down(27));
    m.frame();
    // Escape plays sound 2 once and pops the menu.
    EXPECT_EQ(m.sounds.played, (std::vector<int>{2}));
    EXPECT_EQ(m.gui.stack(), (std::vector<imgui::Menu_base*>{&m.start_menu}));
    EXPECT_EQ(m.menu.active, 0);
}

namespace {

std::string text_of_verdict(const Score_Server& server)
{
    // The test server writes the verdict of its first upload into this file.
    const std::vector<uint8_t> b = read_bytes(server.file("upload-1/verdict"));
    return std::string(b.begin(), b.end());
}

// The highscore screen's view: popups, the question boxes and a list of the current profile.
class Online_Result : public testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<Profiles_And_Settings>();
        settings->set_defaults();
        // Profile 2 is current, and own_record() uses the same index so its upload counts as the
        // player's own.
        settings->current_profile_index = 2;
        std::strcpy(settings->current_profile().online.name, "Eve");
        // The list is given no jingle player, and files in the temporary directory.
        list = std::make_unique<Highscore_List>(*settings, nullptr, jingle_random, dir.file("highscore.dat"),
                                                dir.file("highscore.html"));
        popups.font = &font;
    }
    Score_Record own_record()
    {
        Score_Record r;
        r.profile_index = 2;
        r.score = 900;
        r.set_name("Eve");
        // The key of the current game profile ties the record to the current variant.
        r.key = settings->current_profile().current_game_profile().key();
        return r;
    }
    // The popup's lines joined by blanks.
    std::string popup_text() const
    {
        std::string text;
        for (const Popup_Text& p : popups.timed)
            text += (text.empty() ? "" : " ") + p.text;
        return text;
    }

    Temp_Dir dir;
    std::unique_ptr<Profiles_And_Settings> settings;
    Random_Generator jingle_random; // no jingle player: never drawn from
    std::unique_ptr<Highscore_List> list;
    Fixed_Font font;
    Gl_Strings popups;
    Glm_Menu_System boxes;
    // Members are built in declaration order, so popups and boxes exist before the view that
    // refers to them.
    Online_Result_View view{popups, boxes, 800, 600};
    // Declared last, so it is destroyed first and the handler is reset before the rest goes.
    Opened_Urls opened;
};

} // namespace

TEST_F(Online_Result, UploadShowsTheServersTextAndOffersANewerVersion)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    // A version one step newer than the running build's, so a question box is expected.
    server.serve("version.txt", bytes_of("20090306"));
    show_online_result(view, *list, *settings, own_record(), server.server());
    ASSERT_EQ(popups.timed.size(), 1u);
    EXPECT_EQ(popup_text(), "score saved");
    // The expectation takes each of the 11 characters of "score saved" as 8 pixels wide: (800 −
    // 88) / 2 = 356.
    EXPECT_FLOAT_EQ(popups.timed.back().position.x, (800 - 8 * 11) / 2) << "centred";
    // The server accepted the upload.
    EXPECT_EQ(text_of_verdict(server), "ok\n");
    ASSERT_EQ(boxes.widgets.size(), 1u);
    const auto& box = static_cast<const Glm_Message_Box&>(*boxes.widgets.front());
    EXPECT_EQ(box.mode, Glm_Message_Box::two_buttons);
    // The offered version is formatted with six significant digits, which turns 20090306 into
    // 2.00903e+07.
    EXPECT_EQ(newer_version_question(20090306.0f),
              "\n  your Quillmarn version is: 20090305\nactual Quillmarn version is: 2.00903e+07"
              "\nThere is a newer Version of Quillmarn available.\nGo to Quillmarn download page?");
    SDL_Event enter = key_down(SDLK_RETURN);
    // Enter answers the two-button box with yes.
    boxes.handle_event(enter);
    boxes.update(); // the box answers in its step
    // Yes opens the server's download page.
    EXPECT_EQ(opened.urls, (std::vector<std::string>{server.server().base + "/download.php"})) << "yes";
}

TEST(About_Menu, TheCheckWaitsForTheFrameThatSaysSo)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    About_Menu m(server.server());
    Server_Wait wait;
    // Hands the click's requests to the Server_Wait instead of running them at once.
    m.menu.wait_for_server = [&](std::function<void()> requests) { wait.hold(std::move(requests)); };
    m.frame();
    m.choose(1);
    EXPECT_TRUE(wait.waiting());
    // The server records update requests in this file, which must not exist before the wait runs.
    EXPECT_FALSE(std::filesystem::exists(server.file("update-requests"))) << "nothing sent before the frame";
    // run() performs the held requests and reports that something ran.
    EXPECT_TRUE(wait.run());
    EXPECT_FALSE(wait.waiting());
    // A second run finds nothing held.
    EXPECT_FALSE(wait.run()) << "once";
    EXPECT_EQ(m.menu.about_text, "Version 20090401 is out.<br>It plays faster.");
}

TEST(Server_Wait, HoldsOneClickAndDrawsItsMessageInsideTheWindow)
{
    Server_Wait wait;
    Recording_Draw draw;
    Fixed_Font font;
    // With nothing held, drawing prints nothing.
    wait.draw(draw, font, 640, 480);
    EXPECT_TRUE(draw.prints.empty()) << "nothing while nothing waits";
    std::vector<int> ran;
    wait.hold([&] { ran.push_back(1); });
    wait.hold([&] { ran.push_back(2); }); // a second click while the first waits
    struct Case {
        int width, height;
        size_t lines;
    };
    // A wide window fits the message on one line; at 200 by 300 it wraps to three.
    for (const Case& c : {Case{640, 480, 1}, Case{200, 300, 3}}) {
        SCOPED_TRACE(c.width);
        draw.clear();
        wait.draw(draw, font, c.width, c.height);
        ASSERT_EQ(draw.prints.size(), c.lines);
        std::string text;
        for (const Recorded_Print& p : draw.prints) {
            // Each line must start inside the window and end by its right edge.
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x + font.text_width(p.text), c.width);
            text += (text.empty() ? "" : " ") + p.text;
        }
        // The wrapped lines joined by blanks give back the whole message.
        EXPECT_EQ(text, server_wait_text);
        // On a dark band across the window that holds the lines.
        ASSERT_FALSE(draw.shapes.empty());
        const Recorded_Shape& band = draw.shapes.front();
        // A colour sum of zero means black.
        EXPECT_EQ(band.color[0] + band.color[1] + band.color[2], 0.0f);
        // The band spans the whole window width, from x 0 to c.width.
        EXPECT_EQ(band.points[0][0], 0.0f);
        EXPECT_EQ(band.points[2][0], static_cast<float>(c.width));
        // The first print is the highest, so the band must reach below the last line and above the
        // first line's top.
        EXPECT_LT(band.points[0][1], draw.prints.back().y);
        EXPECT_GT(band.points[2][1], draw.prints.front().y + font.line_height());
    }
    // Only the first held click runs; the second was dropped.
    EXPECT_TRUE(wait.run());
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(Online_Result, PopupsFitTheWindow)
{
    // A 40-character word and a 2000-character word: the second cannot fit any line.
    const std::string very_long = std::string(40, 'x') + " " + std::string(2000, 'y');
    struct Case {
        const char* name;
        std::string text;
        int width, height;
        size_t lines;
    };
    // Wrapping to 3 lines and cutting at 7 lines are the counts for a 320 by 240 window.
    const Case cases[] = {
        {"fits", "score saved", 320, 240, 1},
        {"wrapped", upload_failed_text, 320, 240, 3},
        {"cut at the window's height", very_long, 320, 240, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups.timed.clear();
        // A view of the case's size, drawing into the fixture's popups and boxes.
        Online_Result_View narrow{popups, boxes, c.width, c.height};
        show_centred_popup(narrow, c.text);
        ASSERT_EQ(popups.timed.size(), c.lines);
        for (const Popup_Text& p : popups.timed) {
            SCOPED_TRACE(p.text);
            // Every line keeps a 16-pixel margin from the left and right edges.
            EXPECT_GE(p.position.x, 16.0f);
            EXPECT_LE(p.position.x + static_cast<float>(font.text_width(p.text)), c.width - 16.0f);
            // The lowest line stays above the bottom, the highest below the top after its rise.
            EXPECT_GE(p.position.y, 16.0f);
            // A line's top after rising for its whole duration must stay 16 pixels below the
            // window's top.
            EXPECT_LE(p.position.y + p.velocity.y * p.duration + font.line_height(), c.height - 16.0f);
            // All lines rise at the same speed, so their spacing holds.
            EXPECT_EQ(p.velocity.y, popups.timed.front().velocity.y);
        }
        if (c.lines > 1) {
            auto second = std::next(popups.timed.begin());
            // Each following line sits one line height lower than the first.
            EXPECT_EQ(second->position.y, popups.timed.front().position.y - font.line_height()) << "line under line";
        }
        // Under 200 characters the text is shown whole; the long case ends its last line with
        // "...".
        if (c.text.size() < 200)
            EXPECT_EQ(popup_text(), c.text);
        else
            EXPECT_EQ(popups.timed.back().text.substr(popups.timed.back().text.size() - 3), "...");
    }
}

TEST_F(Online_Result, RefreshShowsItsFailure)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    Online_Server refused = server.server();
    // Port 1 on the local host, where the test expects nothing to listen.
    refused.base = "http://127.0.0.1:1";
    Log_Capture log;
    // Refresh reports failure and shows the refresh failure text.
    EXPECT_FALSE(refresh_online_scores(view, *list, *settings, refused));
    EXPECT_EQ(popup_text(), refresh_failed_text);

    popups.timed.clear();
    Score_Record r = own_record();
    // Uploading first puts the player's record on the server's list.
    show_online_result(view, *list, *settings, r, server.server()); // the server now lists it
    popups.timed.clear();
    EXPECT_TRUE(refresh_online_scores(view, *list, *settings, server.server()));
    // After a refresh that succeeds, the list alone shows the result and no popup appears.
    EXPECT_TRUE(popups.timed.empty()) << "the list shows the outcome";
    ASSERT_EQ(list->stored.size(), 1u);
    // A nonzero online marker tags the entry as coming from the server.
    EXPECT_NE(list->stored[0].online_marker, 0u);

    // A valid list of no entries: said so, not a failure; the variant's online entries go, a
    // local record stays.
    list->stored.push_back(own_record());
    // Twelve bytes, all zero except the one marked below.
    std::vector<uint8_t> empty_list(12, 0);
    empty_list[8] = 3; // the list marker
    server.serve("list.bin", empty_list);
    Log_Capture empty_log;
    EXPECT_TRUE(refresh_online_scores(view, *list, *settings, server.server()));
    EXPECT_EQ(popup_text(), online_list_empty_text);
    ASSERT_EQ(list->stored.size(), 1u);
    // The online entry was removed; what remains is the local record pushed above, whose marker is
    // zero.
    EXPECT_EQ(list->stored[0].online_marker, 0u);
    // An empty list is not reported as an error about the online list.
    EXPECT_EQ(empty_log.err.find("online highscore list"), std::string::npos) << empty_log.err;
}

TEST_F(Online_Result, NoQuestionForTheSameVersionAndAClearTextForEveryFailure)
{
    Score_Server server;
    ASSERT_TRUE(server.running());
    struct Case {
        const char* mode;
        const char* version;
        bool own_record;
        const char* popup;
        int uploads;
    };
    // The upload count is cumulative over the cases: 404 and trickle are counted, mute is not, and
    // neither the refused address nor another profile's record reaches the server.
    const Case cases[] = {
        {"", "20090305", true, "score saved", 1},
        {"", "20080101", true, "score saved", 2},
        {"404", "20090309", true, upload_failed_text, 3},
        {"hang", "20090309", true, upload_failed_text, 4},
        {"mute", "20090309", true, upload_failed_text, 4},
        {"trickle", "20090309", true, upload_failed_text, 5},
        {"refused", "20090309", true, upload_failed_text, 5},
        {"", "20090309", false, upload_refused_text, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.own_record ? "" : " another profile's record"));
        server.set_mode(c.mode);
        server.serve("version.txt", bytes_of(c.version));
        Online_Server target = server.server();
        // The refused case goes to port 1, where nothing is expected to answer.
        if (std::string(c.mode) == "refused")
            target.base = "http://127.0.0.1:1";
        popups.timed.clear();
        boxes.widgets.clear();
        Score_Record r = own_record();
        // Index 1 is not the current profile, so the record is refused before sending.
        if (!c.own_record)
            r.profile_index = 1;
        Log_Capture log;
        const auto start = std::chrono::steady_clock::now();
        show_online_result(view, *list, *settings, r, target);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The whole click, with upload, version and list requests, must finish within one timeout
        // plus a second.
        EXPECT_LT(seconds, target.timeout_ms / 1000.0 + 1.0) << "one wait for the click's three requests";
        EXPECT_EQ(popup_text(), c.popup);
        // Neither an equal nor an older version, nor a failure, raises a question box.
        EXPECT_TRUE(boxes.widgets.empty()) << "no newer version is offered";
        EXPECT_EQ(server.uploads(), c.uploads);
    }
    // No download page was opened in any case.
    EXPECT_TRUE(opened.urls.empty());
}

TEST(About_Menu, ItsButtonsAreTwoLinesTallAsEveryMenusAre)
{
    // A default server, as no request is made here.
    About_Menu m(Online_Server{});
    m.frame();
    // The second frame draws the about button too, giving four buttons.
    m.frame();
    ASSERT_EQ(m.buttons().size(), 4u);
    // Each button's black outline: two line heights of the menu font (16 pixels) and the hover slide.
    int outlines = 0;
    for (const Recorded_Shape& s : m.draw.shapes) {
        // Only black line loops with points count as button outlines.
        if (s.primitive != Gui_Primitive::line_loop || s.color[0] != 0.0f || s.points.empty())
            continue;
        float low = s.points[0][1], high = low;
        for (const auto& p : s.points) {
            low = std::min(low, p[1]);
            high = std::max(high, p[1]);
        }
        // The outline must span at least two 16-pixel lines.
        EXPECT_GE(high - low, 32.0f);
        ++outlines;
    }
    // One outline for each of the four buttons.
    EXPECT_EQ(outlines, 4);
}

// A long update description (about 960 bytes of long words, paragraphs too) in a window of
// 1088 x 836 and in a small one, with the menu placed near the window's top: every button,
// "Download Patch", "Open Homepage" and "Back" among them, and the whole panel stay inside the
// window; the description is cut to the room above the buttons and says so with "...".
TEST(About_Menu, ALongDescriptionLeavesTheButtonsInsideTheWindow)
{
    std::string description;
    // Words of about 35 to 37 characters, with "<p>" before every seventh (i = 6, 13, …), until at
    // least 960 bytes.
    for (int i = 0; description.size() < 960; ++i)
        description += (i % 7 == 6 ? "<p>" : "") + std::string("Supercalifragilistic") + std::to_string(i) + "expialidocious ";
    struct Case { int width, height; };
    for (const Case c : {Case{1088, 836}, Case{640, 480}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        About_Menu m(Online_Server{});
        m.gui.window_width = c.width;
        m.gui.window_height = c.height;
        // A larger y is higher, so 20 below the height puts the menu near the top.
        profiles_and_settings().menu_y = c.height - 20;
        m.menu.reply.full_update_link = "https://example.org/full.zip";
        m.menu.reply.patch_link = "https://example.org/patch.zip";
        // Stored links and a set text stand for a finished check with both downloads.
        m.menu.about_text = description;
        m.frame();
        m.frame();
        ASSERT_EQ(m.buttons(), (std::vector<std::string>{"About Quillmarn", "Check for Updates", "Download full Update",
                                                         "Download Patch", "Open Homepage", "Back"}));
        const std::vector<std::string> labels = m.buttons();
        // lowest_text starts at the top and highest_button at the bottom, so the first matches
        // replace them.
        int lowest_text = c.height, highest_button = 0;
        for (const Recorded_Print& p : m.draw.prints) {
            const bool button = std::find(labels.begin(), labels.end(), p.text) != labels.end();
            if (button) {
                EXPECT_GE(p.y, 0) << p.text;
                highest_button = std::max(highest_button, p.y);
            } else if (p.text != "ABOUT AND UPDATE CHECK") {
                lowest_text = std::min(lowest_text, p.y);
            }
        }
        // At least 16 pixels, one menu line, between the description and the top button.
        EXPECT_GT(lowest_text, highest_button + 16) << "the description stays above the buttons";
        for (const Recorded_Shape& s : m.draw.shapes)
            for (const auto& point : s.points)
                EXPECT_GE(point[1], 0.0f) << "a shape below the window's bottom";
        EXPECT_NE(m.printed_words().find("..."), std::string::npos) << "the cut is shown";
        // A prefix of the first word, so the check still passes if a line break splits that word.
        EXPECT_EQ(m.printed_words().rfind("Supercalifragilistic0expialidoc", 0), 0u) << "from its start";
    }
}
