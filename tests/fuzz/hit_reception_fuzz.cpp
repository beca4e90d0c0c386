// libFuzzer target of hit reception: the input is a hit record as any data
// family carries one (negative stuns and freezes, huge bounce counts, nested
// hits naming each other, NaN single-precision members). An enemy fighter of
// the sample stage receives it from the player's fighter in each of the 19
// states, and the stage steps a few frames after each; the reception ends
// with the hit context cleared. A crash, hang, sanitizer report or a context
// left behind is a finding.

#include "_VuvoViduVer/MetaGame/program/program_serializer.h"
#include "fuzz_support.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gameplay/level_state.h"
#include "persistence/standalone_type_model.h"
#include "support/sample_stage_game.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        program::install_serializer_delegates();
        return true;
    }();
    (void)installed;
    Object record;
    if (!fuzz::read_or_refuse([&] {
            record = StandaloneTypeModel::deserialize(std::span<const uint8_t>(data, size), Object(),
                                                      type_of<CharacterData::Hit>());
        }))
        return 0;
    const auto hit = unbox<std::shared_ptr<CharacterData::Hit>>(record);
    if (!hit) return 0;
    for (int32_t kind = 0; kind < CharacterStateKindCount; ++kind) {
        SampleStageGame stage(1, 1);
        const auto& characters = stage.state->get_ActiveLevelState()->characterList;
        const std::shared_ptr<Character> player = characters[0];
        const std::shared_ptr<Character> enemy = characters[1];
        game::character = enemy;
        enemy->state = CharacterState::create(static_cast<CharacterStateKind>(kind));
        enemy->hasEnteredTheScreenOnce = true;
        enemy->receive_hit(player.get(), hit, Vec3());
        fuzz::check(CharacterState::contextHitData == nullptr && CharacterState::contextSourceTeamId == -1 &&
                        CharacterState::contextSourcePlayerId == -1 && CharacterState::contextSource == nullptr,
                    "the hit context outlives the reception");
        game::character = nullptr;
        for (int32_t frame = 0; frame < 8; ++frame) stage.state->advance_one_frame({}, true);
    }
    return 0;
}
