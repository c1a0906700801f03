/*
 * Fills the root content record and checks the content it refers to, so that mistakes surface at
 * load time with the file and field at fault. Load hands two steps to ReadRecordFromFile: Reflect,
 * which fills the lists, and Check, which tests them through a local Checker. Checker also looks
 * into the root file's JSON, because messages need the paths written there. CheckSceneIndices is a
 * separate step, as it needs the scene count, which Load does not have.
 */
#include "game/data/GameDatabaseData.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace salto {

// Check passes these same names to PathOf, which looks them up in the raw JSON, so a renamed field
// has to change in both places.
void GameDatabaseData::Reflect(Reflector& r) {
    r.Required("_locations", _locations);
    r.Required("_menuSettingsData", _menuSettingsData);
    r.Required("_tutorialLevelData", _tutorialLevelData);
    r.Required("_gameLevelsData", _gameLevelsData);
    r.Required("_gameLevelsFreedomData", _gameLevelsFreedomData);
    r.Required("_tricksData", _tricksData);
    r.Required("_clothData", _clothData);
}

namespace {

// A context pointing at one field of one content file, for messages in the loader's own format.
LoadContext At(const std::string& file, std::initializer_list<std::string> fields) {
    LoadContext ctx;
    ctx.file = file;
    ctx.objectPath = "(root)";
    // Field names run from the outside in: "jumps", "[2]", "_coinPositions" points at the coin
    // positions of the third jump.
    ctx.fieldStack.assign(fields);
    return ctx;
}

std::string Index(std::size_t i) { return "[" + std::to_string(i) + "]"; }

// Keeps references to the database, path and JSON rather than copies, so it must not outlive the
// call that creates it.
class Checker {
public:
    Checker(AssetDatabase& db, const std::string& rootPath) : _db(db), _rootPath(rootPath), _root(db.Json(rootPath)) {}

    // The content path the root file gives for a single asset field or one list element.
    std::string PathOf(const char* field) const { return _root.at(field).get<std::string>(); }
    // Call this only after the null checks: on a null element get<std::string> throws the JSON
    // library's own type error, which does not name the content field.
    std::string PathOf(const char* field, std::size_t i) const { return _root.at(field).at(i).get<std::string>(); }

    // A null reference is reported against the root file, since that is where the missing path
    // should have been written.
    template <class T>
    void NotNull(const AssetRef<T>& asset, const char* field) const {
        if (!asset) At(_rootPath, {field}).Fail("expected a content path, found null");
    }
    template <class T>
    void NoNulls(const std::vector<AssetRef<T>>& list, const char* field) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) At(_rootPath, {field, Index(i)}).Fail("expected a content path, found null");
    }
    // Needed beside NoNulls, which an empty list passes without complaint. The caller supplies the
    // reason shown in the message.
    template <class T>
    void NotEmpty(const std::vector<T>& list, const char* field, const char* why) const {
        if (list.empty()) At(_rootPath, {field}).Fail(why);
    }

    // An empty path means "none"; any other must name a file in the content directory.
    void Resource(const std::string& file, const char* field, const ContentPath& value) const {
        if (value.empty()) return;
        if (!_db.Exists(value)) At(file, {field}).Fail("no content file '" + value + "'");
    }

    void LocationIndex(const std::string& file, const char* field, int index, std::size_t locationCount) const {
        // With 3 locations, 0 to 2 pass. The sign is tested first so that the cast to an unsigned
        // type sees no negative index.
        if (index < 0 || static_cast<std::size_t>(index) >= locationCount) {
            At(file, {field}).Fail("location " + std::to_string(index) + " does not exist: " + _rootPath +
                                   " lists " + std::to_string(locationCount) + " location(s)");
        }
    }

    void Level(const GameLevelData& level, const std::string& file, std::size_t locationCount, bool classic) const {
        LocationIndex(file, "_locationNumber", level.locationNumber(), locationCount);
        if (level.jumps().empty()) At(file, {"jumps"}).Fail("a level needs at least one jump");
        // Freedom levels stop here: they share the location and jump rules but may have jumps
        // without coin positions.
        if (!classic) return;
        for (std::size_t j = 0; j < level.jumps().size(); ++j) {
            // The classic coin is placed at one of these; with none there is nowhere to put it.
            if (level.jumps()[j].coinPositionCount() == 0)
                At(file, {"jumps", Index(j), "_coinPositions"}).Fail("a classic level's jump needs a coin position");
        }
    }

private:
    AssetDatabase& _db;
    const std::string& _rootPath;
    const nlohmann::json& _root;
};

}  // namespace

void GameDatabaseData::Check(AssetDatabase& db, const std::string& path) const {
    Checker c(db, path);
    // Null checks come first because the loops below dereference these entries. That order relies
    // on Fail not returning.
    c.NoNulls(_locations, "_locations");
    c.NotNull(_menuSettingsData, "_menuSettingsData");
    c.NotNull(_tutorialLevelData, "_tutorialLevelData");
    c.NoNulls(_gameLevelsData, "_gameLevelsData");
    c.NoNulls(_gameLevelsFreedomData, "_gameLevelsFreedomData");
    c.NoNulls(_tricksData, "_tricksData");
    c.NoNulls(_clothData, "_clothData");

    // The freedom list is left out here, so it may be empty. Tricks and clothes need element 0
    // because GameDatabase unlocks it without reading a key.
    c.NotEmpty(_locations, "_locations", "the game needs at least one location");
    c.NotEmpty(_gameLevelsData, "_gameLevelsData", "the game needs at least one classic level");
    c.NotEmpty(_tricksData, "_tricksData", "the game needs at least one trick: trick 0 is every player's");
    c.NotEmpty(_clothData, "_clothData", "the game needs at least one cloth: cloth 0 is every player's");

    for (std::size_t i = 0; i < _locations.size(); ++i) {
        const LocationData& l = *_locations[i];
        const std::string file = c.PathOf("_locations", i);
        // Only the sign can be tested at this point; CheckSceneIndices later applies the upper
        // bound and excludes scene 0.
        if (l.sceneIndex() < 0) At(file, {"_sceneIndex"}).Fail("a scene index is never negative");
    }

    const std::string tutorialFile = c.PathOf("_tutorialLevelData");
    c.LocationIndex(tutorialFile, "_locationIndex", _tutorialLevelData->LocationIndex(), _locations.size());
    if (_tutorialLevelData->jumps().empty()) At(tutorialFile, {"_jumps"}).Fail("the tutorial needs at least one jump");
    for (std::size_t i = 0; i < _tutorialLevelData->jumps().size(); ++i) {
        const TutorialJumpData& jump = _tutorialLevelData->jumps()[i];
        const std::pair<const char*, float> timers[] = {{"_timerForJump", jump.timerForJump()},
                                                        {"_timerInFly", jump.timerInFly()},
                                                        {"_timerForFlip", jump.timerForFlip()},
                                                        {"_timerToEndLanding", jump.timerToEndLanding()}};
        // Written as a negated comparison so that NaN fails too: NaN >= 0 is false, while a plain
        // "seconds < 0" would let it through.
        for (const auto& [field, seconds] : timers)
            if (!(seconds >= 0)) At(tutorialFile, {"_jumps" + Index(i), field}).Fail("a tutorial timer is never negative");
    }

    for (std::size_t i = 0; i < _gameLevelsData.size(); ++i)
        c.Level(*_gameLevelsData[i], c.PathOf("_gameLevelsData", i), _locations.size(), true);
    for (std::size_t i = 0; i < _gameLevelsFreedomData.size(); ++i)
        c.Level(*_gameLevelsFreedomData[i], c.PathOf("_gameLevelsFreedomData", i), _locations.size(), false);

    for (std::size_t i = 0; i < _tricksData.size(); ++i) {
        const std::string file = c.PathOf("_tricksData", i);
        if (_tricksData[i]->coinPrice() < 0) At(file, {"_coinPrice"}).Fail("a price is never negative");
    }
    for (std::size_t i = 0; i < _clothData.size(); ++i) {
        const ClothData& cloth = *_clothData[i];
        const std::string file = c.PathOf("_clothData", i);
        if (cloth.coinPrice() < 0) At(file, {"_coinPrice"}).Fail("a price is never negative");
        c.Resource(file, "_mesh", cloth.mesh());
        c.Resource(file, "_material", cloth.material());
    }
}

void GameDatabaseData::CheckSceneIndices(AssetDatabase& db, const std::string& path, std::size_t sceneCount,
                                         const std::string& sceneListPath) const {
    // Dereferences the locations without testing for null, so it may run only on an asset that has
    // passed Check.
    Checker c(db, path);
    for (std::size_t i = 0; i < _locations.size(); ++i) {
        const int index = _locations[i]->sceneIndex();
        // With 4 scenes listed, 1 to 3 pass, while 0 and 4 fail.
        if (index >= 1 && static_cast<std::size_t>(index) < sceneCount) continue;
        At(c.PathOf("_locations", i), {"_sceneIndex"})
            .Fail("scene " + std::to_string(index) + " is not a location scene of " + sceneListPath + ", which lists " +
                  std::to_string(sceneCount) + " scene(s); locations are 1 and up, 0 is the game scene");
    }
}

std::shared_ptr<GameDatabaseData> AssetLoader<GameDatabaseData>::Load(AssetDatabase& db, const std::string& path) {
    auto asset = std::make_shared<GameDatabaseData>();
    // The second callback ignores the context it is given, because Check builds one for each field
    // with At and the fault may lie in another file. An exception from either step means no asset
    // is returned.
    ReadRecordFromFile(
        db, path, [&](Reflector& r) { asset->Reflect(r); }, [&](LoadContext&) { asset->Check(db, path); });
    return asset;
}

}  // namespace salto
