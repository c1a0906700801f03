// The menu as a player sees it, headless: every page, in every language, on a wide and a 4:3 screen,
// with the back button and the rewarded-video button both shown. Buttons must stay on the screen and
// apart, and words must fit their boxes and stay clear of the icons beside them; the fonts are the
// ones the game draws with, so a word that is too long for its box shows here.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/data/SettingsManager.h"
#include "game/flow/Coordinator.h"
#include "game/flow/PrivacyConfirmationManager.h"
#include "game/level/LevelBoot.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsManagerFixture.h"
#include "MenuBoot.h"
#include "game/ui/GameplayPage.h"
#include "game/ui/ResultPageCompleted.h"
#include "game/ui/ResultPageFailed.h"
#include "game/ui/MenuPageManager.h"
#include "game/ui/TouchListener.h"
#include "game/ui/UserInterfaceManager.h"
#include "game/world/LocationLoader.h"

namespace salto {
namespace {

constexpr const char* MENU = "Game/Menu";
constexpr int MENU_PAGE_COUNT = 5;
constexpr int LANGUAGE_COUNT = 7;
// Words are drawn with soft edges; a box may be this much (screen pixels) narrower than its word.
constexpr float TEXT_SLACK = 2.0f;
// Coin totals get six digits of room: a balance the game pays up to (99999) with a digit to spare.
constexpr int WIDE_COIN_DIGITS = 6;

// The widest total of WIDE_COIN_DIGITS digits in the font the coin texts are drawn with.
int WidestCoinTotal() {
    auto font = Font::Default(true);
    TextLayout layout;
    char widest = '9';
    float width = 0;
    for (char d = '9'; d >= '1' && font; --d) {
        const float w = layout.MeasureWidth(*font, std::string(1, d), 50.0f);
        if (w > width) widest = d, width = w;
    }
    return std::stoi(std::string(WIDE_COIN_DIGITS, widest));
}

struct Screen {
    const char* name;
    int width, height;
};
constexpr Screen SCREENS[] = {{"16:9", 1920, 1080}, {"4:3", 1440, 1080}};

// A rectangle on screen, in pixels.
Rect ScreenRect(const Object& o, const Rect& local) {
    RectLayout l = RectTransform::Resolve(o);
    return Rect::MinMax(RectTransform::Apply(l.localToScreen, local.min()), RectTransform::Apply(l.localToScreen, local.max()));
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool IsAncestor(const Object* ancestor, const Object* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.xMin() << ".." << r.xMax() << " x " << r.yMin() << ".." << r.yMax() << "]";
    return s.str();
}

class MenuLayout : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        test::BeginMenuRun(store, GetParam().width, GetParam().height, ads);
    }
    void TearDown() override { test::EndMenuRun(harness); }
    // A later start up to the idle menu with `coins` in the store, with a rewarded video ready so the
    // bar shows its button.
    void BootToMenu(int coins = WidestCoinTotal()) {
        coinTotal = coins;
        store.SetInt("CoinCount", coins);
        Coordinator* coordinator = nullptr;
        test::BootToIdleMenu(store, harness, ui, coordinator);
        if (HasFatalFailure()) return;
        ASSERT_NE(ads, nullptr);
        ads->rewardedReady = true;
        auto* manager = harness->runtime().FindComponent<AdsManager>();
        ASSERT_TRUE(harness->StepUntil([&] { return manager->isRewardedVideoReady(); }, 60 * 60 * 5));
        // The bar decides on its reward button when it is shown; the back button is the in-level menu's.
        Object* bar = harness->Find(std::string(MENU) + "/NavigationBar");
        bar->SetActive(false);
        bar->SetActive(true);
        ui->menuPageManager()->IsNavBarBackButtonHidden = false;
        harness->Step(2);
        ASSERT_TRUE(harness->Find(std::string(MENU) + "/AdRewardVideoButton")->activeInHierarchy());
    }

    // Every fault of what is shown under `root`, one line each.
    std::vector<std::string> Faults(const std::string& root = MENU) const {
        std::vector<std::string> faults;
        Object* menu = harness->Find(root);
        const Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};

        std::vector<TouchListener*> buttons;
        menu->GetComponentsInChildren(buttons);
        std::vector<std::pair<Object*, Rect>> shown;
        for (TouchListener* b : buttons) {
            if (!b->isActiveAndEnabled()) continue;
            Object* o = b->gameObject();
            const Rect r = ScreenRect(*o, o->GetComponent<RectTransform>()->rect());
            if (r.xMin() < screen.xMin() - 0.5f || r.xMax() > screen.xMax() + 0.5f || r.yMin() < screen.yMin() - 0.5f ||
                r.yMax() > screen.yMax() + 0.5f)
                faults.push_back(o->path() + " leaves the screen: " + Describe(r));
            shown.emplace_back(o, r);
        }
        // The coin panel takes no touches but must stay clear of the buttons beside it all the same.
        if (Object* coins = harness->Find(root + "/NavigationBar/CoinPanel"))
            shown.emplace_back(coins, ScreenRect(*coins, coins->GetComponent<RectTransform>()->rect()));
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const auto& [a, ra] = shown[i];
                const auto& [b, rb] = shown[j];
                if (IsAncestor(a, b) || IsAncestor(b, a) || !Overlap(ra, rb)) continue;
                faults.push_back(a->path() + " " + Describe(ra) + " overlaps " + b->path() + " " + Describe(rb));
            }

        std::vector<Text*> texts;
        menu->GetComponentsInChildren(texts);
        TextLayout layout;
        for (Text* t : texts) {
            if (!t->isActiveAndEnabled() || t->text().empty()) continue;
            auto font = Font::Default(t->fontStyle() == FontStyle::Bold);
            if (!font) continue;
            Object* o = t->gameObject();
            const Rect box = o->GetComponent<RectTransform>()->rect();
            const float width = layout.MeasureWidth(*font, t->text(), static_cast<float>(t->fontSize()));
            const Vector2 pin = Text::AlignmentPoint(t->alignment());
            const float lineHeight = static_cast<float>(t->fontSize());
            const Rect line{box.x + (box.width - width) * pin.x, box.y + (box.height - lineHeight) * pin.y, width, lineHeight};
            const Rect onScreen = ScreenRect(*o, line);
            const Rect boxOnScreen = ScreenRect(*o, box);
            if (onScreen.width > boxOnScreen.width + TEXT_SLACK)
                faults.push_back(o->path() + " '" + t->text() + "' is wider than its box: " + Describe(onScreen) +
                                 " in " + Describe(boxOnScreen));
            // The icons beside a word: the other images under the same parent.
            std::vector<Image*> images;
            o->parent()->GetComponentsInChildren(images);
            for (Image* image : images) {
                Object* io = image->gameObject();
                if (!image->isActiveAndEnabled() || io == o->parent() || IsAncestor(o, io)) continue;
                const Rect ir = ScreenRect(*io, io->GetComponent<RectTransform>()->rect());
                // A background holds the whole word; an icon that runs into it covers only a part.
                const bool holdsWord = ir.xMin() <= onScreen.xMin() && ir.xMax() >= onScreen.xMax() &&
                                       ir.yMin() <= onScreen.yMin() && ir.yMax() >= onScreen.yMax();
                if (Overlap(ir, onScreen) && !holdsWord)
                    faults.push_back(o->path() + " '" + t->text() + "' " + Describe(onScreen) + " runs into " + io->path() +
                                     " " + Describe(ir));
            }
        }
        return faults;
    }

    // The result pages alone over the level, with the widest figures a player can reach, in the first
    // `languages` languages.
    void CheckResultPages(int languages) {
        const std::string pages = "Game/GamePages";
        harness->Find(MENU)->SetActive(false);
        Object* gamePages = harness->Find(pages);
        gamePages->SetActive(true);
        for (Transform* child : gamePages->transform().children()) child->gameObject()->SetActive(false);
        auto* completed = harness->Get<ResultPageCompleted>(pages + "/ResultPageCompleted");
        auto* failed = harness->Get<ResultPageFailed>(pages + "/ResultPageFailed");
        ASSERT_TRUE(completed && failed);
        for (int language = 0; language < languages; ++language) {
            GameDatabase::SetLanguageIndex(language);
            for (bool won : {true, false}) {
                completed->gameObject()->SetActive(won);
                failed->gameObject()->SetActive(!won);
                if (won) completed->Redraw(20, 999999, 999999, 99, 3);
                else failed->Redraw(20, 999999);
                harness->Step(2);
                Object* page = won ? completed->gameObject() : failed->gameObject();
                ASSERT_TRUE(page->activeInHierarchy());
                EXPECT_EQ(harness->Get<Text>(page->path() + "/Card/Coins/CoinTotalText")->text(), std::to_string(coinTotal));
                for (const std::string& fault : Faults(pages))
                    ADD_FAILURE() << GetParam().name << ", " << Localization::GetWord(language, 0) << ", "
                                  << (won ? "completed" : "failed") << " page: " << fault;
            }
        }
        completed->gameObject()->SetActive(false);
        failed->gameObject()->SetActive(false);
    }

    // The gameplay page's status panel: score, hearts and the coin total.
    void CheckStatusPanel() {
        const std::string pages = "Game/GamePages";
        harness->Find(pages)->SetActive(true);
        auto* gameplay = harness->Get<GameplayPage>(pages + "/GameplayPage");
        ASSERT_NE(gameplay, nullptr);
        gameplay->gameObject()->SetActive(true);
        gameplay->SetActiveLevelResultPanel(true);
        gameplay->ClearStatusBar();
        gameplay->UpdateTotalScoreInfo(999999);
        harness->Step(2);
        const std::string status = pages + "/GameplayPage/StatusPanel";
        ASSERT_TRUE(harness->Find(status)->activeInHierarchy());
        ASSERT_EQ(harness->Get<Text>(status + "/CoinText")->text(), std::to_string(coinTotal));
        for (const std::string& fault : Faults(status)) ADD_FAILURE() << GetParam().name << ", status panel: " << fault;
    }

    MemoryPreferenceStore store;
    int coinTotal = 0;  // the store's at boot
    std::unique_ptr<Harness> harness;
    UserInterfaceManager* ui = nullptr;
    test::FakeAds* ads = nullptr;
};

TEST_P(MenuLayout, EveryPageInEveryLanguageKeepsButtonsApartAndWordsInTheirBoxes) {
    ASSERT_NE(Font::Default(false), nullptr) << "the interface font is missing";
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        GameDatabase::SetLanguageIndex(language);
        for (int page = 0; page < MENU_PAGE_COUNT; ++page) {
            ui->menuPageManager()->OpenPage(page);
            harness->Step(2);
            for (const std::string& fault : Faults())
                ADD_FAILURE() << GetParam().name << ", " << Localization::GetWord(language, 0) << ", page " << page << ": "
                              << fault;
        }
    }
}

TEST_P(MenuLayout, TheLanguagePanelTheResultPagesAndTheStatusPanelKeepTheirWordsInTheirBoxes) {
    ASSERT_NE(Font::Default(false), nullptr) << "the interface font is missing";
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    const std::string languagePanel = std::string(MENU) + "/Pages/SettingsPage/LanguagePanel";
    ui->menuPageManager()->OpenPage(MENU_PAGE_COUNT - 1);
    harness->Find(languagePanel)->SetActive(true);
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        GameDatabase::SetLanguageIndex(language);
        harness->Step(2);
        ASSERT_TRUE(harness->Find(languagePanel)->activeInHierarchy());
        for (const std::string& fault : Faults(languagePanel))
            ADD_FAILURE() << GetParam().name << ", " << Localization::GetWord(language, 0) << ", language panel: " << fault;
    }
    CheckResultPages(LANGUAGE_COUNT);
    CheckStatusPanel();

    // Freedom mode's row: the jump arrows and the slow-motion button, with each speed it names.
    auto* gameplay = harness->Get<GameplayPage>("Game/GamePages/GameplayPage");
    gameplay->SetActiveFreeModeButtonsPanel(true);
    const std::string freedom = "Game/GamePages/GameplayPage/Freedom";
    for (const char* speed : {"x1", "x0.75", "x0.5"}) {
        gameplay->SetSlowMotionButtonText(speed);
        harness->Step(2);
        ASSERT_TRUE(harness->Find(freedom)->activeInHierarchy());
        for (const std::string& fault : Faults(freedom)) ADD_FAILURE() << GetParam().name << ", freedom row: " << fault;
    }
}

// The store holds 32-bit totals; the game pays up to 99999, but a total written outside the game may be
// as long as the store allows. It is shown whole in every coin box, clear of its icon, and kept.
TEST_P(MenuLayout, TheLongestTotalTheStoreHoldsFitsEveryCoinBox) {
    ASSERT_NE(Font::Default(false), nullptr) << "the interface font is missing";
    constexpr int LONGEST = std::numeric_limits<int>::min();  // "-2147483648": the most characters
    ASSERT_NO_FATAL_FAILURE(BootToMenu(LONGEST));
    const std::string shown = std::to_string(LONGEST);
    ui->menuPageManager()->OpenPage(0);
    harness->Step(2);
    EXPECT_EQ(harness->Get<Text>(std::string(MENU) + "/NavigationBar/CoinPanel/CoinText")->text(), shown);
    for (const std::string& fault : Faults()) ADD_FAILURE() << GetParam().name << ", navigation bar: " << fault;
    CheckResultPages(1);
    CheckStatusPanel();
    EXPECT_EQ(store.GetInt("CoinCount", 0), LONGEST) << "showing a total must not change the store";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::ValuesIn(SCREENS),
                         [](const auto& info) { return std::string(info.param.name == SCREENS[0].name ? "Wide" : "FourThree"); });

}  // namespace
}  // namespace salto
