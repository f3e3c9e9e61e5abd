#pragma once
// Game_Files: where the game writes its files (the replays). The program writes them into the
// working directory; the headless runner keeps them in memory.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Game_Files {
public:
    virtual ~Game_Files() = default;

    // Writes the whole file, replacing an older one. False when it could not be opened or
    // written completely; the caller logs what failed. In a directory the file is written as
    // the settings file is: to a temporary file that is renamed over the old one.
    virtual bool write(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
};

// Files in a directory ("" is the working directory).
class Directory_Files : public Game_Files {
public:
    explicit Directory_Files(std::string directory = "") : directory_(std::move(directory)) {}

    bool write(const std::string& name, const std::vector<uint8_t>& bytes) override;

private:
    std::string directory_;
};

// Files kept in memory, by name.
class Memory_Files : public Game_Files {
public:
    std::map<std::string, std::vector<uint8_t>> files;

    bool write(const std::string& name, const std::vector<uint8_t>& bytes) override
    {
        files[name] = bytes;
        return true;
    }
};
