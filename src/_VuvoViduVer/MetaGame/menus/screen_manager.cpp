/*
 * Keeps the screen stack and drives it each tick. Update and draw both start at
 * FirstScreenToDrawId, so a popup and what lies beneath it stay live while screens further down
 * rest. Input and the closing countdown go to the top screen alone. Screen hooks may change the
 * stack while it is being worked on, so the methods hold shared pointers and look positions up
 * again.
 */
#include "_VuvoViduVer/MetaGame/menus/screen_manager.h"

#include "framework/global_content.h"
#include "gui/gui_context.h"

#include <algorithm>

namespace program {

std::shared_ptr<GameScreen> ScreenManager::TopScreen() const
{
    return screenList.empty() ? nullptr : screenList.back();
}

int32_t ScreenManager::FirstScreenToDrawId() const
{
    // With a full screen at 0 and popups at 1 and 2, the scan goes 2, 1, 0. An empty stack starts
    // at -1, skips the loop and is raised to 0, so callers' loops run no pass.
    int32_t index = ScreenCount() - 1;
    while (index > 0 && screenList[static_cast<size_t>(index)]->isPopup) --index;
    return std::max(index, 0);
}

std::shared_ptr<GameScreen> ScreenManager::TopNonPopupScreen() const
{
    if (screenList.empty()) return nullptr;
    return screenList[static_cast<size_t>(std::min(FirstScreenToDrawId(), ScreenCount() - 1))];
}

void ScreenManager::add_screen(std::shared_ptr<GameScreen> screen)
{
    screenList.push_back(screen);
    // Called through the parameter, not screenList.back(), since this update may itself push
    // another screen.
    screen->update_gui();
}

void ScreenManager::regain_focus_of_top()
{
    if (!screenList.empty()) screenList.back()->on_regain_focus();
}

void ScreenManager::pop_screen()
{
    if (screenList.empty()) return;
    // Must come before pop_back, which may destroy the screen and leave the pointer dangling.
    gui_context::forget_screen(screenList.back().get());
    screenList.pop_back();
    regain_focus_of_top();
}

void ScreenManager::remove_screen(const std::shared_ptr<GameScreen>& screen)
{
    screen->on_removed_from_screen_manager();
    gui_context::forget_screen(screen.get());
    // Searched only after the hook, which may already have altered the stack.
    const auto found = std::find(screenList.begin(), screenList.end(), screen);
    if (found != screenList.end()) screenList.erase(found);
    regain_focus_of_top();
}

void ScreenManager::remove_all_screens()
{
    while (!screenList.empty()) {
        const std::shared_ptr<GameScreen> top = screenList.back();
        top->on_removed_from_screen_manager();
        gui_context::forget_screen(top.get());
        const auto found = std::find(screenList.begin(), screenList.end(), top);
        if (found != screenList.end()) screenList.erase(found);
        // Each uncovered screen gets the focus briefly before it is removed in turn; a screen
        // pushed by a hook is removed too, as the loop runs until the stack is empty.
        regain_focus_of_top();
    }
}

void ScreenManager::update()
{
    if (screenList.empty()) return;
    const std::shared_ptr<GameScreen> top = screenList.back();
    // A timer set to 10 during handle_input reaches 0 on the tenth update after it.
    if (top->transitionOutTimer < 1) {
        top->handle_input();
    } else if (--top->transitionOutTimer == 0) {
        top->on_transition_out_timer_end();
    }
    for (int32_t i = FirstScreenToDrawId(); i < ScreenCount(); ++i) {
        // The copy keeps the screen alive if its update removes it or makes the vector reallocate.
        const std::shared_ptr<GameScreen> screen = screenList[static_cast<size_t>(i)];
        screen->update_gui();
    }
}

fna::SpriteBatch& ScreenManager::begin_gui_batch()
{
    fna::SpriteBatch& batch = *global_content::spriteBatch;
    batch.Begin(fna::SpriteSortMode::Deferred, fna::BlendState::AlphaBlend(), fna::SamplerState::LinearClamp(),
                fna::DepthStencilState::None(), fna::RasterizerState::CullNone(), nullptr, fna::Matrix::Identity());
    gui_context::init(batch);
    return batch;
}

void ScreenManager::draw()
{
    fna::SpriteBatch& batch = begin_gui_batch();
    for (int32_t i = FirstScreenToDrawId(); i < ScreenCount(); ++i) {
        const std::shared_ptr<GameScreen> screen = screenList[static_cast<size_t>(i)];
        screen->draw();
    }
    batch.End();
}

}  // namespace program
