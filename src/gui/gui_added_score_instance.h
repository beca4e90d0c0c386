#pragma once
// GuiAddedScoreInstance: the score pop-ups next to a player's score. The
// HUD events of the context's player (pickup and combo points, a new life or
// star won, the points still missing for the next one) become messages in a
// queue, played one after another on the text node: an intro of
// `scaleDuration` seconds (a combo's points fly in from the layout point
// (700, 500)), a hold of the message's extra time and a fade. A waiting
// message cuts the current one short once its remaining time is at most
// (1 - cutoffTime ^ queue length) x displayDuration. Times are seconds of HUD
// time (the view's hudDt), so messages stand still while paused; without a
// view or a character the node is hidden and queued messages wait.
//
// Texts come from two caches by amount ("+" and the amount; the localised
// points-missing text), each emptied once it passes 256 entries so a long
// session cannot grow them without bound.
//
// Main thread only; after warm-up nothing allocates.

#include "core/dictionary.h"
#include "core/record.h"
#include "core/string.h"
#include "gui/gui_component_instance.h"
#include "schema/gui/gui_motion_components.h"

#include <cstdint>
#include <vector>

class GuiAddedScoreInstance : public GuiComponentInstanceBase<GuiAddedScoreData> {
public:
    enum class ReasonEnum : int32_t { pickup = 0, combo = 1, newLife = 2, newLifeIn = 3 };

    struct Message_s {
        // Points, or points missing.
        int32_t amount = 0;
        ReasonEnum reason = ReasonEnum::pickup;
        // Index of the combo tier, -1 for none.
        int32_t comboLevel = 0;

        float get_extra_time(const GuiAddedScoreData& data) const;
    };

    static constexpr int32_t maxCachedTexts = 256;

    std::vector<Message_s> messageQueue;
    // Seconds left of the current message.
    float displayTime = 0.0f;
    Message_s _msg;
    Dictionary<int32_t, String> plusByAmount = Dictionary<int32_t, String>::make();
    Dictionary<int32_t, String> newLifeInByAmount = Dictionary<int32_t, String>::make();

protected:
    void internal_update(const GuiAddedScoreData& data) override;

private:
    void collect(const GuiAddedScoreData& data, uint32_t player);
    const String& text_of(const Message_s& message, bool livesForPoints);
    void animate(const GuiAddedScoreData& data);
};
KEX_SUBCLASS(GuiAddedScoreInstance, GuiComponentInstanceBase<GuiAddedScoreData>, 76)
