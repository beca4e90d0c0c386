/*
 * Builds the training HUD line of an objective and turns its arrows with the player. substitute
 * maps a hint letter to one or two glyphs, emit turns a glyph into a picture in the node's
 * insertable array or into text, and a shared counter keeps the "[n]" marks in the string equal to
 * the array slots. The label comes last. The globals supply the arrow sprites for building and the
 * paths for recognising them later, so without them nothing is changed.
 */
#include "gui/objective_text.h"

#include "core/array_resizing.h"
#include "core/utils_text.h"
#include "gameplay/characters/character.h"
#include "gameplay/game.h"
#include "gui/menu_entry_binding.h"
#include "persistence/type_of.h"
#include "platform/main_text.h"
#include "schema/configuration.h"
#include "schema/global_assets_data.h"
#include "schema/main_root_content.h"

#include <string>
#include <string_view>

namespace {

using Objective = FunctionData::wait_objective::Objective;
using Insertable = GuiTextData::Insertable;
constexpr float hintScale = 0.25f;

// The glyphs a hint letter shows under the controller's options: one, or a
// pair whose second follows at once (0: none).
struct Glyphs {
    char first;
    char second = 0;
};

Glyphs substitute(std::string_view buttons, size_t at, int32_t controller)
{
    const char c = buttons[at];
    // Legacy mode decides alone: the star-move and back-attack options below are not consulted.
    if (Configuration::get_control_option_legacy_mode(controller)) {
        switch (c) {
        case 'b': return {'A', 'X'};
        case 's': return {'X', 'Y'};
        case 'B': return {'X'};
        // The size test keeps a final ">" from reading past the end. Legacy ">B" becomes "A", then
        // the "B" on its own turn becomes "X", which is what "b" shows.
        case '>': return {at + 1 < buttons.size() && buttons[at + 1] == 'B' ? 'A' : '>'};
        default: return {c};
        }
    }
    if (c == 's' && !Configuration::get_control_option_star_move_button_active(controller)) return {'B', 'Y'};
    if (c == 'b') {
        if (Configuration::get_control_option_back_attack_with_back_x(controller)) return {'<', 'X'};
        if (Configuration::get_control_option_back_attack_with_jump_x(controller)) return {'A', 'X'};
    }
    return {c};
}

ActionEnum button_of(char glyph)
{
    switch (glyph) {
    case 'A': return ActionEnum::jump;
    case 'X': return ActionEnum::attack;
    case 'Y': return ActionEnum::specialAttack;
    case 'B': return ActionEnum::pickupThrow;
    case 'b': return ActionEnum::backAttack;
    case 's': return ActionEnum::starMove;
    default: return ActionEnum::none;
    }
}

// The result points into `globals`, which must outlive its use; set_text_move holds it for the
// whole call.
const AssetRef_s<SpriteData>* arrow_of(char glyph, const GlobalAssetsData& globals)
{
    switch (glyph) {
    case '<': return &globals.guiButton_left;
    case '>': return &globals.guiButton_right;
    case '^': return &globals.guiButton_up;
    case 'v': return &globals.guiButton_down;
    case 'L': return &globals.guiButton_downLeft;
    default: return nullptr;
    }
}

std::shared_ptr<Insertable> picture_of(char glyph, const GlobalAssetsData& globals)
{
    std::shared_ptr<Insertable> picture;
    if (const ActionEnum action = button_of(glyph); action != ActionEnum::none) {
        auto button = std::make_shared<Insertable::Button>();
        button->buttonAction = action;
        button->controllerId = -1;
        picture = button;
    } else if (const AssetRef_s<SpriteData>* arrow = arrow_of(glyph, globals)) {
        auto sprite = std::make_shared<Insertable::Sprite>();
        sprite->spriteRef = *arrow;
        picture = sprite;
    } else {
        // Null means the glyph is text, and emit then writes it into the line.
        return nullptr;
    }
    picture->scale = 1.0f;
    picture->scale *= hintScale;
    return picture;
}

// Writes one glyph: a picture at the next free slot, the air text, or the
// character itself.
void emit(char glyph, GuiTextInstance& text, int32_t& pictures, std::string& line, const GlobalAssetsData& globals)
{
    if (std::shared_ptr<Insertable> picture = picture_of(glyph, globals)) {
        // The slot must already exist; rebuild_line sized the array for it. The mark is written
        // before the counter moves on, so "[0]" names slot 0.
        text._insertableArray[pictures] = std::move(picture);
        line += "[" + std::to_string(pictures) + "]";
        ++pictures;
    } else if (glyph == 'a') {
        line += main_::get_string(String("TRN_AIR")).view_or_empty();
    } else {
        line += glyph;
    }
}

// Gives the key, not the text: moveLabel goes out unchanged, while moveName or the enumeration
// name is upper-cased behind the prefix, so "jab" gives "TRN_JAB".
String label_key(const Objective& objective)
{
    if (!String::IsNullOrEmpty(objective.moveLabel)) return objective.moveLabel;
    if (!String::IsNullOrEmpty(objective.moveName)) return String("TRN_" + utils::to_upper(objective.moveName.view_or_empty()));
    const String move = menu_entry_binding::enum_value_name(type_of<TrainingMoveEnum>(), static_cast<int64_t>(objective.move));
    return String("TRN_" + utils::to_upper(move.view_or_empty()));
}

void rebuild_line(const Objective& objective, GuiTextInstance& text, int32_t controller, const GlobalAssetsData& globals)
{
    const std::string_view buttons = objective.buttons.view_or_empty();
    // A letter gives at most two pictures.
    array::ensure_capacity(text._insertableArray, 2 * static_cast<int32_t>(buttons.size()));
    // Counts pictures, not letters: for "Xa^" the slots are 0 and 1, and the string starts with
    // "[0]", the air text, then "[1]".
    int32_t pictures = 0;
    std::string line;
    for (size_t at = 0; at < buttons.size(); ++at) {
        const Glyphs glyphs = substitute(buttons, at, controller);
        emit(glyphs.first, text, pictures, line, globals);
        if (glyphs.second != 0) emit(glyphs.second, text, pictures, line, globals);
    }
    if (!line.empty()) line += ' ';
    line += main_::get_string(label_key(objective)).view_or_empty();
    text._text = String(line);
}

bool first_player_faces_left()
{
    // Characters with playerId -1 are skipped; the first other one decides, and having no sprite
    // counts as not flipped.
    for (const std::shared_ptr<Character>& character : game::Characters())
        if (character->playerId != -1) return character->sprite && character->sprite->flipX;
    return false;
}

// The back and forward arrows point the way the player faces.
void turn_arrows(GuiTextInstance& text, const GlobalAssetsData& globals)
{
    if (text._insertableArray.is_null()) return;
    const bool flip = first_player_faces_left();
    for (const std::shared_ptr<Insertable>& picture : text._insertableArray) {
        // Buttons and empty slots give null here and are passed over.
        auto* sprite = dynamic_cast<Insertable::Sprite*>(picture.get());
        if (sprite == nullptr) continue;
        const std::string_view path = sprite->spriteRef.Path().view_or_empty();
        // Arrows are known by their asset path; up and down are absent because a horizontal flip
        // concerns the sideways ones.
        if (path == globals.guiButton_left.Path().view_or_empty() || path == globals.guiButton_right.Path().view_or_empty() ||
            path == globals.guiButton_downLeft.Path().view_or_empty())
            sprite->_flipX = flip;
    }
}

}  // namespace

void set_text_move(const Objective& objective, GuiTextInstance& text, bool rebuild, int32_t playerIndex)
{
    const std::shared_ptr<GlobalAssetsData> globals = main_::get_Globals();
    if (!globals) return;
    // The rebuild goes first so that its new sprites are turned in the same call.
    if (rebuild) rebuild_line(objective, text, playerIndex, *globals);
    turn_arrows(text, *globals);
}
