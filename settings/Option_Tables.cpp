// The option lists and media file names. The texts are the program's own, typing slips
// included; "\xB0" is the Latin-1 degree sign.
#include "settings/Option_Tables.h"

namespace {

// Builds the whole vocabulary in one pass. It runs once, from the static in option_tables. Each of
// the struct's 23 array members is assigned a full list here, so no slot keeps the zero value from
// the next line.
Option_Tables make_option_tables()
{
    // Value-initialization zeroes the integers and nulls the pointers before the assignments
    // below. A list shorter than its array would likewise leave its trailing pointers null rather
    // than "", so each list below spells out every slot.
    Option_Tables t{};

    // Position is the stored index, not an order of size. Index 5 holds 6, after 20 at index 4, so
    // a profile storing 5 means a width of 6. Re-sorting these would change what saved profiles
    // mean.
    t.well_width_values = {7, 10, 13, 16, 20, 6};
    // Parallel to the values above, index for index: width 7 is "small" and width 6 is "tiny".
    t.well_width_names = {"small", "medium wide", "wide", "extra wide", "", "tiny"};
    // Heights grow by 6 per step from 14 to 32. Each is paired with the name at the same index on
    // the next line.
    t.well_height_values = {14, 20, 26, 32};
    t.well_height_names = {"low", "medium high", "high", "extra high"};

    // Names, help and values are three parallel five-slot arrays indexed by a game profile's piece
    // set.
    t.piece_set_names = {"Tetrominoes", "Pentominoes", "Hexominoes", "Growing Pieces", "ASCII-Letters"};
    t.piece_set_help = {
        "Tetrominoes - The 7 classic\nBrenix Pieces.",
        "Pentominoes - The 12 Pentominoes\nplus 7 Brenix pieces.",
        "Some selected, not too complex, still playable Hexominoes.",
        "Growing Pieces - They grow till\nyou top out.",
        "Letters - Huge pieces comprising\nthe Letters of the alphabet.",
    };
    t.piece_set_values = {0, 0, 0, 0, 0};

    // The index equals binding records 0 to 21. The "" slots at 7, 15 and 21 keep the later names
    // on their records; removing one would shift every following name onto the wrong record.
    t.game_key_names = {
        "move left",         "move right",        "move fore",         "move back",
        "move/jump up",      "move down",         "drop",              "",
        "rotate right",      "rotate left",       "rotate y-axis  cw", "rotate y-axis ccw",
        "rotate x-axis  cw", "rotate x-axis ccw", "gravity gun",       "",
        "push key",          "jump key",          "move far left",     "move far right",
        "rotate z 180\xB0",  "",
    };
    // Parallel to game_key_names. Adjacent string literals on consecutive lines join into one
    // entry, so each long gravity-gun, push and jump text fills a single slot and the count stays
    // at 22. Each "\n" breaks the text into lines.
    t.game_key_help = {
        "move one step to the left",
        "move one step to the right",
        "",
        "",
        "",
        "softly move the piece down.",
        "drops the play-piece.",
        "",
        "rotate play piece clockwise",
        "rotate play piece counter - clockwise",
        "rotate play piece around y-axis clockwise",
        "rotate play piece around y-axis counter - clockwise",
        "rotate play piece around x-axis clockwise",
        "rotate play piece around x-axis counter - clockwise",
        "Holding down the Gravity-Gun key\nsucks the piece directly under the\ncurrent play-piece up. you can "
        "now\nrotate and move that grabbed piece.",
        "",
        "Holding down the PUSH-key allows\nto push other pieces in the arena.\nTo push, hold down push key "
        "and\nsimultaneous move the playpiece\ninto another piece in the arena.\nif the other piece is not "
        "blocked,\nit will be pushed around.",
        "hold down this key and move left\nor right to jump up. it's a bit\nsimiliar to zumbo. after "
        "each\nleft / right press you jump higher.\nzumbo - esque!",
        "move to the left Border of the Arena.",
        "move to the right Border of the Arena.",
        "rotate by 180\xB0.",
        "",
    };
    // Continues the binding records: "left" is record 22 and "record video" is record 29.
    t.interface_key_names = {"left", "right", "up", "down", "enter", "pause", "boss key", "record video"};
    // Binding records 30 to 41, in this order, so the twelve names here must stay in step with
    // those records.
    t.camera_key_names = {
        "move camera up",    "move camera down", "move camera forward",   "move camera backward",
        "move camera left",  "move camera right", "tilt camera cw",       "pan camera  cw",
        "roll camera clockwise", "tilt camera ccw", "pan camera ccw",     "roll camera counter-clockwise",
    };

    // One literal is shared by the four custom layouts' help slots, so all four point at the same
    // text.
    const char* custom_help = "custom, user-defined key bindings.";
    // Sixteen layouts, indexed like the keyboard layouts of default_bindings. Slots 12 to 15 are
    // the custom ones that custom_help describes.
    t.layout_names = {
        "Beginner",         "Expert",           "Wii - Remote",          "Joystick",
        "2Player-P1",       "2Player-P2",       "Highspeed direct-jump", "Single Button (space)",
        "Cavelorn modern",  "Cavelorn classic", "Cavelorn with Joystick", "Cavelorn Wii-Remote",
        "custom 1",         "custom 2",         "custom 3",              "custom 4",
    };
    // Parallel to layout_names. A "\xB0" hex escape runs on through every following hex digit.
    // Text placed directly after it must therefore not start with 0-9 or a-f/A-F, or the compiler
    // reads that character as part of the escape.
    t.layout_help = {
        "Beginner: common keyboard\nLayout as found in most PC\nBrenix games.",
        "Hardcore Gamer profile:\nfull fledged keyboard layout\nas used by expert players.\nSame as in "
        "Jorvane, the free\nBrenix reference implementation.",
        "",
        "Joystick profile:\nShould work with most USB-\nJoysticks and Gamepads.",
        "2Player, Player 1:\nSetting for two players\non one keyboard. Player 1\nuses the right side of "
        "the\nkeyboard.",
        "2Player, Player 2:\nSetting for two players\non one keyboard. Player 2\nuses the left side of "
        "the\nkeyboard.",
        "Highspeed Profile:\nplace all 10 fingers on the keyboard.\nby pressing the corresponding column "
        "key,\nyou play-piece is instantly placed there.",
        "",
        "Cavelorn Profile:\nPlayers used to play\nthe classic 3D Brenix Cavelorn\nmay like this keyboard "
        "layout.\nRotations around z-axis are done\nwith 90\xB0, while other rotations\nare donw with "
        "180\xB0, resulting in\nhorizontal/vertical flipping of\nthe piece under control.",
        "",
        "",
        "",
        custom_help,
        custom_help,
        custom_help,
        custom_help,
    };

    // The index is the sound event and matches media_file_tables().sound_effects at the same
    // index. For example, 0 "move sound" pairs with move.wav and 18 "I-Piece sound" with
    // nato_i.wav. Three names per line over 14 lines gives the 42 slots.
    t.sound_event_names = {
        "move sound",              "move repeat sound",          "cant move, blocked sound",
        "jump sound height1",      "jump sound height2",         "jump sound height3",
        "jump sound height4",      "lockdown sound",             "rotate sound",
        "initial rotation sound",  "drop sound, soft",           "drop sound, loud",
        "drop sound, even louder", "1 line deleted sound",       "2 line deleted sound",
        "3 line deleted sound",    "4 line deleted sound",       "level up sound",
        "I-Piece sound",           "O-Piece sound",              "T-Piece sound",
        "",                        "Z-Piece sound",              "L-Piece sound",
        "J-Piece sound",           "color stride deleted sound", "coins points sound",
        "explode sound",           "bleep sound",                "game voice",
        "game over, success sound", "game over, failed sound",   "well done voice",
        "impressive voice",        "excellent voice",            "outstanding voice",
        "",                        "",                           "",
        "menu item choose",        "menu item enter",            "menu keypress",
    };

    // Indexed by a game profile's environment value; the help at the same index describes that
    // environment.
    t.environment_names = {"Floater", "Moon", "Earth", "CycloMaster", "Sun", "Black Hole", "Flow Mode"};
    // Parallel to environment_names. Entries spanning two source lines are single slots joined
    // from adjacent literals.
    t.environment_help = {
        "Floater:\nThis is a training mode.\nThe drop speed is zero, you are\n\"floating\".\nThis allows you "
        "to train piece\nplacements and chain reactions.",
        "Moon:\nHave a relaxing moonwalk.\nEnjoy the low gravity and\nbuild up large cascades.",
        "Earth:\nYou are put in a Human Centrifuge\nand experience increasing gravity\nforces (increasing "
        "drop speeds).\nHow long can you withstand?",
        "Cyclo:\n",
        "Sun:\nThe pieces fall with such\nhigh gravity, that they drop\ninstantaneously to the bottom.",
        "Black Hole:\nYou play on the border of a\nblack hole. no light escapes..",
        "Flow Mode:\nThe Speed dynamically adjusts to the players\ncapabilities. If you play fast, the "
        "drop speed\nwill increase autimatically till SUN (>20g) is reached.",
    };

    // Shared by the two custom profile slots, 10 and 11, of the game-mode help below.
    const char* custom_mode_help = "Description:\nYour Custom Game Profile.\nEdit your Custom Game "
                                   "Profile\nSettings in the Profile Editor.";
    // The index is the game mode, used as a game profile index. The last two slots are the custom
    // profiles.
    t.game_mode_names = {
        "Classic Brenix",  "Color Brenix",  "Tintaro",            "Big Mode Brenix",
        "Puzzle-Brenix",   "Grow-Brenix",   "Fuse-Brenix",        "Mouse-O-Mania",
        "Cavelorn 3D Brenix", "Word Brenix", "Custom Profile 1",  "Custom Profile 2",
    };
    // Parallel to game_mode_names. Each entry here is one slot joined from several literals, so
    // the twelve slots line up with the twelve names.
    t.game_mode_help = {
        "Description:\nPure Brenix. Delete Lines. Try to \nscore a BRENIX, i.e. remove 4 Lines\nat once for "
        "extra points.\nAlso, extra bonus points are given\nfor squares of 4x4, 4x8, 8x4 and 8x8\nblocks."
        "\nExample: stack 4 long I pieces,\nand you will get a 4x4 silver square!",
        "Description:\nAs in Classic Brenix, delete Lines.\nAlso, you can remove Color Lines:\nIf 5 or "
        "more Blocks ofhe same Color\nin a horizontal, vertical or diagonal\nline are found, those "
        "aredeleted, too.",
        "Description:\nIn Tintaro you just have to delete\n3 identical Colors in a vertical,\nhorizontal "
        "or diagonal row.\nTip:\nTry to build long chain reactions\nfor a score boost.",
        "Description:\nPlay in small 5x10 Arena.\nThis makes it a lot easier\nand more fun as compared "
        "with\nan 10x20 sized Arena.",
        "Description:\nNO TIMELIMIT! The falling speed of the\nPieces is zero and does not increase.\nYou "
        "can take time and play strategic.\nBuild squares, chain reactions\nand delete colors to achive "
        "bonus\npoints.\nPieces are complex Pentominoes, and\nsom easier Hex-ominoes  --\nso it is quite "
        "hard to last long.\nAlso a bit harder: 1 more color.",
        "Description:\nLet them Grow!\nWith each Level, Pieces get one block\nbigger. How long can you "
        "stand these\nincreasingly complex nightmare pieces?\nDrop speed is constant (Speed Level1).\n\n"
        "Note: you need only 4 blocks of the\nsame color to remove a color line.\nThat will make it "
        "easier to split\nthose BIG pieces.",
        "Description:\nIn Fuse Brenix you melt pieces\nof the same color together.\nThose pieces get "
        "deleted, if they\n\n1. are bigger than 16 cubes\n2. are as wide as the playfield\n3. are 4x4 or "
        "bigger squares.",
        "Description:\nMOUSE ONLY!\nCLick-and-Drag Pieces in the\narena around to delete lines,\nclick "
        "once to delete color\nclusters and press right to\nrotate pieces if they can.\nno computer-demo "
        "yet available.",
        "Description:\nDo you remember Cavelorn? if not:\nThis is real 3D Brenix! Move and \nrotate in "
        "all three dimensions. \nNot finished yet.",
        "Description:\nPlay a sequence of falling Letters.\nif you can survive those big Letters,\nyou can "
        "read a complete message and a\ncodeword at the end.\nIf you have the codeword, email me!\nI will "
        "add you to the list of solvers\nof this hard puzzle.",
        custom_mode_help,
        custom_mode_help,
    };

    // Indexed by a game profile's goal. The leading space in " 3 minutes" is part of the stored
    // name.
    t.goal_names = {" 3 minutes", "10 minutes", "Marathon", "400 Cubes", "Level 999", "Score = 5000pts"};
    // Parallel to goal_names, six slots each.
    t.goal_help = {
        "play / survive 3 minutes and\n score as high as possible.",
        "play / survive 10 minutes and\n score as high as possible.\n(default)",
        "Unlimited time! Play  as long as you like\n or until you top-out.",
        "Delete 400 Cubes as fast as possible!\nThis is similiar to SPRINT in Handivo Brenix.",
        "Reach Level 999 fast!\nI.e. place 999 pieces in the playfield.",
        "Reach a Score of 5000 points\nas fast as possible.",
    };

    // Index 0 is cascade and 1 is classic, matching the help at the same index.
    t.gravity_style_names = {"Cascade Gravity", "Classic Gravity"};
    t.gravity_style_help = {
        "all pieces drop under gravity influence,\nalso pieces in the pit. this can give nice,\nlarge "
        "cascade line clears, if a stack of pieces\ncollapses recursively.",
        "thats classic Brenix Style:\nonly the current play piece\ndrops under gravity, pieces\nin the pit "
        "do not drop,\nonly line clears can move\npieces in the pit down.",
    };
    // Indexed by a game profile's overall style; no help array goes with it.
    t.overall_style_names = {"normal Brenix", "Fuse-Brenix", "Touch-Brenix", "3D-Brenix"};
    return t;
}

} // namespace

const Option_Tables& option_tables()
{
    // A function-local static is built on the first call, and only once even with several threads
    // (C++11). Callers in other files' static initializers therefore still get filled tables, and
    // every later call returns the same object.
    static const Option_Tables tables = make_option_tables();
    return tables;
}

// Assigns all three members outright and never reads their old contents, so calling it again, or
// on a zeroed struct, gives the same result.
void init_media_file_names(Media_File_Tables& tables)
{
    // Eight world textures, indexed by position.
    tables.world_textures = {
        "data/textures/grid_texture.tga",      "data/textures/tile_texture.jpg",
        "data/textures/spheremap.jpg",         "data/textures/billboard_star_bw.tga",
        "data/textures/opengl_small.tga",      "data/textures/dragon_bg_10x20.tga",
        "data/textures/bg_girl1.tga",          "data/textures/how_to_play_expert.png",
    };
    // Three music tracks, indexed by position.
    tables.music = {"data/ogg/ode_to_joy_anfang.ogg", "data/ogg/ode_to_joy.ogg", "data/ogg/udssr_anfang.ogg"};
    // The index equals the sound event and must stay in step with sound_event_names. Both hold 42
    // entries, so adding an event means adding to both at the same position.
    tables.sound_effects = {
        "data/wav/move.wav",              "data/wav/move_repeat.wav",       "data/wav/cantmove.wav",
        "data/wav/jump1_jap_short.wav",   "data/wav/jump1_jap.wav",         "data/wav/jump2_youpi.wav",
        "data/wav/jump3_yahoo.wav",       "data/wav/lock.wav",              "data/wav/rotate.wav",
        "data/wav/initial_rotation.wav",  "data/wav/drop1.wav",             "data/wav/drop2.wav",
        "data/wav/drop3.wav",             "data/wav/lines1.wav",            "data/wav/lines2.wav",
        "data/wav/lines3.wav",            "data/wav/lines4.wav",            "data/wav/levelup.wav",
        "data/wav/nato_i.wav",            "data/wav/nato_o.wav",            "data/wav/nato_t.wav",
        "data/wav/nato_s.wav",            "data/wav/nato_z.wav",            "data/wav/nato_l.wav",
        "data/wav/nato_j.wav",            "data/wav/colordel.wav",          "data/wav/points.wav",
        "data/wav/flashbulb.wav",         "data/wav/bleep.wav",             "data/wav/gameover_voice1.wav",
        "data/wav/game_over_success.wav", "data/wav/game_over_munchor.wav", "data/wav/voice_well_done.wav",
        "data/wav/voice_impressive.wav",  "data/wav/voice_excellent.wav",   "data/wav/voice_outstanding.wav",
        "data/wav/applause.wav",          "data/wav/cheer.wav",             "data/wav/all_clear.wav",
        "data/wav/menu_mouseover.wav",    "data/wav/menu_enter.wav",        "data/wav/menu_keypress.wav",
    };
}

const Media_File_Tables& media_file_tables()
{
    // The immediately invoked lambda lets a const static be filled through init_media_file_names,
    // which needs a non-const reference. It runs once, on first use.
    static const Media_File_Tables tables = [] {
        Media_File_Tables t{};
        init_media_file_names(t);
        return t;
    }();
    // Every call returns the same object.
    return tables;
}
