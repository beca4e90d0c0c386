/*
 * Builds the table of callbacks through which the simulation reaches the gameplay view. Most
 * entries look up com::View() at the moment they are called, so the table can be built before a
 * view exists, but those that dereference it need one installed by then, which viewInstalled
 * reports. Simulation objects are turned into plain ids or a short-lived scene before the view
 * gets them.
 */
#include "render/game_view_links_in_view.h"

#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "render/com.h"
#include "render/decor_animated_sprites.h"
#include "render/game_drawer.h"
#include "render/game_view_scene.h"
#include "render/particle_sprite.h"
#include "schema/decor/decor_object.h"

namespace {

// Reduces an object to the ids the view needs. currentCharacterUid is that of the character the
// player has now, which can differ from the object: a ball with playerId 0 keeps its own uid and
// gets the uid of player 0's character beside it. With a negative playerId or no such character
// the field keeps its default.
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

void spawn_particle(AssetRef_s<AnimatedSpriteData>& sprite, FixVec3 position, bool flipX, Vec3 velocity, int32_t life)
{
    AnimatedParticlesManager::ParticleSprite* particle = com::spawn_particle(sprite);
    if (particle == nullptr) return;
    particle->position = position;
    particle->flipX = flipX;
    particle->velocity = velocity;
    // Starting the animation takes the life from lifeMax: the one asked for
    // must be there already, or it would become the animation's length.
    particle->lifeMax = life;
    particle->life = life;
    particle->set_animation(-1);
}

// Animated sprites play the name on their sprite once the decor made them;
// other sprites only switch their procedural animations.
void play_decor_animation(DecorObject& object, const String& animation, bool reset)
{
    if (auto* animated = dynamic_cast<DecorObject::SpriteAnimation*>(&object)) {
        // Without a decor instance the request is dropped. The return below holds in that case
        // too, so an animated sprite never falls through to the procedural animations.
        if (DecorInstance* instance = com::View()->get_decor_instance())
            decor_animated_sprites::play_animation(*animated, *instance, animation, reset);
        return;
    }
    if (auto* sprite = dynamic_cast<DecorObject::Sprite*>(&object)) sprite->play_procedural_animation(animation, reset);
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
            // Lives on the stack for the length of the call, so the view may read the pointer it
            // is given but must not keep it.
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
        // The last argument is false only when a current character exists and is not a player;
        // with no character it is true.
        com::View()->validate_command(button, command, direction, raw,
                                      !game::character || game::character->IsPlayer());
    };
    links.onNewBoss = [] { com::View()->_guiEventList.add({UiEventTypeEnum::newBoss, 0, 0, 0, 0}); };
    links.stopLoopingEffects = [] { com::View()->stop_looping_effects(); };
    links.spawnParticle = spawn_particle;
    links.playDecorAnimation = play_decor_animation;
    // A level is left once: the scene over the stepped game is made for it.
    links.playSwoosh = [](bool arriving) {
        GameViewScene scene;
        // Passing game::state itself makes refresh fill the transition cursors and the survival
        // facts, which it leaves at their defaults for any other state. The scene ends with this
        // call, and its lists with it.
        scene.refresh(game::state);
        com::View()->play_swoosh(arriving, scene);
    };
    return links;
}
