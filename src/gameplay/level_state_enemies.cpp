// What level scripting and the HUD ask of the level's fighters: whether the
// bosses are dead, clearing the enemies, and the bonus a player stands on.
#include "core/utils_log.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "gameplay/objects/activable_instance.h"
#include "core/utils_collections.h"

// Answers level-wide questions by walking the character list afresh on each call, keeping nothing
// between calls. The boss query only reads, and counts a boss as dead while it is still listed
// with no life left. Clearing enemies either drops them from the list, where the boss query no
// longer finds them, or takes all their life and sends them the configured kill hit, which leaves
// them listed. The bonus query pairs players with activable objects and stops at the first match.
bool LevelState::are_boss_dead(std::shared_ptr<CharacterData>& lastBossData, bool logIfNone)
{
    lastBossData = nullptr;
    bool found = false;
    Fix longestFreeze = Fix::MinValue;
    for (const std::shared_ptr<Character>& character : characterList) {
        const std::shared_ptr<CharacterData> definition = character->dataRef.get();
        if (!definition || !definition->isBoss) continue;
        // One living boss settles the answer. lastBossData may by then name a dead boss met
        // earlier, so it has meaning only when the result is true.
        if (character->life > Fix()) return false;
        // The boss frozen longest took the last blow; the later one on ties.
        if (!found || character->hitFreezeTimer >= longestFreeze) {
            longestFreeze = character->hitFreezeTimer;
            lastBossData = definition;
        }
        found = true;
    }
    if (!found && logIfNone)
        utils::log_write_line("scripting", "No boss found for [set boss end - phase 1]!!", utils::LogImportanceEnum::warning);
    return found;
}

void LevelState::kill_all_enemies(bool remove, const Array<AssetRef_s<CharacterData>>& characterFilter,
                                  bool onlyLeftOfCameras)
{
    const Fix camerasLeft = Fix::from_float(game::get_FloatCamerasBounds().min.x);
    // The index advances by hand because a removal moves the next character into slot i: after
    // removing entry 2 of 5, the old entry 3 is the new entry 2 and must still be examined.
    for (int32_t i = 0; i < characterList.Count();) {
        // A copy of the pointer, so the character outlives its removal from the list and whatever
        // the kill hit does to that list.
        const std::shared_ptr<Character> character = characterList[i];
        bool chosen = character->playerId == -1 && character->teamId != 0;
        // An empty filter restricts nothing; otherwise one matching asset path is enough.
        if (chosen && utils::get_count(characterFilter) > 0) {
            bool listed = false;
            for (const AssetRef_s<CharacterData>& wanted : characterFilter)
                listed = listed || wanted.Path() == character->dataRef.Path();
            chosen = listed;
        }
        // The character's right edge plus one unit must not pass the cameras' left bound. With the
        // bound at 10 and a radius of 2, X = 7 is chosen (7 + 2 + 1 = 10) and X = 8 is not.
        if (chosen && onlyLeftOfCameras)
            chosen = character->X() + character->CollisionEllipseRadius().x + Fix::from_int(1) <= camerasLeft;
        if (chosen && remove) {
            characterList.RemoveAt(i);
            continue;
        }
        if (chosen && character->life > Fix()) {
            character->life_substract(character->life, UiEventTypeEnum::scripting, nullptr);
            const std::shared_ptr<CharacterData::Hit>& killHit = game::Config().scriptKillHit;
            if (killHit) {
                // The previous acting character is put back after the hit, not cleared, so a
                // caller in the middle of another character's step keeps its own.
                const std::shared_ptr<Character> acting = game::character;
                game::character = character;
                character->receive_hit(character.get(), killHit, character->Position().obsolete_float());
                game::character = acting;
            }
        }
        ++i;
    }
}

bool LevelState::get_bonus_and_player_for_description_display(int32_t& bonusId, int32_t& playerId)
{
    for (const std::shared_ptr<Character>& player : characterList) {
        if (player->playerId == -1) continue;
        for (const std::shared_ptr<PhysicalObjectBase>& object : physicalObjectList) {
            auto* activable = dynamic_cast<ActivableInstance*>(object.get());
            if (!activable || activable->bonusId < 0) continue;
            const ActivableInstance::StateEnum state = activable->state;
            // An object still appearing or already going away offers no bonus, even with a player
            // inside its box.
            if (state == ActivableInstance::StateEnum::spawning || state == ActivableInstance::StateEnum::destroying ||
                state == ActivableInstance::StateEnum::destroyingFromActivation)
                continue;
            if (!activable->get_LevelSpaceActivationBox().is_point_inside(player->LevelSpacePosition())) continue;
            bonusId = activable->bonusId;
            playerId = player->playerId;
            return true;
        }
    }
    // Both outputs are written on failure too, so no stale ids from an earlier call survive.
    bonusId = -1;
    playerId = -1;
    return false;
}
