/*
 * Writes a complete miniature game database into its own temporary directory and removes it again
 * at the end of the object's life. The constructor produces the files, tests change them through
 * the read and write helpers, and the load functions then parse the directory from scratch.
 * Because loading always starts with a new AssetDatabase, edits take effect at the next load and
 * not in data already handed out.
 */
#pragma once
// A throw-away content directory holding a small, valid game database that a test can then damage
// file by file. Paths inside it match the shipped layout ("data/...").
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "game/data/GameDatabaseData.h"

namespace salto::datatest {

// How many files of each kind the constructor writes. Tests raise a count when they need a higher
// index; tricks must stay at 1 or more, since a database without tricks does not load.
struct DataShape {
    int classicLevels = 3;
    int freedomLevels = 1;
    int tricks = 8;
    int clothes = 4;
    int jumpsPerLevel = 1;
};

class DataTestContent {
public:
    explicit DataTestContent(const DataShape& shape = DataShape{}) {
        // The process id separates test programs running at the same time, and the counter
        // separates objects within one program, so no two share a directory.
        static std::atomic<int> counter{0};
        _dir = std::filesystem::temp_directory_path() /
               ("salto_data_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(_dir);

        // One coin position is the only field a jump is given, because a classic jump without one
        // is refused; the others fall back to their defaults.
        nlohmann::json jump = {{"_coinPositions", {{1.0, 2.0, 0.0}}}};
        // The same level text serves classic and freedom levels. Location 0 is the only one listed
        // below, so another number would make the load fail.
        nlohmann::json level = {{"_locationNumber", 0}, {"_levelCompletedCountPrice", 0}, {"jumps", nlohmann::json::array()}};
        for (int j = 0; j < shape.jumpsPerLevel; ++j) level["jumps"].push_back(jump);

        nlohmann::json root = {{"_locations", {"data/Location.json"}},
                               {"_menuSettingsData", "data/Menu.json"},
                               {"_tutorialLevelData", "data/Tutorial.json"},
                               {"_gameLevelsData", nlohmann::json::array()},
                               {"_gameLevelsFreedomData", nlohmann::json::array()},
                               {"_tricksData", nlohmann::json::array()},
                               {"_clothData", nlohmann::json::array()}};
        Write("data/Location.json", nlohmann::json::object());
        Write("data/Menu.json", nlohmann::json::object());
        // The tutorial gets one jump with nothing but defaults.
        Write("data/Tutorial.json", {{"_locationIndex", 0}, {"_jumps", {nlohmann::json::object()}}});
        for (int i = 0; i < shape.classicLevels; ++i) {
            const std::string p = "data/Classic" + std::to_string(i) + ".json";
            Write(p, level);
            // The order of these entries is the order of the loaded list, so file Classic2 becomes
            // level index 2.
            root["_gameLevelsData"].push_back(p);
        }
        for (int i = 0; i < shape.freedomLevels; ++i) {
            const std::string p = "data/Freedom" + std::to_string(i) + ".json";
            Write(p, level);
            root["_gameLevelsFreedomData"].push_back(p);
        }
        for (int i = 0; i < shape.tricks; ++i) {
            const std::string p = "data/Trick" + std::to_string(i) + ".json";
            // Prices grow from 0: trick 0 is free and trick 7 costs 70, so each price identifies
            // its trick.
            Write(p, {{"_coinPrice", 10 * i}, {"_icon", nullptr}});
            root["_tricksData"].push_back(p);
        }
        for (int i = 0; i < shape.clothes; ++i) {
            const std::string p = "data/Cloth" + std::to_string(i) + ".json";
            Write(p, {{"_coinPrice", 20 * i}, {"_mesh", ""}, {"_material", ""}, {"_shopIcon", nullptr}});
            root["_clothData"].push_back(p);
        }
        Write(ROOT, root);
    }

    ~DataTestContent() {
        // The error code overload keeps a failed removal from throwing out of the destructor; the
        // directory is then simply left behind. The removal runs before _db is destroyed, since
        // members outlive the destructor body.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // A copy would name the same directory, and whichever object died first would delete the files
    // of the other.
    DataTestContent(const DataTestContent&) = delete;
    DataTestContent& operator=(const DataTestContent&) = delete;

    static constexpr const char* ROOT = "data/GameDatabase.json";

    nlohmann::json Read(const std::string& path) const {
        // A path that does not exist leaves the stream empty, and parse then throws.
        std::ifstream in(_dir / path);
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& path, const nlohmann::json& j) const { WriteText(path, j.dump(2)); }
    void WriteText(const std::string& path, const std::string& text) const {
        // Creates parent folders on demand, so a test can also write to a path the fixture does
        // not have.
        std::filesystem::create_directories((_dir / path).parent_path());
        // Replaces any earlier text. The temporary stream closes at the end of this statement, so
        // the file is complete before the next load reads it.
        std::ofstream(_dir / path, std::ios::binary) << text;
    }

    std::string dir() const { return _dir.string(); }

    // A fresh database each call, so edits made since the last load are seen.
    std::shared_ptr<const GameDatabaseData> Load() {
        // Must come before the new AssetDatabase is made on the next line, or that one could
        // become current.
        Detach();
        _db = std::make_unique<AssetDatabase>(_dir.string());
        return _db->Load<GameDatabaseData>(ROOT);
    }
    // Returns the error message of a load, or an empty string when the content is valid; the
    // loaded data itself is dropped.
    std::string LoadError() {
        Detach();
        _db = std::make_unique<AssetDatabase>(_dir.string());
        std::shared_ptr<const GameDatabaseData> out;
        return _db->TryLoad<GameDatabaseData>(ROOT, out);
    }

private:
    // An AssetDatabase made while none is current becomes current and is never unset; make sure
    // the engine's own fallback is current first, so ours never dangles after the test.
    static void Detach() { (void)AssetDatabase::Current(); }

    std::filesystem::path _dir;
    std::unique_ptr<AssetDatabase> _db;
};

}  // namespace salto::datatest
