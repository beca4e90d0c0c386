/*
 * Turns survival records into short display strings. The label overloads test a record's dynamic
 * type with a chain of casts, and the first match picks the wording, either inline or through a
 * helper. Asset references are cut down to their last path segment by name_of, which the helpers
 * share. An event of a type that the chain does not test gives an empty string.
 */
#include "gameplay/survival/survival_labels.h"

#include "core/utils_collections.h"
#include "gameplay/survival/survival_config_queries.h"

#include <string_view>

namespace survival {
namespace {

// Cuts after the last slash, so "a/b/c" gives "c". Without a slash the whole text is the name, and
// a path that ends in a slash gives an empty one.
std::string name_of(const String& path)
{
    const std::string_view text = path.view_or_empty();
    const size_t slash = text.rfind('/');
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

std::string text(const String& value) { return std::string(value.view_or_empty()); }

std::string feedback_label(const AssetRef_s<FeedbackData>& feedback) { return "feedback " + name_of(feedback.Path()); }

std::string focus_label(bool active) { return std::string("focus ") + (active ? "on" : "off"); }

// An enemy id that the configuration cannot resolve gives "()". Otherwise rank 3, character
// "a/grunt" and weapon "b/bow" give "(3)grunt (bow)"; the second pair of brackets is left out when
// the weapon is unset.
std::string spawn_enemy_label(const SEvInstSpawnEnemy& spawn, const SurvivalConfigData& config)
{
    const auto enemy = get_enemy(config, spawn.enemyId);
    if (!enemy) return "()";
    std::string label = "(" + std::to_string(rank(*enemy)) + ")" + name_of(enemy->characterDataRef.Path());
    if (!enemy->weapon.IsNull()) label += " (" + name_of(enemy->weapon.Path()) + ")";
    return label;
}

// Each filter name is followed by a space, so filters x and y give "all x y life < " and then the
// factor. An empty filter list leaves just the "all " prefix, or nothing when one enemy is enough.
std::string check_life_label(const SEvInstCheckEnemyLife& life)
{
    std::string label = life.oneIsEnough ? "" : "all ";
    for (int32_t i = 0; i < utils::get_count(life.characterFilterArray); ++i)
        label += name_of(life.characterFilterArray[i].Path()) + " ";
    return label + "life < " + life.referenceFactor.ToString();
}

std::string bonus_tvs_label(const SEvInstSpawnBonusTvs& tvs, const SurvivalConfigData& config)
{
    std::string label;
    for (int32_t i = 0; i < utils::get_count(tvs.bonusIdArray); ++i) {
        const int32_t id = tvs.bonusIdArray[i];
        // Ids index bonusArray directly, so one that is out of range or names an empty slot is
        // skipped before it is dereferenced.
        if (id < 0 || id >= utils::get_count(config.bonusArray) || !config.bonusArray[id]) continue;
        if (!label.empty()) label += " ";
        label += text(config.bonusArray[id]->iconAnim);
    }
    // The generic word stands in when no id resolved, and also when the resolved bonuses have
    // empty icon texts.
    return label.empty() ? "TVs" : label;
}

// A crate that holds a heart, then a barrel without a pickup, give "spawn crate(heart) barrel ".
// The trailing space is part of the result.
std::string destroyables_label(const SEvInstSpawnDestroyables& event)
{
    std::string label = "spawn ";
    for (const auto& destroyable : event.destroyableList) {
        label += name_of(destroyable->destroyableRef.Path());
        if (!destroyable->pickupDataRef.IsNull()) label += "(" + name_of(destroyable->pickupDataRef.Path()) + ")";
        label += " ";
    }
    return label;
}

}  // namespace

std::string label(const SurvivalEventData& event)
{
    if (const auto* spawn = dynamic_cast<const SEvDataSpawnEnemy*>(&event))
        return "spawn " + std::to_string(spawn->count) + " " + text(spawn->categoryName) + " group " +
               std::to_string(spawn->groupId);
    if (const auto* count = dynamic_cast<const SEvDataCountEnemies*>(&event))
        return "less than " + std::to_string(count->lesserOrEqualTo);
    // The word "all" comes last here, while check_life_label puts it first for the generated
    // event.
    if (const auto* life = dynamic_cast<const SEvDataCheckEnemyLife*>(&event))
        return "life " + text(life->categoryFilter) + " < " + life->referenceFactor.ToString() + (life->oneIsEnough ? "" : " all");
    if (const auto* feedback = dynamic_cast<const SEvDataPlayFeedback*>(&event)) return feedback_label(feedback->feedbackDataRef);
    if (const auto* focus = dynamic_cast<const SEvDataFocusOnEnemies*>(&event)) return focus_label(focus->active);
    return "";
}

std::string label(const SurvivalEnemy& enemy) { return name_of(enemy.characterDataRef.Path()); }

std::string label(const SurvivalEventInstance& event, const SurvivalConfigData& config)
{
    if (const auto* spawn = dynamic_cast<const SEvInstSpawnEnemy*>(&event)) return spawn_enemy_label(*spawn, config);
    if (const auto* count = dynamic_cast<const SEvInstCountEnemies*>(&event)) return "< " + std::to_string(count->lesserOrEqualTo);
    if (const auto* life = dynamic_cast<const SEvInstCheckEnemyLife*>(&event)) return check_life_label(*life);
    if (const auto* tvs = dynamic_cast<const SEvInstSpawnBonusTvs*>(&event)) return bonus_tvs_label(*tvs, config);
    if (dynamic_cast<const SEvInstWaitForBonus*>(&event)) return "wait bonus";
    if (dynamic_cast<const SEvInstSpawnPortal*>(&event)) return "spawn portal";
    if (dynamic_cast<const SEvInstWaitForPortal*>(&event)) return "wait portal";
    if (dynamic_cast<const SEvInstSpawnPlayers*>(&event)) return "spawn players";
    if (const auto* destroyables = dynamic_cast<const SEvInstSpawnDestroyables*>(&event)) return destroyables_label(*destroyables);
    if (const auto* speed = dynamic_cast<const SEvInstSetSimulationSpeedFactor*>(&event))
        return "speed " + speed->speedFactor.ToString();
    if (const auto* feedback = dynamic_cast<const SEvInstPlayFeedback*>(&event)) return feedback_label(feedback->feedbackDataRef);
    if (const auto* focus = dynamic_cast<const SEvInstFocusOnEnemies*>(&event)) return focus_label(focus->active);
    return "";
}

}  // namespace survival
