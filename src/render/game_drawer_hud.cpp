// The in-game HUD: its named nodes set each frame, the HUD events of the
// frame and the training command display.

#include "render/game_drawer.h"

#include "core/bounding_box2d.h"
#include "platform/audio.h"
#include "framework/graphics_host.h"
#include "schema/main_root_content.h"
#include "platform/main_text.h"
#include "render/com.h"
#include "render/hud_rules.h"
#include "render/view_links.h"
#include "render/view_settings.h"

#include <cmath>
#include <string>

namespace {

// The win animation advances by this for each HUD draw, whatever time the frame took.
constexpr float playerWonStep = 1.0f / 60.0f;
// About eight steps (8 / 60 = 0.1333). draw_hud compares it with == against the summed time, so
// this value and playerWonStep belong together.
constexpr float playerWonSoundTime = 0.13333334f;

void set_go_sprite(ViewGuiTree& hud, const ViewGameFacts& facts, const Camera* camera)
{
    hud.set_child_sprite("go_sprite", facts.goSpritePath);
    if (!facts.goUsePosition || hud.is_child_hidden("go_sprite") || !camera) return;
    const std::optional<Vec2> dataPosition = hud.child_data_position("go_sprite");
    if (!dataPosition) return;
    const Vec3 cam{static_cast<float>(camera->position.x), static_cast<float>(camera->position.y),
                   static_cast<float>(camera->position.z)};
    // Height of the view at distance cam.z: twice the tangent of half the vertical field of view,
    // times the distance. The width below assumes 16:9 whatever the window's shape.
    const float h = 2.0f * static_cast<float>(std::tan(static_cast<double>(camera->verticalFov) / 2.0)) * cam.z;
    const BoundingBox2d_s box = BoundingBox2d_s::new_expand_around(Vec2(cam.x, cam.y), Vec2(h * 16.0f / 9.0f, h));
    const float s = 19.2f / box.Width();
    const Vec3 go = facts.goPosition;
    // Maps the world point to a 1920 x 1080 layout with y downwards. For a box 19.2 wide s is 1: a
    // point 9.6 right of its left edge gets x = 960, and one 10.8 above its bottom gets y = 0.
    // Height and depth are summed, as depth shows as height on screen.
    const Vec2 point(s * 100.0f * (go.x - box.min.x), s * (1080.0f / s - 100.0f * ((go.y + go.z) - box.min.y)));
    // The offset is added to the node's own position, so that position is taken off first.
    hud.add_child_position_offset("go_sprite", point - *dataPosition);
}

void set_tutorials(ViewGuiTree& hud, const ViewGameFacts& facts)
{
    // All five are hidden first, so the switch below only has to show one and a change of mode
    // leaves no earlier hint on screen.
    for (const char* name : {"tuto_pickup", "tuto_special", "tuto_starmove", "tuto_pickup_legacy", "tuto_starmove_legacy"})
        hud.set_child_visible(name, false);
    const ViewLinks& links = view_links();
    const bool oneButton = links.player1_star_move_with_pickup_special();
    hud.set_child_visible("star_move_one_button", oneButton);
    hud.set_child_visible("star_move_two_buttons", !oneButton);
    hud.set_all_children_visible("player_continue_counter", facts.survivalLevelId < 0);
    const bool legacy = links.player1_legacy_controls();
    // The pickup hint shows at once; the special and star move hints wait for the timer to reach
    // 1.
    const bool timerUp = facts.onboardingTutorialTimer >= 1;
    switch (facts.onboardingTutorialMode) {
    case OnboardingTutorialModeEnum::pickup: hud.set_child_visible(legacy ? "tuto_pickup_legacy" : "tuto_pickup", true); break;
    case OnboardingTutorialModeEnum::specialFirst:
    case OnboardingTutorialModeEnum::special:
        if (timerUp) hud.set_child_visible("tuto_special", true);
        break;
    case OnboardingTutorialModeEnum::starMove:
        if (timerUp) hud.set_child_visible(legacy ? "tuto_starmove_legacy" : "tuto_starmove", true);
        break;
    default: break;
    }
}

}  // namespace

void GameDrawer::draw_hud()
{
    if (!drawHud) return;
    const ViewGameFacts& facts = scene->facts();
    // Must come before any node is set, as it fills hudInstance; when it leaves none, nothing is
    // drawn this frame.
    view_gui().update_root(main_::get_Globals()->inGameHud, hudInstance);
    if (!hudInstance) return;
    ViewGuiTree& hud = *hudInstance;
    set_go_sprite(hud, facts, scene->camera());

    hud.set_child_visible("level_text", false);
    if (facts.survivalLevelId >= 0 && view_settings().hudShowSurvivalLevel) {
        hud.set_child_visible("level_text", true);
        // The text is built only when the level number changes, while the node's visibility is set
        // on every draw.
        if (facts.survivalLevelId != lastSurvivalLevelId) {
            lastSurvivalLevelId = facts.survivalLevelId;
            hud.set_child_string("level_text", main_::get_string(String("SURVIVAL_LEVEL_W_NUMBER"), lastSurvivalLevelId));
        }
    }
    update_ping(hud);
    set_tutorials(hud, facts);

    std::optional<BonusTexts> bonus;
    if (facts.bonusDescriptionWanted) bonus = scene->bonus_texts(facts.bonusIndex, facts.bonusPlayerId);
    hud.set_child_visible("BONUS_INFO", bonus.has_value());
    if (bonus) {
        const bool legacy = view_links().player1_legacy_controls();
        hud.set_child_visible("BONUS_TITLE", !legacy);
        hud.set_child_visible("BONUS_TITLE_LEGACY", legacy);
        // Only the title node left visible above receives the text; the other keeps its old
        // string.
        hud.set_child_string(legacy ? "BONUS_TITLE_LEGACY" : "BONUS_TITLE", bonus->title);
        hud.set_child_string("BONUS_DESC", bonus->description);
    }

    const bool won = facts.versusResult != -1 || view_links().training_lesson_over() ||
                     (facts.survivalLevelId >= 0 && facts.isGameOver);
    if (!won) {
        // Armed on every draw without a win, so the next win restarts the animation. Its first
        // draw shows time 1/60, and later ones continue from the time held in the tree.
        resetPlayerWon = true;
    } else {
        float time = resetPlayerWon ? 0.0f : hud.cutscene_time("PLAYER_WON");
        resetPlayerWon = false;
        time += playerWonStep;
        hud.set_cutscene_time("PLAYER_WON", time, false);
        if (view_links().is_training() && time == playerWonSoundTime) audio::post_event("combo_level_3");
    }
    draw_gui_tree(hud, Vec2(), gui_scale(hud));
}

void GameDrawer::update_ping(ViewGuiTree& hud)
{
    const Configuration& settings = view_settings();
    const ViewLinks& links = view_links();
    if (!(settings.hudShowPing && !settings.hudShowOnlineStats && links.has_online_frames())) {
        hud.set_child_visible("ping_text", false);
        // Emptying the text makes the next visible draw work out the ping at once, without waiting
        // for a frame count that divides by 30.
        pingTime = String();
        return;
    }
    hud.set_child_visible("ping_text", true);
    const int32_t count = links.online_frame_count();
    // The average is renewed when the count divides by 30: a value worked out at 60 stays on
    // screen until a draw finds the count at 90.
    if (count % 30 == 0 || pingTime.is_null() || pingTime.view_or_empty().empty()) {
        ping = hud_rules::averaged_ping(count, [&links](int32_t frame) { return links.online_frame_ping_ms(frame); });
        pingTime = String(std::to_string(ping) + " ms");
    }
    hud.set_child_string("ping_text", pingTime);
    hud.set_child_color_override("ping_text", hud_rules::ping_colour(ping));
}

bool GameDrawer::event_exists(UiEventTypeEnum type)
{
    UiEvent_s ignored;
    return event_exists(type, ignored);
}

bool GameDrawer::event_exists(UiEventTypeEnum type, UiEvent_s& ev)
{
    // Reset first, so a caller that gets false holds a default event and not its previous content.
    // Among several events of the type, the first in the list wins.
    ev = UiEvent_s{};
    GameDrawer* view = com::View();
    if (!view) return false;
    for (int32_t i = 0; i < view->_guiEventList.Count(); ++i) {
        const UiEvent_s& candidate = view->_guiEventList.Array()[i];
        if (candidate.eventType == type) {
            ev = candidate;
            return true;
        }
    }
    return false;
}

void GameDrawer::on_object_life_change(const LifeParty& obj, Fix amount, UiEventTypeEnum type, const LifeParty* other)
{
    // The HUD tree is made by draw_hud, so life changes before its first successful draw leave no
    // event.
    if (!hudInstance || !obj.isCharacter) return;
    const bool objIsPlayer = obj.playerId != -1;
    // A player's life pickup skips both filters below and is recorded whoever the other party is.
    if (!(objIsPlayer && type == UiEventTypeEnum::pickupLife)) {
        if (other) {
            const bool otherIsPlayer = other->isCharacter && other->playerId != -1;
            // Drops changes within one side. A party that is no character counts as a non-player,
            // so an object hitting a player is recorded and the same object hitting an enemy is
            // not. With no other party this test is skipped.
            if (objIsPlayer == otherIsPlayer) return;
        }
        if (type != UiEventTypeEnum::gotHit) return;
    }
    uint32_t otherUid = 0;
    // Another player is noted by the uid of the character they have now, which may differ from the
    // uid that caused the change.
    if (other) otherUid = other->isCharacter && other->playerId != -1 ? other->currentCharacterUid : other->uid;
    _guiEventList.add({type, obj.uid, otherUid, amount.to_int(), 0});
}

void GameDrawer::validate_command(MoveConditionEnum button, MoveCommandEnum command, float direction,
                                  RawButtonEnum buttonOverride, bool actingCharacterIsPlayerOrNone)
{
    if (!actingCharacterIsPlayerOrNone || !hud_rules::command_is_displayed(button, command, buttonOverride)) return;
    // Copies from the back so that no entry is overwritten before it has moved. The newest command
    // sits at index 0 and the oldest of the 20 drops out.
    for (size_t i = commandBuffer.size() - 1; i > 0; --i) commandBuffer[i] = commandBuffer[i - 1];
    commandBuffer[0] = {button, command, direction, buttonOverride};
    // Stamped with the view's clock, which advances only in draw_frame, so the age of the last
    // command counts drawn time. Commands refused above leave it as it was.
    commandBufferTime = animationTime;
}
