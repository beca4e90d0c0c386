/*
 * Builds the stage caption from the current game mode and draws it one letter at a time.
 * internal_draw takes the letter advance from LocalSize(), which measures the same caption, and
 * asks letter_offset() for the place of each letter it draws. letter_offset() depends on its
 * arguments alone, so the animation keeps no state besides the node's time.
 */
#include "gui/gui_stage_instance.h"

#include "gui/gui_context.h"
#include "platform/main_text.h"
#include "platform/online/global_state.h"
#include "schema/game_mode.h"
#include "schema/main_root_content.h"

#include <cmath>
#include <string>

namespace {

using Style = GuiStageData::AnimStyleEnum;

float sign(float value)
{
    return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

int32_t demo_stage_number(int32_t tierId)
{
    switch (tierId) {
    case 0: return 1;
    case 1: return 6;
    case 2: return 3;
    default: return 0;
    }
}

// The caption's letters: UTF-8 code points.
int32_t letter_count(std::string_view text)
{
    int32_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) fna::next_code_point(text, at);
    return count;
}

}  // namespace

String GuiStageInstance::get_LocalizedText()
{
    const GuiStageData& data = StageData();
    if (data.text.is_null()) return String("no text!");
    const std::shared_ptr<MetaGameGlobalState>& state = online::GlobalState();
    const GameMode* mode = state ? state->gameMode.get() : nullptr;
    // A missing state or mode becomes `none`, so the branches below that use `mode` run only with
    // a mode present.
    const GameModeEnum kind = mode ? mode->Kind() : GameModeEnum::none;
    if (kind == GameModeEnum::ChallengeOrCampaign) {
        if (main_::get_MetaGameConfig()->demoMode) return main_::get_string(data.text, demo_stage_number(mode->get_TierId()));
        if (mode->get_TierId() == 1) return main_::get_string(data.text, std::string());
        return main_::get_string(data.text, mode->get_StageId() + 1);
    }
    if (kind == GameModeEnum::Survival) return main_::get_string(data.text, mode->get_LevelId() + 1);
    return main_::get_string(data.text, 0);
}

Vec2 GuiStageInstance::LocalSize() const
{
    // The caption and font getters are not const, hence the cast.
    auto& self = const_cast<GuiStageInstance&>(*this);
    const std::shared_ptr<::MetaFont> font = self.MetaFont();
    const std::shared_ptr<fna::SpriteFont> spriteFont = font ? font->SpriteFont() : nullptr;
    if (!spriteFont) return {};
    return Vec2(spriteFont->MeasureString(self.get_LocalizedText().view_or_empty()));
}

Vec2 GuiStageInstance::letter_offset(const GuiStageData& data, float time, int32_t i, int32_t n, float w)
{
    // f is how far out the letters are: 1 at time 0 and 1, 0 while resting. With pause 0.2 at time
    // 0.1: (0.8 - 0.2) / 0.8 = 0.75.
    float f = (std::fabs(2.0f * time - 1.0f) - data.pause) / (1.0f - data.pause);
    // Written as a negated test so that NaN, as from 0 / 0 with pause 1, also becomes 0.
    if (!(f > 0.0f)) f = 0.0f;
    const Style style = time < 0.5f ? data.styleIn : data.styleOut;
    // k is the rank counted from the middle letter: for n = 5 it runs from -2 to 2, for n = 4 from
    // -1 to 2.
    const int32_t mid = (n - 1) / 2;
    const float k = static_cast<float>(i - mid);
    Vec2 p{static_cast<float>(i) * w, 0.0f};
    switch (style) {
    case Style::kex1:
    case Style::kex1bounce: {
        // The bounce factor is 1 at f = 1, crosses 0 at f = 0.5 and is slightly negative below
        // that, so letters overshoot their places before settling.
        const float g = style == Style::kex1 ? f : std::cos((f - 1.0f) * 3.1416f) * f * f;
        if (k == 0.0f)
            p.y -= 550.0f * g;
        else
            p.x += k * g * 445.0f;
        break;
    }
    case Style::kex2: {
        const float cube = f * f * f;
        if (k == 0.0f)
            p.y -= 550.0f * cube;
        else
            p.x -= sign(k) * cube * 1250.0f;
        break;
    }
    case Style::kex3in: {
        const float a = k / 5.0f;
        // Subtracting k x w cancels the letter's own place: at f = 1 the letters lie on an arc
        // around the middle letter's place, and f blends back to the row.
        p.x += (std::sin(a) * 1000.0f - k * w) * f;
        p.y -= std::cos(a) * 750.0f * f;
        break;
    }
    case Style::kex3out: {
        const float g = std::pow(f, 0.5f);
        // The angle itself changes with f, so the letters follow curved paths instead of straight
        // ones.
        const float angle = g - std::sin((static_cast<float>(i) / 2.0f + 3.0f) / 4.0f) * g * 6.0f;
        const float wf = 3.0f - std::fabs((k - 1.0f) / 3.0f);
        const float kk = k - (n % 2 == 0 ? 0.5f : 1.0f);
        p.x += (std::cos(angle) * kk * wf * 300.0f - k * w) * f;
        p.y -= std::sin(angle) * kk * wf * 300.0f * f;
        break;
    }
    default: break;
    }
    return p;
}

void GuiStageInstance::internal_draw(const DrawingContext_s& context)
{
    const GuiStageData& data = StageData();
    if (data.text.is_null()) return;
    const std::shared_ptr<::MetaFont> font = MetaFont();
    const std::shared_ptr<fna::SpriteFont> spriteFont = font ? font->SpriteFont() : nullptr;
    if (!spriteFont) return;
    const String caption = get_LocalizedText();
    const std::string_view text = caption.view_or_empty();
    const int32_t n = letter_count(text);
    if (n == 0) return;
    const float w = LocalSize().x / static_cast<float>(n);
    const fna::Color color = context.ColorPremultiplied();
    fna::SpriteBatch& batch = *gui_context::spriteBatch;
    int32_t i = 0;
    for (size_t at = 0; at < text.size(); ++i) {
        const size_t start = at;
        const char32_t letter = fna::next_code_point(text, at);
        // The loop still raises i, so a skipped letter leaves its slot empty and the others keep
        // the places that n and w assume.
        if (!sprite_font_draws(*spriteFont, letter)) continue;
        const Vec2 position = context.position + context.scale * letter_offset(data, _time, i, n, w);
        batch.DrawString(*spriteFont, text.substr(start, at - start), position, color, 0.0f, {0.0f, 0.0f}, context.scale,
                         fna::SpriteEffects::None, 0.0f);
    }
}
