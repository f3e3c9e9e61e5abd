// The include rule: every #include of the program's code goes to its own folder, a lower layer or
// a folder its row of the README's layout table allows. The table is the rule's only statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Test_Files.h"

namespace fs = std::filesystem;

namespace {

struct Folder_Rule {
    int layer = 0;
    std::vector<std::string> also; // folders it may include besides the lower layers
};

std::string text_of(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Rows "| `folder/` | layer | `other/`, ... | ... |" of the layout table.
std::map<std::string, Folder_Rule> read_layout_table(const std::string& readme)
{
    std::map<std::string, Folder_Rule> rules;
    static const std::regex row(R"(^\| `([a-z/]+)/` \| ([0-9]+) \| ([^|]*)\|)");
    static const std::regex folder(R"(`([a-z/]+)/`)");
    std::istringstream lines(readme);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row))
            continue;
        Folder_Rule rule;
        rule.layer = std::stoi(m[2]);
        const std::string also = m[3];
        for (std::sregex_iterator it(also.begin(), also.end(), folder), end; it != end; ++it)
            rule.also.push_back((*it)[1]);
        rules[m[1]] = rule;
    }
    return rules;
}

// The table's folder that holds a path: the longest folder that is a prefix of it ("" if none).
std::string folder_of(const std::map<std::string, Folder_Rule>& rules, const std::string& path)
{
    std::string best;
    for (const auto& entry : rules)
        if (path.compare(0, entry.first.size() + 1, entry.first + "/") == 0 && entry.first.size() > best.size())
            best = entry.first;
    return best;
}

// The project's folders that hold no program code: the program never includes from them.
bool outside_program_folder(const std::string& target)
{
    for (const char* folder : {"tests/", "bench/", "fuzz/"})
        if (target.compare(0, std::strlen(folder), folder) == 0)
            return true;
    return false;
}

// One line per include against the rule: "file: include".
std::vector<std::string> include_violations(const fs::path& root, const std::map<std::string, Folder_Rule>& rules)
{
    // Both forms: a project header written as <game/Cube.h> is held to the rule as "game/Cube.h" is.
    static const std::regex include(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::vector<std::string> found;
    for (const auto& entry : rules) {
        const fs::path dir = root / entry.first;
        if (!fs::is_directory(dir))
            continue;
        for (fs::recursive_directory_iterator it(dir), end; it != end; ++it) {
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string file = fs::relative(it->path(), root).generic_string();
            const std::string from = folder_of(rules, file);
            if (from != entry.first)
                continue; // a deeper folder of the table checks it
            const Folder_Rule& rule = rules.at(from);
            std::istringstream lines(text_of(it->path()));
            std::string line;
            while (std::getline(lines, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, include))
                    continue;
                const bool angled = m[2].matched;
                const std::string target = angled ? m[2].str() : m[1].str();
                const std::string to = folder_of(rules, target);
                if (angled && to.empty() && !outside_program_folder(target))
                    continue; // a system or library header

                const bool allowed =
                    to == from || (!to.empty() && rules.at(to).layer < rule.layer) ||
                    std::find(rule.also.begin(), rule.also.end(), to) != rule.also.end() ||
                    (!angled && target.find('/') == std::string::npos); // a header beside the file
                if (!allowed)
                    found.push_back(file + ": " + target);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::map<std::string, Folder_Rule> project_rules()
{
    return read_layout_table(text_of(fs::path(QM_SOURCE_DIR) / "README.md"));
}

} // namespace

TEST(Layering, TableNamesEveryProgramFolder)
{
    const auto rules = project_rules();
    for (const char* folder : {"platform", "base", "input", "settings", "game", "render", "gui", "sound",
                               "online", "setup", "app", "tools"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(rules.count(folder), 1u);
    }
    EXPECT_LT(rules.at("game").layer, rules.at("render").layer);
    EXPECT_LT(rules.at("render").layer, rules.at("app").layer);
}

TEST(Layering, ProgramIncludesFollowTheTable)
{
    const auto violations = include_violations(QM_SOURCE_DIR, project_rules());
    for (const std::string& v : violations)
        ADD_FAILURE() << "include against the layering: " << v;
}

TEST(Layering, PlantedWrongIncludesAreFound)
{
    struct Plant { const char* file; const char* include; bool wrong; };
    const Plant plants[] = {
        {"game/Well.cpp", "render/Skybox.h", true},        // up a layer
        {"render/Draw.cpp", "gui/Gui.h", true},            // sideways in its row
        {"base/Log.cpp", "settings/Option.h", true}, // the deeper folder decides
        {"input/Keys.cpp", "tests/Test_Files.h", true},    // outside the program
        {"game/Cube.h", "<render/Skybox.h>", true},        // up a layer, in angle brackets
        {"settings/Profile.cpp", "<tests/Log_Capture.h>", true}, // outside the program, angled
        {"game/Cube.cpp", "<SDL/SDL.h>", false},           // a library header
        {"render/Skybox.cpp", "<gui/Gui.h>", true},        // sideways, angled
        {"gui/Menu.cpp", "sound/AudioEngine.h", false},    // allowed by its row
        {"setup/Avatar.cpp", "render/Texture.h", true},     // sideways: the setup windows draw no OpenGL
        {"setup/Avatar.cpp", "base/Image.h", false},        // the picture decoders lie below
        {"game/Piece.cpp", "base/Vec3.h", false},      // down
        {"app/WORLD.cpp", "game/Game_Driver.h", false},    // the wiring uses everything
        {"game/Piece.cpp", "game/Piece_Base.h", false},    // its own folder
    };
    Temp_Dir dir;
    const fs::path root = dir.path();
    for (const Plant& p : plants) {
        fs::create_directories((root / p.file).parent_path());
        const std::string written = p.include[0] == '<' ? p.include : "\"" + std::string(p.include) + "\"";
        std::ofstream(root / p.file, std::ios::app) << "#include <vector>\n  #include " << written << "\n";
    }
    std::vector<std::string> expected;
    for (const Plant& p : plants) {
        std::string target = p.include;
        if (target[0] == '<')
            target = target.substr(1, target.size() - 2);
        if (p.wrong)
            expected.push_back(std::string(p.file) + ": " + target);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(include_violations(root, project_rules()), expected);
}
