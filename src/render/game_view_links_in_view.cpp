#include "render/game_view_links_in_view.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "render/com.h"
#include "render/game_drawer.h"
#include "render/game_view_scene.h"

namespace {

GameDrawer::LifeParty party_of(const PhysicalObjectBase& object)
{
    GameDrawer::LifeParty party;
    party.uid = object.uid;
    party.playerId = object.playerId;
    party.isCharacter = dynamic_cast<const Character*>(&object) != nullptr;
    if (object.playerId >= 0)
        if (const auto current = game::get_character_by_player_id(object.playerId)) party.currentCharacterUid = current->uid;
    return party;
}

}  // namespace

GameViewLinks render_game_view_links()
{
    GameViewLinks links;
    links.viewInstalled = [] { return com::View() != nullptr; };
    links.onObjectLifeChange = [](PhysicalObjectBase& object, Fix amount, UiEventTypeEnum eventType,
                                  PhysicalObjectBase* source) {
        const GameDrawer::LifeParty target = party_of(object);
        if (source == nullptr) {
            com::View()->on_object_life_change(target, amount, eventType, nullptr);
        } else {
            const GameDrawer::LifeParty other = party_of(*source);
            com::View()->on_object_life_change(target, amount, eventType, &other);
        }
    };
    links.onBonusLevelStart = [] { com::View()->on_bonus_level_start(); };
    links.onBackFromBonusLevel = [] { com::View()->on_back_from_bonus_level(); };
    links.onScoreIncreased = com::on_score_increased;
    links.onComboBreak = com::on_combo_break;
    links.onComboTotalBonus = com::on_combo_total_bonus;
    links.addAffector = [](const GraphicsAffector_s& affector) { com::add_affector(affector); };
    links.validateCommand = [](MoveConditionEnum button, MoveCommandEnum command, float direction, RawButtonEnum raw) {
        com::View()->validate_command(button, command, direction, raw,
                                      !game::character || game::character->IsPlayer());
    };
    // A level is left once: the scene over the stepped game is made for it.
    links.playSwoosh = [](bool arriving) {
        GameViewScene scene;
        scene.refresh(game::state);
        com::View()->play_swoosh(arriving, scene);
    };
    return links;
}
