/*
 * Composes a tutorial objective's line and keeps its arrows in step with the player's facing. On a
 * rebuild, the control options first rewrite each character of the hint string into one or two
 * glyphs; a glyph then becomes a numbered prompt, localised text or a plain character, and the
 * move's label ends the line. Prompts live in the text node's insertable array, and the string
 * refers to them by index as "[0]", "[1]". The mirroring pass walks that same array, so it runs
 * after the rebuild.
 */
#include "gui/objective_move_text.h"

#include "core/array_resizing.h"
#include "core/utils_text.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/menu_entry_binding.h"
#include "gui/text_prompt_writer.h"
#include "platform/main_text.h"
#include "schema/configuration.h"

#include <string>
#include <string_view>

namespace {

using Objective = FunctionData::wait_objective::Objective;

struct ControlOptions {
    bool legacy = false;
    bool backAttackWithBackX = false;
    bool backAttackWithJumpX = false;
    bool starMoveButtonActive = false;
};

ControlOptions options_of(int32_t controller)
{
    return {Configuration::get_control_option_legacy_mode(controller),
            Configuration::get_control_option_back_attack_with_back_x(controller),
            Configuration::get_control_option_back_attack_with_jump_x(controller),
            Configuration::get_control_option_star_move_button_active(controller)};
}

// The one or two glyphs the character at i of `buttons` shows as.
std::string_view glyphs_of(std::string_view buttons, size_t i, const ControlOptions& o)
{
    const char c = buttons[i];
    if (o.legacy) {
        if (c == 'b') return "AX";
        if (c == 's') return "XY";
        if (c == 'B') return "X";
        // Looks one character ahead, with the size test guarding the end: legacy ">B" gives "A"
        // here and "X" for the "B" that follows, the same pair as "b".
        if (c == '>' && i + 1 < buttons.size() && buttons[i + 1] == 'B') return "A";
    } else {
        if (c == 's' && !o.starMoveButtonActive) return "BY";
        // Tested before the jump option, so back + attack wins when both are on.
        if (c == 'b' && o.backAttackWithBackX) return "<X";
        if (c == 'b' && o.backAttackWithJumpX) return "AX";
    }
    // A view into `buttons`, valid as long as that text is; the pairs above are literals.
    return buttons.substr(i, 1);
}

// `action` is left alone when the glyph is no button, and the caller then tries the arrows.
bool button_of(char glyph, ActionEnum& action)
{
    switch (glyph) {
    case 'A': action = ActionEnum::jump; return true;
    case 'X': action = ActionEnum::attack; return true;
    case 'Y': action = ActionEnum::specialAttack; return true;
    case 'B': action = ActionEnum::pickupThrow; return true;
    case 'b': action = ActionEnum::backAttack; return true;
    case 's': action = ActionEnum::starMove; return true;
    default: return false;
    }
}

bool arrow_of(char glyph, PromptArrow& arrow)
{
    switch (glyph) {
    case '<': arrow = PromptArrow::left; return true;
    case '>': arrow = PromptArrow::right; return true;
    case '^': arrow = PromptArrow::up; return true;
    case 'v': arrow = PromptArrow::down; return true;
    case 'L': arrow = PromptArrow::downLeft; return true;
    default: return false;
    }
}

String label_of(const Objective& objective)
{
    // An explicit label is already a full key; a move name or the enumeration's name gets the
    // prefix, so "jab" becomes "TRN_JAB".
    if (!String::IsNullOrEmpty(objective.moveLabel)) return main_::get_string(objective.moveLabel);
    const std::string name = String::IsNullOrEmpty(objective.moveName)
                                 ? std::string(menu_entry_binding::enum_value_name(type_of<TrainingMoveEnum>(),
                                                                                   static_cast<int64_t>(objective.move))
                                                   .view_or_empty())
                                 : std::string(objective.moveName.view_or_empty());
    return main_::get_string(String("TRN_" + utils::to_upper(name)));
}

void rebuild_line(const Objective& objective, GuiTextInstance& text, int32_t controller)
{
    const std::string_view buttons = objective.buttons.view_or_empty();
    // No character yields more than two glyphs, so twice the length holds every prompt.
    array::ensure_capacity(text._insertableArray, static_cast<int32_t>(buttons.size() * 2));
    const ControlOptions options = options_of(controller);
    TextPromptWriter prompts(text._insertableArray);
    std::string line;
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (const char glyph : glyphs_of(buttons, i, options)) {
            ActionEnum action = ActionEnum::none;
            PromptArrow arrow = PromptArrow::up;
            // Taken before the prompt is added, when the count still equals the slot it will fill.
            const int32_t index = prompts.count();
            if (button_of(glyph, action)) {
                prompts.button(action, 0.25f);
            } else if (arrow_of(glyph, arrow)) {
                prompts.sprite(arrow, 0.25f);
            } else {
                if (glyph == 'a') line += main_::get_string(String("TRN_AIR")).view_or_empty();
                else line += glyph;
                continue;
            }
            line += "[" + std::to_string(index) + "]";
        }
    }
    // An objective without hints starts directly with its label, with no leading space.
    if (!line.empty()) line += ' ';
    line += label_of(objective).view_or_empty();
    text._text = String(std::move(line));
}

bool same_sprite(const AssetRef_s<SpriteData>& a, const AssetRef_s<SpriteData>& b)
{
    return a.Path() == b.Path();
}

}  // namespace

bool first_player_character_flipped()
{
    const List<std::shared_ptr<Character>> characters = game::Characters();
    // A playerId of -1 is passed over; the search ends at the first other character, giving false
    // if it has no sprite.
    for (const auto& character : characters)
        if (character && character->playerId != -1) return character->sprite && character->sprite->flipX;
    return false;
}

void set_text_move(const Objective& objective, GuiTextInstance& text, bool rebuild, int32_t controller)
{
    if (rebuild) rebuild_line(objective, text, controller);
    // A text with no array has no arrows to turn.
    if (text._insertableArray.is_null()) return;
    const bool flipped = first_player_character_flipped();
    const AssetRef_s<SpriteData> mirrored[] = {arrow_sprite(PromptArrow::left), arrow_sprite(PromptArrow::right),
                                               arrow_sprite(PromptArrow::downLeft)};
    for (const auto& prompt : text._insertableArray) {
        // The cast gives null for buttons and for empty slots alike, so both are skipped.
        auto* sprite = dynamic_cast<GuiTextData::Insertable::Sprite*>(prompt.get());
        if (!sprite) continue;
        for (const auto& arrow : mirrored)
            if (same_sprite(sprite->spriteRef, arrow)) sprite->_flipX = flipped;
    }
}
