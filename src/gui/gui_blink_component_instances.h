#pragma once
// The run-time kinds that make their node blink, pulse or flash. GuiBlink,
// the style blink of GuiHighlightIfSelected and GuiHighlightOnValidation
// read the GUI's wall clock (gui/gui_wall_clock.h), so their phase does not
// depend on how often the tree updates; GuiBlinkIfSelected,
// GuiHighlightIfLeaderboardIdMatch, GuiHighlightOnValueChange and the slide
// of GuiHighlightIfSelected count updates of 1/60 s.
//
// GuiBlink restarts (count 0, and its phase unless `globalTimer`) on the
// first update that finds its node shown after an earlier component of the
// node hid it; each blink starts when the wave passes 0.5 upwards, plays the
// feedback once and counts towards `maxBlinkCount`, after which the node
// stays hidden (the "go" arrow ignores the limit while the game asks for an
// endless blink); a feedback the asset cache does not hold plays nothing. `affectTextFx` multiplies the text's effect colour, which
// is not restored between updates, so the factors compound unless an
// earlier component sets it every update.
//
// Main thread only; nothing allocates (a blink's feedback plays through the
// view's players).

#include "core/record.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_blink_components.h"

#include <cstdint>
#include <limits>

class GuiBlinkInstance : public GuiComponentInstanceBase<GuiBlinkData> {
public:
    // The node was shown on the previous update.
    bool wasDisplayed = false;
    // The wave went below half since the last counted blink.
    bool newBlink = false;
    int32_t blinkCount = 0;
    // Wall-clock ticks at which the phase starts.
    int64_t startTime = 0;

protected:
    void internal_update(const GuiBlinkData& data) override;
};
KEX_SUBCLASS(GuiBlinkInstance, GuiComponentInstanceBase<GuiBlinkData>, 15)

class GuiBlinkIfSelectedInstance : public GuiComponentInstanceBase<GuiBlinkIfSelectedData> {
public:
    // Seconds of selection.
    float accumlator = 0.0f;

protected:
    void internal_update(const GuiBlinkIfSelectedData& data) override;
};
KEX_SUBCLASS(GuiBlinkIfSelectedInstance, GuiComponentInstanceBase<GuiBlinkIfSelectedData>, 19)

class GuiHighlightIfSelectedInstance : public GuiComponentInstanceBase<GuiHighlightIfSelectedData> {
public:
    // Seconds of the slide.
    float offsetAccum = 0.0f;

    // a + (b - a) x per colour channel fraction, scale and blink component;
    // the font of a below one half, of b from there.
    static GuiHighlightIfSelectedData::SelectionStyle_s mix(const GuiHighlightIfSelectedData::SelectionStyle_s& a,
                                                            const GuiHighlightIfSelectedData::SelectionStyle_s& b,
                                                            float x);

protected:
    void internal_update(const GuiHighlightIfSelectedData& data) override;

private:
    // mix(unselected, selected, x) of the record, made again only when x or
    // the record changes: a node resting in one state mixes nothing.
    const GuiHighlightIfSelectedData::SelectionStyle_s& mixed_style(const GuiHighlightIfSelectedData& data, float x);
    GuiHighlightIfSelectedData::SelectionStyle_s mixedStyle;
    const GuiHighlightIfSelectedData* mixedFor = nullptr;
    float mixedAt = 0.0f;
};
KEX_SUBCLASS(GuiHighlightIfSelectedInstance, GuiComponentInstanceBase<GuiHighlightIfSelectedData>, 41)

class GuiHighlightIfLeaderboardIdMatchInstance : public GuiComponentInstanceBase<GuiHighlightIfLeaderboardIdMatchData> {
public:
    float accumlator = 0.0f;

protected:
    void internal_update(const GuiHighlightIfLeaderboardIdMatchData& data) override;
};
KEX_SUBCLASS(GuiHighlightIfLeaderboardIdMatchInstance, GuiComponentInstanceBase<GuiHighlightIfLeaderboardIdMatchData>, 57)

class GuiHighlightOnValueChangeInstance : public GuiComponentInstanceBase<GuiHighlightOnValueChangeData> {
public:
    float lastValueF = 0.0f;
    String lastValueS;
    // Updates of flash left.
    int32_t timer = 0;
    int32_t previousValueForChangeCheck = std::numeric_limits<int32_t>::min();

protected:
    void internal_update(const GuiHighlightOnValueChangeData& data) override;
};
KEX_SUBCLASS(GuiHighlightOnValueChangeInstance, GuiComponentInstanceBase<GuiHighlightOnValueChangeData>, 66)

class GuiHighlightOnValidationInstance : public GuiComponentInstanceBase<GuiHighlightOnValidationData> {
protected:
    void internal_update(const GuiHighlightOnValidationData& data) override;
};
KEX_SUBCLASS(GuiHighlightOnValidationInstance, GuiComponentInstanceBase<GuiHighlightOnValidationData>, 68)

class GuiBlinkIfValueInstance : public GuiComponentInstanceBase<GuiBlinkIfValueData> {
public:
    // The embedded blink, bound to the record's blink on its first match.
    GuiBlinkInstance instance;

protected:
    void internal_update(const GuiBlinkIfValueData& data) override;
};
KEX_SUBCLASS(GuiBlinkIfValueInstance, GuiComponentInstanceBase<GuiBlinkIfValueData>, 79)
