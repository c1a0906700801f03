// The consent panel's words: all seven languages in the shipped content, and a damaged file refused
// with a message that names the file and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "game/data/PrivacyConsentData.h"
#include "game/world/ScratchContent.h"

namespace salto {
namespace {

// Loads the word table through TryLoad, first from the shipped content and then from damaged files
// written at the same relative path. The returned string is the verdict: empty means the table
// loaded, and anything else is the error message. A refused file must also leave the asset
// reference null.
constexpr const char* CONSENT_PATH = "data/PrivacyConsent.json";

TEST(PrivacyConsentData, ShippedContentHasEveryLanguage) {
    AssetDatabase db(SALTO_CONTENT_DIR);
    AssetRef<PrivacyConsentData> data;
    ASSERT_EQ(db.TryLoad<PrivacyConsentData>(CONSENT_PATH, data), "");
    EXPECT_EQ(data->GetWords(0).accept, "ACCEPT");
    EXPECT_EQ(data->GetWords(1).accept, "ПРИНЯТЬ");
    EXPECT_EQ(data->GetWords(6).readPolicy, "DATENSCHUTZRICHTLINIE");
    // Row 0 is the English baseline, so the loop starts at 1. It compares only the consent text,
    // which catches a row left as a copy of the English.
    for (int row = 1; row < Configuration::LANGUAGE_COUNT; ++row)
        EXPECT_NE(data->GetWords(row).text, data->GetWords(0).text) << "row " << row << " is not translated";
    // A row the word table does not have reads as English rather than as nothing.
    EXPECT_EQ(data->GetWords(7).text, data->GetWords(0).text);
    EXPECT_EQ(data->GetWords(-1).text, data->GetWords(0).text);
}

TEST(PrivacyConsentData, DamagedFileNamesTheField) {
    nlohmann::json row = {{"text", "Read this."}, {"readPolicy", "POLICY"}, {"accept", "ACCEPT"}};
    struct Case {
        const char* what;
        nlohmann::json file;
        const char* field;
    };
    nlohmann::json six = nlohmann::json::array();
    // Six valid rows, one short of the seven needed, so the count is the only thing wrong.
    for (int i = 0; i < 6; ++i) six.push_back(row);
    nlohmann::json emptyAccept = nlohmann::json::array();
    for (int i = 0; i < 7; ++i) emptyAccept.push_back(row);
    emptyAccept[3]["accept"] = "";
    nlohmann::json missingText = emptyAccept;
    // The copy inherits the empty label in row 3. It is repaired first, so that the missing text
    // in row 5 is the only fault left to report.
    missingText[3] = row;
    missingText[5].erase("text");
    const Case cases[] = {
        {"a language short", {{"languages", six}}, "languages"},
        {"an empty button label", {{"languages", emptyAccept}}, "accept"},
        {"a missing text", {{"languages", missingText}}, "text"},
    };
    for (const Case& c : cases) {
        // Scratch content is made anew for each case, so no file or loaded asset carries over from
        // the case before.
        test::ScratchContent content;
        content.Write(CONSENT_PATH, c.file.dump());
        AssetRef<PrivacyConsentData> data;
        const std::string err = content.harness().assets().TryLoad<PrivacyConsentData>(CONSENT_PATH, data);
        EXPECT_NE(err.find(CONSENT_PATH), std::string::npos) << c.what << ": " << err;
        // The path contains none of the three field names, so a match here cannot come from the
        // path itself.
        EXPECT_NE(err.find(c.field), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(data, nullptr) << c.what;
    }
}

}  // namespace
}  // namespace salto
