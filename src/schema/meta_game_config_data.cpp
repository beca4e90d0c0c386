/*
 * Answers the questions menus and game modes ask of the loaded configuration: which alternate
 * moves a character has, what score earns which rank, which character or level a path means, and
 * what a training entry is called. A stage's S par is scaled by the campaign difficulty first, and
 * the thresholds of a single stage and of the arcade run are both derived from that scaled par.
 * Character look-ups read a table that on_root_asset_modified must have filled; until then they
 * find nothing. Stage pars read the global configuration through main_::get_MetaGameConfig, not
 * the object that holds the stage.
 */
#include "schema/meta_game_config_data.h"

#include "core/exceptions.h"
#include "core/float_math.h"
#include "core/utils_text.h"
#include "core/wrapping.h"
#include "schema/main_ranks.h"
#include "schema/main_root_content.h"
#include "schema/save_game.h"

#include <algorithm>
#include <cmath>

namespace {

// Returns a reference into the configuration, so it is valid only as long as that array stays in
// place. A missing stage array raises, while an empty one passes and gives the arcade sums 0.
const Array<std::shared_ptr<MetaGameConfigData::Stage>>& arcade_stages(const MetaGameConfigData& config)
{
    if (config.challengeTierArray.is_null() || config.challengeTierArray.Length() == 0)
        throw InvalidOperationException("The meta-game configuration has no challenge tier.");
    const auto& stages = config.challengeTierArray[0]->stageArray;
    if (stages.is_null()) throw InvalidOperationException("The first challenge tier has no stage array.");
    return stages;
}

// The highest rank from S (4) down whose threshold the score reaches.
template <class Threshold>
int32_t rank_for_score(int32_t score, Threshold threshold)
{
    // Rank 0 is the fallback and its threshold is never asked for. With thresholds 100, 200, 300
    // and 400 for ranks 1 to 4, a score of 250 fails 4 and 3 and returns 2.
    for (int32_t rank = 4; rank > 0; --rank)
        if (score >= threshold(rank)) return rank;
    return 0;
}

bool is_blank(const String& path)
{
    return utils::is_null_or_whitespace(path.view_or_empty());
}

}  // namespace

std::shared_ptr<MetaGameConfigData::AlternateMove> MetaGameConfigData::PlayableCharacter::get_alternate_move(
    AlternateMoveEnum move) const
{
    std::shared_ptr<AlternateMove> found;
    switch (move) {
    case AlternateMoveEnum::blitz: found = blitz; break;
    case AlternateMoveEnum::neutralSpecial: found = neutralSpecial; break;
    case AlternateMoveEnum::forwardSpecial: found = forwardSpecial; break;
    case AlternateMoveEnum::airSpecial: found = airSpecial; break;
    case AlternateMoveEnum::starMove: found = starMove; break;
    // Covers none, count and any value outside the enumeration.
    default: return nullptr;
    }
    if (!found || found->nameArray.is_null() || found->nameArray.Length() == 0) return nullptr;
    return found;
}

List<MetaGameConfigData::AlternateMoveWithEnum_s> MetaGameConfigData::PlayableCharacter::get_sorted_alternate_move_list() const
{
    std::vector<AlternateMoveWithEnum_s> moves;
    for (AlternateMoveEnum move : {AlternateMoveEnum::blitz, AlternateMoveEnum::neutralSpecial,
                                   AlternateMoveEnum::forwardSpecial, AlternateMoveEnum::airSpecial,
                                   AlternateMoveEnum::starMove})
        if (auto data = get_alternate_move(move)) moves.push_back({std::move(data), move});
    // Stability matters because compare looks at points alone. Blitz at 200, neutralSpecial at 100
    // and airSpecial at 100 come out as neutralSpecial, airSpecial, blitz.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const AlternateMoveWithEnum_s& a, const AlternateMoveWithEnum_s& b) { return compare(a, b) < 0; });
    auto list = List<AlternateMoveWithEnum_s>::make(static_cast<int32_t>(moves.size()));
    for (auto& move : moves) list.Add(std::move(move));
    return list;
}

int32_t MetaGameConfigData::PlayableCharacter::compare(const AlternateMoveWithEnum_s& a, const AlternateMoveWithEnum_s& b)
{
    // Compares instead of subtracting, since a difference of two extreme values could overflow.
    // Both moveData pointers must be set, which get_sorted_alternate_move_list ensures by leaving
    // out null moves.
    const int32_t x = a.moveData->pointsToUnlock;
    const int32_t y = b.moveData->pointsToUnlock;
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool MetaGameConfigData::PlayableCharacter::IsStoryLocked() const
{
    // Without a save game a flagged character counts as locked; an unflagged one is never locked.
    return isKex4Tovin && !(program::saveGame && program::saveGame->didShowTovinUnlocked);
}

int32_t MetaGameConfigData::Stage::get_s_rank_par(int32_t difficulty) const
{
    const auto& modes = main_::get_MetaGameConfig()->campaignDifficultyModeArray;
    if (modes.is_null() || modes.Length() == 0)
        throw InvalidOperationException("The meta-game configuration has no campaign difficulty mode.");
    // With three modes, difficulty 7 uses index 2 and -1 uses index 0. The emptiness check above
    // must come first, because clamp needs an upper bound that is not below 0.
    const auto& mode = modes[std::clamp(difficulty, 0, modes.Length() - 1)];
    const float multiplier = mode->settings ? mode->settings->sRankMultiplier : 1.0f;
    // A par of 333 with multiplier 1.5 gives 499.5 and so 499. A mode without settings leaves the
    // par unscaled.
    return float_math::truncate_to_int32(std::floor(static_cast<float>(sRankPar) * multiplier));
}

int32_t MetaGameConfigData::Stage::get_score_for_rank(int32_t rank, int32_t difficulty) const
{
    return main_::get_score_for_rank(rank, get_s_rank_par(difficulty));
}

int32_t MetaGameConfigData::Stage::get_rank_for_score(int32_t score, int32_t difficulty) const
{
    // The par does not depend on the rank, so it is computed once, ahead of the up to four
    // threshold probes.
    const int32_t par = get_s_rank_par(difficulty);
    return rank_for_score(score, [&](int32_t rank) { return main_::get_score_for_rank(rank, par); });
}

String MetaGameConfigData::TrainingStage::Name() const
{
    const std::string_view path = level.Path().view_or_empty();
    const size_t slash = path.rfind('/');
    // "levels/training/dojo" gives "DOJO"; a path without a slash is used whole, and one ending in
    // a slash gives an empty name.
    return String(utils::to_upper(path.substr(slash == std::string_view::npos ? 0 : slash + 1)));
}

void MetaGameConfigData::on_root_asset_modified(const String&)
{
    // Cleared before the null check, so characters that are gone do not linger. The path argument
    // is ignored: whichever asset changed, the whole table is rebuilt.
    _playableCharacterByCharacterDataPath.Clear();
    if (playableCharacterArray.is_null()) return;
    for (int32_t i = 0; i < playableCharacterArray.Length(); ++i) {
        const auto& character = playableCharacterArray[i];
        if (!character) continue;
        _playableCharacterByCharacterDataPath.set_Item(String(utils::to_lower(character->characterRef.Path().view_or_empty())),
                                                       character);
    }
}

std::shared_ptr<MetaGameConfigData::PlayableCharacter> MetaGameConfigData::get_playable(const String& path) const
{
    const std::string lower = utils::to_lower(path.view_or_empty());
    std::shared_ptr<PlayableCharacter> found;
    // The exact match goes first so that a full path is not mistaken for a longer one that
    // contains it. The fallback looks for the given text inside the stored paths, not the reverse:
    // "tovin" finds "characters/tovin".
    if (_playableCharacterByCharacterDataPath.TryGetValue(String(lower), found)) return found;
    for (const auto& [key, character] : _playableCharacterByCharacterDataPath)
        if (key.view_or_empty().find(lower) != std::string_view::npos) return character;
    return nullptr;
}

Array<String> MetaGameConfigData::get_intro_video_array() const
{
    if (introVideosArray.is_null() || introVideosArray.Length() == 0)
        throw InvalidOperationException("The meta-game configuration has no intro video list.");
    for (int32_t i = 0; i < introVideosArray.Length(); ++i)
        if (introVideosArray[i] && introVideosArray[i]->platform == PlatformEnum::Computer)
            return introVideosArray[i]->videoNameArray;
    return introVideosArray[0]->videoNameArray;
}

MetaGameConfigData::LevelIds MetaGameConfigData::get_level_ids(const String& levelPath) const
{
    LevelIds ids;
    const int32_t tierCount = challengeTierArray.is_null() ? 0 : challengeTierArray.Length();
    // The result's own fields are the loop counters, so returning from the innermost loop yields
    // the position found. After a failed search stage and level hold leftover counts, so only
    // tier, compared with the number of tiers, tells that nothing matched.
    for (ids.tier = 0; ids.tier < tierCount; ++ids.tier) {
        const auto& stages = challengeTierArray[ids.tier]->stageArray;
        const int32_t stageCount = stages.is_null() ? 0 : stages.Length();
        for (ids.stage = 0; ids.stage < stageCount; ++ids.stage) {
            const auto& levels = stages[ids.stage]->levelRefArray;
            const int32_t levelCount = levels.is_null() ? 0 : levels.Length();
            for (ids.level = 0; ids.level < levelCount; ++ids.level)
                if (levels[ids.level].Path() == levelPath) return ids;
        }
    }
    return ids;
}

int32_t MetaGameConfigData::get_arcade_score_for_rank(int32_t rank, int32_t difficulty) const
{
    const auto& stages = arcade_stages(*this);
    int32_t par = 0;
    // Each stage's par is floored before it is added: two stages of 333 at multiplier 1.5 give 499
    // + 499 = 998, not 999. The rank's threshold is then taken from that sum.
    for (int32_t i = 0; i < stages.Length(); ++i) par = wrapping_add(par, stages[i]->get_s_rank_par(difficulty));
    return main_::get_score_for_rank(rank, par);
}

int32_t MetaGameConfigData::get_arcade_rank_for_score(int32_t score, int32_t difficulty) const
{
    // Each rank probed sums the stage pars anew, so one call may walk the stages up to four times.
    return rank_for_score(score, [&](int32_t rank) { return get_arcade_score_for_rank(rank, difficulty); });
}

int32_t MetaGameConfigData::get_arcade_time_par() const
{
    const auto& stages = arcade_stages(*this);
    int32_t total = 0;
    for (int32_t i = 0; i < stages.Length(); ++i) total = wrapping_add(total, stages[i]->timePar);
    return total;
}

String MetaGameConfigData::FreeTrainingSpawnable::Character::Name()
{
    // Tested before the reference is resolved, so an entry that names no character still has a
    // label. Sprite makes the same test and returns an empty reference.
    if (is_blank(dataRef.Path())) return String("SPAWNER_NONE");
    return dataRef.get_strict()->displayName;
}

AssetRef_s<SpriteData> MetaGameConfigData::FreeTrainingSpawnable::Character::Sprite()
{
    if (is_blank(dataRef.Path())) return AssetRef_s<SpriteData>();
    return dataRef.get_strict()->portraitSpriteRef;
}

String MetaGameConfigData::FreeTrainingSpawnable::Weapon::Name()
{
    if (is_blank(dataRef.Path())) return String("SPAWNER_NONE");
    const auto pickup = dataRef.get_strict();
    // A pickup need not carry a weapon, so this is checked apart from the blank reference, and the
    // error names the pickup.
    if (!pickup->weapon) throw InvalidOperationException("The pickup " + dataRef.ToString() + " carries no weapon.");
    return pickup->weapon->displayName;
}

String MetaGameConfigData::FreeTrainingSpawnable::Destroyable::Name()
{
    if (is_blank(dataRef.Path())) return String("SPAWNER_NONE");
    return dataRef.get_strict()->displayName;
}
