#include "gui_list_fixture.h"

#include "support/cached_assets.h"

GuiListFixture::~GuiListFixture()
{
    for (const auto& path : installedLayouts) test_support::drop_asset<GuiNodeData>(path);
    gui_context::gameScreen = nullptr;
    gui_context::menuEntryId = 0;
    gui_context::playerId = 0;
    gui_context::character = nullptr;
}

void GuiListFixture::install_layout(const std::string& path, const std::shared_ptr<GuiNodeData>& layout)
{
    test_support::put_asset(path, layout);
    installedLayouts.push_back(path);
}

std::shared_ptr<GuiNodeData> GuiListFixture::probe_quad(Vec2 size)
{
    auto node = quad("item", {0, 0}, size);
    node->componentArray = {std::make_shared<GuiSetColorData>()};
    return node;
}

std::shared_ptr<GuiContainerData> GuiListFixture::list_node(const std::shared_ptr<GuiComponentData>& component, Vec2 at,
                                                            Vec2 size, Vec2 anchor)
{
    auto list = container("list", {});
    list->position = at;
    list->localSize = size;
    list->anchor = anchor;
    list->componentArray = {component};
    root = container("root", {list});
    root->localSize = {1920, 1080};
    tree = nullptr;
    return list;
}

std::vector<BatchQuad> GuiListFixture::frame()
{
    mark();
    update();
    draw_root(*tree, true);
    return quads();
}

std::vector<std::shared_ptr<ContextProbe>> GuiListFixture::probe(const Array<std::shared_ptr<GuiNodeInstance>>& children)
{
    std::vector<std::shared_ptr<ContextProbe>> probes;
    for (const auto& child : children) {
        auto probe = std::make_shared<ContextProbe>();
        child->componentArray[0] = probe;
        probes.push_back(probe);
    }
    return probes;
}
