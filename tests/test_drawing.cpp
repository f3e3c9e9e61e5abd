// The drawing under the X server that test.sh starts (Mesa's software renderer): a frame of a
// known well shows the well and its cubes at their projected places in their colours, the logo
// shows its own colours, text printed in each font covers the pixels where it should stand, upright, and textures of
// any row width upload unskewed. Each picture is also saved as a PNG beside the test.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "settings/Profiles_And_Settings.h"
#include "game/Game_Driver.h"
#include "game/Special_Effects.h"
#include "render/Billboard_Drawing.h"
#include "render/Block_Drawing.h"
#include "render/Block_List_Cache.h"
#include "render/Gl_Strings.h"
#include "base/Image.h"
#include "render/Playfield_Drawing.h"
#include "render/Sdl_Gl_Window.h"
#include "render/Skybox.h"
#include "render/Texture.h"
#include "render/World_Gl_State.h"
#include "render/World_Textures.h"
#include "render/glFont.h"
#include "tests/Frame_Pixels.h"
#include "tests/Log_Capture.h"
#include "tests/Test_Files.h"

namespace {

constexpr int window_width = 400;
constexpr int window_height = 300;

Frame read_frame()
{
    return read_back_frame(window_width, window_height);
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            if (std::getenv("QM_REQUIRE_DISPLAY"))
                FAIL() << "no X display (DISPLAY is not set)";
            GTEST_SKIP() << "no X display";
        }
        profiles_and_settings().set_defaults();
        prefer_x11_video();
        ASSERT_TRUE(start_sdl_video()) << SDL_GetError();
        window_ = std::make_unique<Sdl_Gl_Window>(0, 0, window_width, window_height, "drawing", false, 0);
        ASSERT_TRUE(window_->has_surface());
        setup_gl_state(profile(), window_width, window_height);
    }
    void TearDown() override
    {
        if (window_) {
            delete_world_textures();
            window_.reset();
        }
    }

    Player_Profile& profile() { return profiles_and_settings().current_profile(); }

    std::unique_ptr<Sdl_Gl_Window> window_;
};

} // namespace

TEST_F(Drawing, AKnownWellShowsItsCubesInTheirColours)
{
    {
        Scoped_Cwd cwd(QM_SOURCE_DIR); // the textures as loose files of the data folder
        Data_Archive archive;
        ASSERT_TRUE(load_world_textures(archive, profile()));
    }
    // A known well: the game profile's well (10 x 20 x 1), pieces of every colour landed in
    // it, and a falling piece above them.
    Game_Driver driver(profiles_and_settings(), nullptr, nullptr, 1u, 0u);
    Playfield& field = driver.field;
    ASSERT_EQ(field.grid.width, 10);
    ASSERT_EQ(field.grid.height, 20);
    const std::vector<std::string> rows = {
        "7.........",
        "7766......",
        "5556.3..22",
        "1144463322",
        "1144413372",
    };
    for (char name = '1'; name <= '7'; ++name) {
        Piece_Base piece;
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t x = 0; x < rows[r].size(); ++x)
                if (rows[r][x] == name) {
                    Cube cube;
                    cube.x = float(x);
                    cube.y = float(rows.size() - 1 - r);
                    cube.color = uint32_t(name - '0');
                    piece.add_cube(cube);
                }
        piece.update_bounds();
        piece.landed = 1;
        piece.display_position = piece.position = Vec3(0, 0, 0);
        field.add_landed_piece(piece);
    }
    {
        Piece falling;
        for (int i = 0; i < 4; ++i) {
            Cube cube;
            cube.x = float(i);
            cube.color = 5;
            falling.add_cube(cube);
        }
        falling.update_bounds();
        falling.display_position = falling.position = Vec3(3, 15, 0);
        falling.lock_timer = field.lock_delay_cap; // falling: no lock flash
        field.player_pieces.clear();
        field.player_pieces.push_back(falling);
        field.place_piece(field.player_pieces.back());
    }

    int checked = 0;
    {
        const float factor = view_distance_factor(field.grid.width, field.grid.height);
        begin_world_frame();
        apply_default_view(factor);
        draw_playfields(driver, profile(), false);

        // Where the front face centre of every cube lands on the screen.
        glPushMatrix();
        glTranslatef(-0.5f * float(field.grid.width), -0.5f * float(field.grid.height),
                     -0.5f * float(field.grid.depth));
        GLdouble modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glPopMatrix();
        const Frame frame = read_frame();
        save_png(frame, "drawing_well.png");

        // The well's walls: centred on the window, darker inside than the sky beside them.
        GLdouble lx, ly, lz, rx, ry, rz;
        gluProject(-0.1, 0.5 * field.grid.height, 0.5, modelview, projection, viewport, &lx, &ly, &lz);
        gluProject(field.grid.width + 0.1, 0.5 * field.grid.height, 0.5, modelview, projection, viewport, &rx, &ry,
                   &rz);
        EXPECT_NEAR(lx + rx, window_width, 2.0);
        const int inside = frame.brightness(int(lx + 3), int(ly));
        const int outside = frame.brightness(int(lx - 20), int(ly));
        EXPECT_LT(inside + 30, outside);

        std::vector<const Piece_Base*> pieces;
        for (const Piece_Base& piece : field.landed_pieces)
            pieces.push_back(&piece);
        pieces.push_back(&field.player_pieces.back());
        for (const Piece_Base* piece : pieces)
            for (uint32_t i = 0; i < piece->cube_count; ++i) {
                const Cube& cube = piece->cubes[i];
                const Vec3 at = piece->display_position + Vec3(cube.x + 0.5f, cube.y + 0.5f, cube.z + 1.0f);
                GLdouble wx, wy, wz;
                ASSERT_EQ(gluProject(at.x, at.y, at.z, modelview, projection, viewport, &wx, &wy, &wz), GL_TRUE);
                const int px = int(std::lround(wx)), py = int(std::lround(wy));
                ASSERT_TRUE(px >= 0 && py >= 0 && px < window_width && py < window_height);
                SCOPED_TRACE("cube at " + std::to_string(at.x) + "," + std::to_string(at.y));
                EXPECT_EQ(nearest_piece_color(profile().colors, frame.at(px, py)), int(cube.color));
                EXPECT_GT(frame.brightness(px, py), 120);
                ++checked;
            }
    }
    EXPECT_GE(checked, 20);
}

TEST_F(Drawing, TextInEachFontCoversItsPlaceUpright)
{
    glFont_Kesh_Builtin fixed, menu;
    glFont_Angelscript big;
    make_builtin_font_texture(fixed);
    make_builtin_menu_font(menu);
    {
        Scoped_Cwd cwd(QM_SOURCE_DIR);
        Data_Archive archive;
        ASSERT_TRUE(load_big_font(archive, big));
    }
    ASSERT_TRUE(fixed.ready && menu.ready && big.ready);
    EXPECT_EQ(fixed.text_width("FFFF"), 24 - 0);
    EXPECT_EQ(menu.char_width(' '), 4);
    EXPECT_EQ(menu.char_width('\t'), 56);

    struct Line {
        glFont* font;
        int x, y;
    };
    const Line lines[] = {{&fixed, 20, 250}, {&menu, 20, 200}, {&big, 20, 100}};
    const std::string text = "FEFE";

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    begin_ortho_2d();
    glEnable(GL_BLEND);
    for (const Line& line : lines) {
        line.font->begin();
        glColor4f(1, 1, 1, 1);
        line.font->print(line.x, line.y, text);
        line.font->end();
    }
    end_ortho_2d();
    const Frame frame = read_frame();
    save_png(frame, "drawing_text.png");

    for (const Line& line : lines) {
        SCOPED_TRACE(line.font == &big ? "big" : line.font == &menu ? "menu" : "fixed");
        const int w = line.font->text_width(text), h = line.font->line_height();
        // The ink: where it lies, how much of it, and the first "F"'s top and bottom rows.
        int inside = 0, outside = 0;
        int top = -1, bottom = -1;
        for (int y = line.y - 20; y < line.y + h + 20; ++y)
            for (int x = line.x - 10; x < line.x + w + 10; ++x) {
                const bool lit = frame.brightness(x, y) > 300;
                // Glyphs stand on the pen line and reach up about a line height (the big font's
                // outline and accents a little more).
                const bool in_box = x >= line.x - 1 && x <= line.x + w && y >= line.y - 3 && y < line.y + h + 12;
                (in_box ? inside : outside) += lit;
                if (lit && x < line.x + line.font->char_width('F') + 1) {
                    if (bottom < 0)
                        bottom = y;
                    top = y;
                }
            }
        EXPECT_GT(inside, 4 * 6); // at least a few pixels per letter
        EXPECT_EQ(outside, 0);
        // The first "F" is upright: its top row of ink is wider than its bottom row.
        ASSERT_GE(top, 0);
        int top_ink = 0, bottom_ink = 0;
        for (int x = line.x - 2; x < line.x + line.font->char_width('F') + 2; ++x) {
            top_ink += frame.brightness(x, top) > 300;
            bottom_ink += frame.brightness(x, bottom) > 300;
        }
        EXPECT_GT(top_ink, bottom_ink);
    }
}

// Printing sends a text's quads as one vertex array: the picture is the one the glyphs' display
// lists draw (glCallLists, or glyph by glyph with the kerning in between), and the current texture
// coordinate after it is the lists' too. Every character code, kerning, wrapped lines, a text
// that ends in spaces.
TEST_F(Drawing, PrintedTextDrawsWhatTheGlyphListsDraw)
{
    glFont_Kesh_Builtin fixed, menu;
    glFont_Angelscript big, kerned;
    make_builtin_font_texture(fixed);
    make_builtin_menu_font(menu);
    {
        Scoped_Cwd cwd(QM_SOURCE_DIR);
        Data_Archive archive;
        ASSERT_TRUE(load_big_font(archive, big));
        ASSERT_TRUE(load_big_font(archive, kerned));
    }
    kerned.has_kerning = 1;
    kerned.kerning.assign(256 * 256, 0);
    kerned.kerning['A' * 256 + 'V'] = -9;
    kerned.kerning['V' * 256 + 'A'] = -7;
    kerned.kerning['T' * 256 + 'o'] = 5;

    // The lists, as printing used them.
    const auto by_lists = [](glFont& font, int x, int y, const std::string& text) {
        glPushMatrix();
        glListBase(font.list_base);
        glTranslated(x, y, 0);
        font.print_lists(text);
        glPopMatrix();
    };
    const auto by_kerned_glyphs = [&kerned](glFont&, int x, int y, const std::string& text) {
        glPushMatrix();
        glTranslated(x, y, 0);
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t ch = uint8_t(text[i]);
            const int k = i + 1 < text.size() ? kerned.kerning[size_t(ch) * 256 + uint8_t(text[i + 1])] : 0;
            kerned.emit_glyph(kerned.glyphs[ch], k);
        }
        glPopMatrix();
    };
    const int wrap_width = 90;
    const auto wrapped_by_lists = [](glFont& font, int x, int y, const std::string& text) {
        glPushMatrix();
        glListBase(font.list_base);
        int line = -1;
        for (const Wrapped_Char& c : wrap_text(font, text, wrap_width)) {
            if (c.line != line) {
                line = c.line;
                glPopMatrix();
                glPushMatrix();
                glTranslated(x, y - line * font.line_height(), 0);
            }
            font.print_char(c.ch);
        }
        glPopMatrix();
    };
    using Draw = std::function<void(glFont&, int, int, const std::string&)>;
    const auto print = [](glFont& font, int x, int y, const std::string& text) { font.print(x, y, text); };
    const auto print_wrapped = [](glFont& font, int x, int y, const std::string& text) {
        font.print_wrapped(x, y, text, wrap_width);
    };

    std::string every_code;
    for (int c = 1; c < 256; ++c)
        every_code += char(c);
    struct Case {
        const char* name;
        glFont* font;
        std::string text;
        Draw draw, reference;
    };
    const Case cases[] = {
        {"fixed, every code", &fixed, every_code, print, by_lists},
        {"menu, every code", &menu, every_code, print, by_lists},
        {"big, every code", &big, every_code, print, by_lists},
        {"big, kerned pairs", &kerned, "AVATAR To VAT", print, by_kerned_glyphs},
        {"menu, ends in spaces", &menu, "ok  ", print, by_lists},
        {"menu, wrapped", &menu, "wrapped along three or four lines", print_wrapped, wrapped_by_lists},
        {"big, wrapped", &big, "Wrap Me", print_wrapped, wrapped_by_lists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frames[2];
        float texcoords[2][4] = {};
        for (int k = 0; k < 2; ++k) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            begin_ortho_2d();
            glEnable(GL_BLEND);
            c.font->begin();
            glTexCoord2f(0.25f, 0.75f);
            glColor4f(1.0f, 0.8f, 0.6f, 0.9f);
            // Long texts run in rows of 24 characters, each row in another colour.
            for (size_t at = 0, row = 0; at < c.text.size(); at += 24, ++row) {
                glColor4f(1.0f, 0.5f + 0.05f * float(row % 10), 0.6f, 0.9f);
                (k == 0 ? c.reference : c.draw)(*c.font, 3, window_height - 40 - int(row) * 12, c.text.substr(at, 24));
            }
            glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texcoords[k]);
            c.font->end();
            end_ortho_2d();
            frames[k] = read_frame();
        }
        // The same quads in the same order, texture and colour: the same ink in the same places.
        // The positions reach the renderer by another arithmetic path (one translation and the
        // pen in the vertex, against a translation per glyph), so where a glyph's texels are
        // sampled exactly at their centres the filter may round a channel once more or less.
        int lit = 0, worst = 0;
        for (int y = 0; y < window_height; ++y)
            for (int x = 0; x < window_width; ++x) {
                lit += frames[0].brightness(x, y) > 0;
                for (int q = 0; q < 3; ++q)
                    worst = std::max(worst, std::abs(int(frames[0].at(x, y)[q]) - int(frames[1].at(x, y)[q])));
            }
        EXPECT_GT(lit, 20);
        EXPECT_LE(worst, 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(texcoords[1][i], texcoords[0][i]) << "texture coordinate " << i;
    }
    save_png(read_frame(), "drawing_text_arrays.png");
}

TEST_F(Drawing, PicturesOfAnyRowWidthUploadUnskewed)
{
    // 3 x 2 RGB: 9 bytes a row, not a multiple of 4.
    Image image;
    ASSERT_TRUE(image.allocate(3, 2, 3));
    const uint8_t pixels[18] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    image.pixels.assign(pixels, pixels + 18);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(upload_image_texture(image, GL_TEXTURE_2D, false));
    uint8_t back[18] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 18), std::vector<uint8_t>(pixels, pixels + 18));
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_RGB8);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4); // put back
    // Grey pictures become alpha textures; two channels are not uploaded.
    Image grey;
    ASSERT_TRUE(grey.allocate(3, 1, 1));
    EXPECT_TRUE(upload_image_texture(grey, GL_TEXTURE_2D, false));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_ALPHA);
    Image two;
    ASSERT_TRUE(two.allocate(1, 1, 2));
    EXPECT_FALSE(upload_image_texture(two, GL_TEXTURE_2D, false));
    glDeleteTextures(1, &texture);
}

TEST_F(Drawing, WorldTexturesNeverMipmapTheGrid)
{
    profile().mipmaps = 1;
    Scoped_Cwd cwd(QM_SOURCE_DIR);
    Data_Archive archive;
    Log_Capture log;
    ASSERT_TRUE(load_world_textures(archive, profile()));
    EXPECT_NE(log.out.find("\nloading texture data/textures/grid_texture.tga"), std::string::npos);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, world_texture_names()[texture_grid]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, world_texture_names()[texture_tile]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_TRUE(log.err.empty()) << log.err;
}

TEST_F(Drawing, EffectBlocksShowWhereAndWhileTheyLive)
{
    // An empty well with one block of each effect class, a block still waiting, and particles.
    Game_Driver driver(profiles_and_settings(), nullptr, nullptr, 1u, 0u);
    Playfield& field = driver.field;
    Game_Effects& fx = field.effects;
    struct Placed {
        std::shared_ptr<SPECIAL_EFFECT_BASE> effect;
        uint32_t color;
        Vec3 at;
    };
    const std::vector<Placed> placed = {
        {std::make_shared<SPECIAL_EFFECT1>(), 2, Vec3(1, 12, 0)},
        {std::make_shared<SPECIAL_EFFECT2>(), 3, Vec3(4, 12, 0)},
        {std::make_shared<SPECIAL_EFFECT3>(), 4, Vec3(7, 12, 0)},
        {std::make_shared<SPECIAL_EFFECT1>(), 6, Vec3(4, 6, 0)}, // waits half a second
    };
    for (const Placed& p : placed) {
        Cube cube;
        cube.color = p.color;
        cube.x = 3.0f; // the offset in its old piece: not where it is drawn
        p.effect->SPECIAL_EFFECT_BASE::add_block(cube, p.at, driver.random);
        fx.effects.push_back(p.effect);
    }
    placed.back().effect->start_delay = 0.5f;

    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    auto draw = [&] {
        begin_world_frame();
        apply_default_view(view_distance_factor(field.grid.width, field.grid.height));
        const uint32_t state = driver.random.state();
        draw_playfields(driver, profile(), false);
        EXPECT_EQ(driver.random.state(), state); // drawing draws no random numbers
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glPushMatrix();
        glTranslatef(-0.5f * float(field.grid.width), -0.5f * float(field.grid.height), -0.5f * float(field.grid.depth));
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glPopMatrix();
        return read_frame();
    };
    // The well alone, then what stands at the middle of a block's front face: the block's
    // colour, or -1 when the pixel is the empty well's.
    std::vector<std::shared_ptr<SPECIAL_EFFECT_BASE>> running;
    running.swap(fx.effects);
    const Frame empty = draw();
    running.swap(fx.effects);
    auto color_at = [&](const Frame& frame, const Vec3& at) {
        GLdouble wx, wy, wz;
        gluProject(at.x + 0.5, at.y + 0.5, at.z + 1.0, modelview, projection, viewport, &wx, &wy, &wz);
        const int x = int(std::lround(wx)), y = int(std::lround(wy));
        int change = 0;
        for (int c = 0; c < 3; ++c)
            change += std::abs(int(frame.at(x, y)[c]) - int(empty.at(x, y)[c]));
        return change > 30 ? nearest_piece_color(profile().colors, frame.at(x, y)) : -1;
    };

    const Frame first = draw();
    save_png(first, "drawing_effects.png");
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("effect class " + std::to_string(i + 1));
        EXPECT_EQ(color_at(first, placed[i].at), int(placed[i].color));
    }
    EXPECT_EQ(color_at(first, placed[3].at), -1);

    // After 25 steps the waiting block shows; once every block has shrunk away nothing does.
    for (int step = 0; step < 26; ++step)
        update_special_effects(fx, field.gravity);
    EXPECT_EQ(color_at(draw(), placed[3].at), int(placed[3].color));
    for (int step = 0; step < 500 && !fx.effects.empty(); ++step)
        update_special_effects(fx, field.gravity);
    EXPECT_TRUE(fx.effects.empty());
    const Frame last = draw();
    for (const Placed& p : placed)
        EXPECT_EQ(color_at(last, p.at), -1);
}

TEST_F(Drawing, BillboardsPutTheSceneStateBack)
{
    // The scene's state: textures blend, lighting on, depth writes on, alpha blending.
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    ASSERT_EQ(env, GL_BLEND);
    GLuint bound_before = 7;
    glBindTexture(GL_TEXTURE_2D, bound_before);
    std::vector<Billboard_Particle> billboards(1);
    billboards[0].alive = 1;
    draw_billboards(billboards, 0);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_BLEND) << "the scene's textures would be drawn modulated from here on";
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), bound_before);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLboolean depth_writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth_writes);
    EXPECT_EQ(depth_writes, GL_TRUE);
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {

// How far apart two colours are, channel by channel at most.
int colour_distance(const uint8_t* a, const uint8_t* b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

} // namespace

TEST_F(Drawing, TheSkyTurnsWithTheCameraButNeverComesNearer)
{
    const std::string shot = std::filesystem::current_path() / "drawing_sky.png";
    Scoped_Cwd cwd(QM_SOURCE_DIR); // the sky as loose files of the data folder
    Data_Archive loose;
    Skybox sky;
    ASSERT_TRUE(sky.load(loose, "data/sky_bluedream.xml", false, {}));
    EXPECT_EQ(sky.cube_map, 0u); // no cube-map faces without reflections
    TiXmlDocument list;
    ASSERT_TRUE(load_xml_from_archive(list, loose, "data/sky_bluedream.xml"));
    const std::vector<std::string> pictures = sky_picture_names(list);
    ASSERT_EQ(pictures.size(), 6u);

    const auto draw_sky = [&](const std::function<void()>& view) {
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        view();
        sky.draw();
        return read_frame();
    };
    // The centre of the view shows the middle of the face it looks at.
    const auto expect_centre_shows = [&](const Frame& frame, size_t picture) {
        Image image;
        ASSERT_TRUE(load_image_from_archive(loose, image, pictures[picture]));
        const uint8_t* expected = image.pixel_at(image.width / 2, image.height / 2);
        EXPECT_LE(colour_distance(frame.at(window_width / 2, window_height / 2), expected), 24) << pictures[picture];
    };

    const Frame ahead = draw_sky([] {});
    save_png(ahead, shot);
    for (int x = 0; x < window_width; x += 37)
        for (int y = 0; y < window_height; y += 29)
            ASSERT_NE(colour_distance(ahead.at(x, y), std::array<uint8_t, 3>{255, 0, 255}.data()), 0)
                << "the sky leaves the clear colour at " << x << "," << y;
    expect_centre_shows(ahead, 5); // looking along -z

    const Frame moved = draw_sky([] { glTranslatef(3.0f, -2.0f, 7.0f); });
    EXPECT_EQ(moved.rgb, ahead.rgb); // moving the camera does not move the sky

    const Frame turned = draw_sky([] { glRotatef(90.0f, 0.0f, 1.0f, 0.0f); });
    EXPECT_NE(turned.rgb, ahead.rgb);
    expect_centre_shows(turned, 0); // turned to look along +x

    const Frame up = draw_sky([] { glRotatef(-90.0f, 1.0f, 0.0f, 0.0f); });
    expect_centre_shows(up, 2); // looking along +y
    sky.release();
}

// A frame under the sky clears only depth: the sky must set every pixel, whichever way the
// camera looks, also with a face whose picture is missing.
TEST_F(Drawing, TheSkyCoversEveryPixelWhicheverWayTheCameraLooks)
{
    Scoped_Cwd cwd(QM_SOURCE_DIR);
    Data_Archive loose;
    Temp_Dir dir;
    const std::string one_missing = dir.file("one_missing.xml");
    {
        std::ofstream list(one_missing);
        list << "<skybox><image file=\"sky/bluedream_right.jpg\"/><image file=\"sky/no_such_face.jpg\"/>"
                "<image file=\"sky/bluedream_top.jpg\"/><image file=\"sky/bluedream_bottom.jpg\"/>"
                "<image file=\"sky/bluedream_back.jpg\"/><image file=\"sky/bluedream_front.jpg\"/></skybox>";
    }
    struct View {
        const char* name;
        float angle, x, y, z;
    };
    const View views[] = {
        {"ahead", 0, 0, 1, 0},          {"along -x", -90, 0, 1, 0},    {"straight up", -90, 1, 0, 0},
        {"straight down", 90, 1, 0, 0}, {"into a corner", 35, 1, 1, 0}, {"at an edge", 45, 0, 0, 1},
        {"rolled over", 180, 0, 0, 1},  {"oblique", 123, 0.3f, -0.8f, 0.5f},
    };
    for (const std::string& list : {std::string("data/sky_bluedream.xml"), one_missing}) {
        SCOPED_TRACE(list);
        Skybox sky;
        ASSERT_TRUE(sky.load(loose, list, false, {}));
        EXPECT_TRUE(sky.covers_view());
        for (const View& view : views) {
            SCOPED_TRACE(view.name);
            glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glTranslatef(4.0f, -3.0f, -21.0f); // as far off as the default view's eye
            glRotatef(view.angle, view.x, view.y, view.z);
            sky.draw();
            const Frame frame = read_frame();
            int uncovered = 0;
            for (int y = 0; y < window_height; ++y)
                for (int x = 0; x < window_width; ++x)
                    if (colour_distance(frame.at(x, y), std::array<uint8_t, 3>{255, 0, 255}.data()) == 0)
                        ++uncovered;
            EXPECT_EQ(uncovered, 0);
        }
        sky.release();
        EXPECT_FALSE(sky.covers_view());
    }
    Skybox unreadable;
    EXPECT_FALSE(unreadable.load(loose, "data/no_such_sky.xml", false, {}));
    EXPECT_FALSE(unreadable.covers_view()); // the frame then clears its colour
    unreadable.release();
}

// A piece's mesh drawn in two frames running is kept as a display list: replaying it gives the
// same pixels and leaves the colour table's alphas as sending it does. A mesh that changes
// every frame (a shrinking cube) is never kept, and a kept mesh goes once it is not drawn for
// two frames.
TEST_F(Drawing, RepeatingPieceMeshesReplayFromListsWithTheSamePicture)
{
    Piece_Base piece;
    for (int i = 0; i < 3; ++i) {
        Cube cube;
        cube.x = float(i);
        cube.y = float(i % 2);
        cube.color = uint32_t(2 + i);
        piece.add_cube(cube);
    }
    piece.update_bounds();
    piece.landed = 1;
    piece.display_position = Vec3(-1.5f, -1, 0);
    Block_List_Cache lists;
    auto frame_of = [&](Block_List_Cache* cache) {
        begin_world_frame();
        apply_default_view(0.4f);
        const Block_Context context{profile(), 0, cache};
        draw_block_object(context, piece, profile().block_style, 0.0f);
        if (cache != nullptr)
            cache->end_frame();
        return read_frame();
    };
    Profile_Colors& colors = profile().colors;
    const Frame sent = frame_of(nullptr);
    const float alpha_sent = colors.rgba[3][3];
    EXPECT_EQ(frame_of(&lists).rgb, sent.rgb);
    EXPECT_EQ(lists.list_count(), 0u); // first sight: sent as it comes
    colors.rgba[3][3] = 0.25f;         // the table as another piece left it...
    EXPECT_EQ(frame_of(&lists).rgb, sent.rgb);
    EXPECT_EQ(lists.list_count(), 0u); // ...is another mesh
    colors.rgba[3][3] = alpha_sent;
    EXPECT_EQ(frame_of(&lists).rgb, sent.rgb);
    EXPECT_EQ(lists.list_count(), 1u); // seen again: kept
    colors.rgba[3][3] = alpha_sent;
    const Frame replayed = frame_of(&lists);
    EXPECT_EQ(replayed.rgb, sent.rgb);
    EXPECT_EQ(colors.rgba[3][3], alpha_sent);
    save_png(replayed, "drawing_replayed_piece.png");

    // Unused for two frames: the list goes.
    lists.end_frame();
    lists.end_frame();
    EXPECT_EQ(lists.list_count(), 0u);

    // A cube shrinking frame by frame is a new mesh each time.
    for (int frame = 0; frame < 4; ++frame) {
        piece.cubes[0].scale = 1.0f - 0.1f * float(frame);
        frame_of(&lists);
    }
    EXPECT_EQ(lists.list_count(), 0u);
    lists.release();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
