/*
 * Builds a credits layout and an extras record in memory and puts them into the asset cache, so no
 * data file is read for them. The layout is found through the path set in the root's globals, so
 * the cache entry and that reference must use the same text.
 */
#include "support/credits_assets.h"

#include "schema/extras_screen_data.h"
#include "schema/gui/gui_cutscene_data.h"
#include "schema/gui/gui_node_kinds.h"
#include "schema/gui/gui_text_components.h"
#include "schema/gui/gui_text_data.h"
#include "support/cached_assets.h"

namespace test_support {

namespace {

std::shared_ptr<GuiTextData> template_node(const char* name, float areaHeight)
{
    auto node = std::make_shared<GuiTextData>();
    node->name = String(name);
    // Templates differ in height only: 40 or 80 units at a width of 600.
    node->textArea = Vec2(600, areaHeight);
    return node;
}

}  // namespace

void install_credits_assets(const InstalledRootContent& root)
{
    auto credits = std::make_shared<GuiContainerData>();
    credits->name = String("credits");
    credits->componentArray = {std::make_shared<GuiMultiTextData>()};
    auto cutscene = std::make_shared<GuiCutsceneData>();
    cutscene->name = String("MAIN_CUTSCENE");
    cutscene->cutsceneGlobalDuration = 600;
    auto layout = std::make_shared<GuiContainerData>();
    layout->childArray = {credits, template_node("HEADER", 40), template_node("TITLE", 80), template_node("TEXT", 80),
                          template_node("TITLE_1LINE", 40), template_node("TEXT_1LINE", 40), template_node("TITLE_WIDE", 40),
                          template_node("TEXT_WIDE", 40), cutscene};
    // The type is given explicitly because it is part of the cache key: the container is stored as
    // GuiNodeData, not under its own class.
    put_asset<GuiNodeData>("GUI/Credits", layout);
    root.globals->guiCredits.set_Path(String("GUI/Credits"));
    auto extras = std::make_shared<ExtrasScreenData>();
    extras->startEndFrameCount = Vec2(60, 120);
    extras->startEndDuration = Vec2(1, 1);
    put_asset<ExtrasScreenData>("ExtrasScreen", extras);
}

}  // namespace test_support
