// The police attack: the camera travels on the covered level, then the
// police level is pushed with its sprite, and only its cameras and objects
// run until a command takes the camera back.
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "schema/global_assets_data.h"
#include "schema/level_data.h"
#include "schema/main_root_content.h"

namespace {

// An empty text counts as blank too, since the loop then finds nothing to reject.
bool is_blank(const String& text)
{
    for (const char c : text.str())
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

}  // namespace

void LevelState::update_police_attack()
{
    GameState& game = *game::state;
    // The pushed level takes this branch on each call and never touches the timer, so it cannot
    // push a further level.
    if (isPoliceAttack) {
        for (const std::shared_ptr<Camera>& camera : cameraList) camera->update_ortho(true, false);
        update_physical_objects_and_remove_destroyed();
        return;
    }
    // With the timer at 3, two calls only move the cameras and the third pushes the police level.
    if (--game.policeAttackTimer != 0) {
        for (const std::shared_ptr<Camera>& camera : cameraList) camera->update_ortho(true, false);
        return;
    }
    auto police = std::make_shared<LevelState>();
    police->isPoliceAttack = true;
    const std::shared_ptr<LevelData> data = levelDataRef.get();
    // Without level data, or with a blank path in it, the police level reuses the covered level's
    // own data.
    police->levelDataRef =
        data && !is_blank(data->policeAttackLevelDataRef.Path()) ? data->policeAttackLevelDataRef : levelDataRef;
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    const AssetRef_s<AnimatedSpriteData>& sprite = game.policeAttackIsHd ? globals->policeAttackHd : globals->policeAttackKex1;
    auto officers = std::make_shared<PhysicalObjectBase>();
    officers->sprite = std::make_shared<AnimatedSprite>(sprite.Path());
    police->physicalObjectList.Add(officers);
    game.levelStateList.Add(police);
    // Runs last, when the flag, the data reference, the officers' object and the place in the
    // level list are already set.
    police->initialize();
}

void LevelState::start_police_attack_transition_out()
{
    GameState& game = *game::state;
    const int32_t count = game.levelStateList.Count();
    // The covered level sits just below the top of the list. With a single level there is none,
    // and the travel is zero.
    const std::shared_ptr<LevelData> covered = count > 1 ? game.levelStateList[count - 2]->levelDataRef.get() : nullptr;
    const FixVec2 travel = covered ? covered->get_PoliceAttackTransitionVector() : FixVec2();
    for (const std::shared_ptr<Camera>& camera : cameraList) {
        auto target = std::make_shared<Camera::Target>();
        // Targets are relative to each camera, so each gets its own: a camera at (10, 4) with a
        // travel of (3, 0) heads for (7, 4).
        target->position = FixVec2(camera->position.x, camera->position.y) - travel;
        camera->gotoTarget = std::move(target);
    }
}
