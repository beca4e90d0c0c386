/*
 * Surrounds each test with global state that must be undone: the current view, the root content
 * and the cached sprites. SetUp installs the first two, particle_sprite adds sprites as a test
 * asks for them and notes their paths, and TearDown takes everything out again.
 */
#pragma once
// PresentationTest: a gameplay view installed as com's view (removed again
// afterwards), the root records in the asset cache (gravity, settings), a
// seeded presentation generator, and particle sprites put into the cache by
// path: `animations` animations of `frames` frames each.

#include "core/random_generator.h"
#include "persistence/asset_cache.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/particle_sprite.h"
#include "support/record_test.h"
#include "support/root_content.h"

#include <memory>
#include <string>
#include <vector>

class PresentationTest : public RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        root = std::make_unique<InstalledRootContent>();
        utils::random.init(1234);
        com::set_current_view(view.get());
    }

    void TearDown() override
    {
        // com holds a raw pointer to a view that the fixture owns, so it is cleared before the
        // fixture is destroyed.
        com::set_current_view(nullptr);
        for (const std::string& path : spritePaths)
            asset_cache::remove_asset_object(String(path), type_of<AnimatedSpriteData>());
        root.reset();
    }

    AssetRef_s<AnimatedSpriteData> particle_sprite(const std::string& path, int32_t animations = 1, int32_t frames = 10)
    {
        auto data = std::make_shared<AnimatedSpriteData>();
        data->animationArray = Array<std::shared_ptr<AnimatedSpriteData::Animation>>(animations);
        for (auto& animation : data->animationArray) {
            animation = std::make_shared<AnimatedSpriteData::Animation>();
            animation->runtimeFrameArray = Array<AnimatedSpriteData::RuntimeFrame_s>(frames);
        }
        // Removing first lets a test call this twice with one path: the newer sprite replaces the
        // older. The path is then noted twice, and TearDown asks for its removal twice.
        asset_cache::remove_asset_object(String(path), type_of<AnimatedSpriteData>());
        asset_cache::add_asset_object(String(path), type_of<AnimatedSpriteData>(), box(data));
        spritePaths.push_back(path);
        return AssetRef_s<AnimatedSpriteData>(String(path));
    }

    // Size() counts slots, live or not, so each slot is asked.
    static int32_t live_count(const AnimatedParticlesManager& pool)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < pool.Size(); ++i) count += pool.at(i).IsLive() ? 1 : 0;
        return count;
    }

    std::unique_ptr<InstalledRootContent> root;
    // Built with the fixture object, hence before SetUp hands its address to com.
    std::unique_ptr<GameDrawer> view = std::make_unique<GameDrawer>(true, true, true);
    std::vector<std::string> spritePaths;
};
