#pragma once
// The shipped game scene with the menu shown, for the pages that spend coins: finds a page by its
// component, gives the player coins, and tells which interface sound a press played.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/audio/SoundSourceController.h"
#include "game/ui/MenuFixture.h"

namespace salto::test {

class ShopPageFixture : public MenuFixture {
protected:
    // Menu slots of the pages.
    static constexpr int SKILLS_PAGE = 1;
    static constexpr int TRICKS_PAGE = 2;
    static constexpr int CLOTHES_PAGE = 3;
    static constexpr int NO_SOUND = -1;

    // Shows the menu on that page, as the navigation button does.
    template <class Page>
    Page* Open(int pageNumber) {
        ui->Init();
        ui->EnableMenuPage(false);
        menu->OpenPage(pageNumber);
        auto* page = harness->runtime().FindComponent<Page>();
        EXPECT_NE(page, nullptr);
        sound = page->gameObject()->template GetComponentInChildren<SoundSourceController>();
        EXPECT_NE(sound, nullptr);
        ClearSound();
        return page;
    }

    // The price of item i of a store list (tricks, clothes).
    template <class List>
    static int Price(int i, const List& items) { return items[static_cast<std::size_t>(i)].data->coinPrice(); }

    static void SetCoins(int coins) {
        GameDatabase::SubtractCoins(GameDatabase::coinCount());
        GameDatabase::AddCoins(coins);
    }

    void ClearSound() { sound->targetAudioSource()->SetClip({}); }
    // The clip slot the page played since the last call, or NO_SOUND.
    int PlayedClip() {
        const auto& clip = sound->targetAudioSource()->clip();
        int played = NO_SOUND;
        for (std::size_t i = 0; i < sound->sounds().size(); ++i)
            if (clip && clip == sound->sounds()[i].Clip) played = static_cast<int>(i);
        ClearSound();
        return played;
    }

    SoundSourceController* sound = nullptr;
};

}  // namespace salto::test
