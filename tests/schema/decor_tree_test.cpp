// The decor tree built on load: links and index paths, the name index, the
// flat lists and their order, the generation, planes, instances inside a
// run-time tree, conditions against the game's progress and zone queries.
#include "schema/decor/decor_instance.h"
#include "schema/decor_data.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using ObjectPtr = std::shared_ptr<DecorObject>;

Array<ObjectPtr> objects(std::initializer_list<ObjectPtr> list) { return Array<ObjectPtr>(list); }

// A null name leaves the sprite unnamed. The depth z is in hundredths of a plane, so -500 is plane
// -5.
std::shared_ptr<DecorObject::Sprite> sprite(const char* name, int32_t z = 0)
{
    auto s = std::make_shared<DecorObject::Sprite>();
    s->set_Name(name);
    s->position = IntVec3{0, 0, z};
    return s;
}

std::shared_ptr<DecorObject::Group> group(const char* name, std::initializer_list<ObjectPtr> children)
{
    auto g = std::make_shared<DecorObject::Group>();
    g->set_Name(name);
    g->childArray = objects(children);
    return g;
}

// A rectangle from x0 to x1 that reaches from 10 to -10 on the other axis. For a ceiling zone,
// value is the height that get_ceiling_height returns.
std::shared_ptr<DecorObject::Zone> square_zone(DecorZoneEnum type, int32_t x0, int32_t x1, int32_t value = 0)
{
    auto z = std::make_shared<DecorObject::Zone>();
    z->type = type;
    z->value = value;
    z->zone = Zone_s(Array<FixVec2>{FixVec2(x0, 10), FixVec2(x1, 10), FixVec2(x1, -10), FixVec2(x0, -10)});
    return z;
}

// Parent links, index paths and flat lists exist only after on_root_asset_modified, so the object
// array has to be set before that call. The parent links are plain pointers, so a caller that
// follows them must keep the returned decor or the parents alive.
std::shared_ptr<DecorData> built(std::initializer_list<ObjectPtr> top)
{
    auto decor = std::make_shared<DecorData>();
    decor->objectArray = objects(top);
    decor->on_root_asset_modified("decor");
    return decor;
}

std::vector<std::string> names(const Array<std::shared_ptr<DecorObject::Sprite>>& sprites)
{
    std::vector<std::string> out;
    for (const auto& s : sprites) out.push_back(s->Name().str());
    return out;
}

TEST(DecorTree, LinksIndexPathsAndTheLaterOfTwoNames)
{
    auto first = sprite("twin");
    auto second = sprite("twin");
    auto inner = group("inner", {first});
    auto decor = built({group("outer", {inner}), second, sprite(nullptr)});

    // The tree is indexed in order, outer, inner, the first twin, then the second, and a later
    // object replaces an earlier one of the same name.
    EXPECT_EQ(decor->get_object_by_name("twin"), second);
    EXPECT_EQ(first->_parent, inner.get());
    EXPECT_EQ(first->_parentArray, &inner->childArray);
    EXPECT_EQ(second->_parentArray, &decor->objectArray);
    // One index per level from the top array down: outer is 0, inner is 0 within it and the sprite
    // is 0 within that.
    EXPECT_EQ(std::vector<int32_t>(first->_indexList.begin(), first->_indexList.end()), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(decor->_objectByName.Count(), 3);  // outer, inner, twin: the unnamed sprite is not indexed
}

TEST(DecorTree, FlatListsSortSpritesStablyAndSkipScrollerTemplates)
{
    auto scroller = std::make_shared<DecorObject::Scroller>();
    scroller->childArray = objects({sprite("template", -900)});
    auto animated = std::make_shared<DecorObject::SpriteAnimation>();
    animated->set_Name("anim");
    animated->animationArray = Array<std::shared_ptr<DecorSpriteAnimation>>{std::make_shared<DecorSpriteAnimation::Blink>()};
    auto decor = built({sprite("a0", 0), group("g", {sprite("b0", 0), sprite("c-5", -500), scroller}), animated,
                        sprite("d-5", -500), square_zone(DecorZoneEnum::walkable, 0, 1), square_zone(DecorZoneEnum::hole, 0, 1)});

    // Sorting by z puts the two at -500 first and the three at 0 after them; within equal depth
    // the tree order stays. The scroller is a sprite by class, yet neither it nor its template is
    // listed here.
    EXPECT_EQ(names(decor->_spriteArray), (std::vector<std::string>{"c-5", "d-5", "a0", "b0", "anim"}));
    EXPECT_EQ(decor->get_object_by_name("template"), nullptr);
    ASSERT_EQ(decor->_scrollerArray.Length(), 1);
    EXPECT_TRUE(decor->_scrollerArray[0]->pool.is_null());
    EXPECT_EQ(decor->_sprAnimsArray.Length(), 1);
    EXPECT_EQ(decor->_animationArray.Length(), 1);
    EXPECT_EQ(decor->_animationArray[0]->_parent, animated.get());
    EXPECT_EQ(decor->_groupArray.Length(), 1);
    ASSERT_EQ(decor->_zoneArray.Length(), 2);
    EXPECT_EQ(decor->_zoneArray[0]->type, DecorZoneEnum::walkable);
    // The global index is the zone's place in the flat list. Zone queries use it to find the
    // matching run-time record, so it must follow the list order.
    EXPECT_EQ(decor->_zoneArray[0]->_globalIndex, 0);
    EXPECT_EQ(decor->_zoneArray[1]->_globalIndex, 1);
    EXPECT_FALSE(decor->_zoneArray[0]->zone._triangleArray.is_null());  // built before the asset is handed out
}

TEST(DecorTree, AReloadCountsOneGenerationAndRebuildsTheLists)
{
    auto decor = built({sprite("a")});
    const int32_t generation = decor->_generation;
    // Replacing the array alone changes no list; the call below rebuilds them, and "a" must be
    // gone afterwards, not kept in front.
    decor->objectArray = objects({sprite("b"), sprite("c")});
    decor->on_root_asset_modified("decor");
    EXPECT_EQ(decor->_generation, generation + 1);
    EXPECT_EQ(names(decor->_spriteArray), (std::vector<std::string>{"b", "c"}));
}

TEST(DecorTree, PlanesOfGroupsSpritesAndTheGameplayPlane)
{
    auto near = sprite("near", 100);
    auto far = sprite("far", 300);
    auto g = group("g", {near, far});
    built({g});
    // The group's plane lies halfway between its children, (100 + 300) / 2 = 200, which is plane
    // 2. Setting 1.5 moves each child by -50, so their distance is kept.
    g->set_ZPlane(1.5f);
    EXPECT_EQ(near->position.z, 50);
    EXPECT_EQ(far->position.z, 250);

    // Plane 0 also raises the gameplay flag and a later plane other than 0 has to clear it again,
    // or the sprite would keep both.
    near->set_ZPlane(0);
    EXPECT_TRUE(near->onGameplayPlane);
    near->set_ZPlane(0.5f);
    EXPECT_FALSE(near->onGameplayPlane);
    EXPECT_EQ(near->position.z, 50);
    // A group without children has no planes to take a middle of and must report 0.
    EXPECT_EQ(group("empty", {})->ZPlane(), 0.0f);
}

TEST(DecorTree, InstancesFollowTheTreeAndDynamicCopiesCarryTheirOwn)
{
    auto modifier = std::make_shared<DecorModifier::BlinkSmoothColor>();
    auto leaf = sprite("leaf");
    auto g = group("g", {sprite("x"), leaf});
    g->decorModifierArray = Array<std::shared_ptr<DecorModifier>>{std::make_shared<DecorModifier::Visibilty>(), modifier};
    auto decor = built({sprite("top"), g});

    DecorInstance root;
    // Instances are found by position, so this array must hold them in the order of the decor's
    // objects. The path of leaf is {1, 1}: entry 1 here is the instance of g, and its child 1 is
    // the leaf.
    root.objectArray = Array<std::shared_ptr<DecorObjectInstance>>{decor->objectArray[0]->new_instance(), g->new_instance()};
    EXPECT_EQ(leaf->get_instance(root)._data, leaf.get());
    const DecorObjectInstance& groupInstance = g->get_instance(root);
    // There is one component per modifier, in the same order. The visibility modifier has one too;
    // without it the second component would no longer line up with its modifier.
    ASSERT_EQ(groupInstance.components.Length(), 2);
    EXPECT_NE(dynamic_cast<DecorComponentInstance::BlinkSmoothColor*>(groupInstance.components[1].get()), nullptr);
    EXPECT_EQ(groupInstance.components[1]->_data, modifier.get());

    DecorInstance other;  // another decor's tree: the path runs out of it
    EXPECT_THROW(leaf->get_instance(other), IndexOutOfRangeException);
    // This sprite was never part of a built decor, so it has no path to follow, and the lookup
    // must fail instead of returning some other instance.
    EXPECT_THROW(sprite("loose")->get_instance(root), Exception);

    g->make_dynamic();
    // After make_dynamic on the group, its leaf answers with its own instance and ignores the tree
    // it is given. That is why the lookup in the empty tree, which threw above, now succeeds.
    EXPECT_EQ(&leaf->get_instance(other), leaf->_dynamicInstance.get());
}

TEST(DecorTree, BlendIsInheritedUpTheTree)
{
    auto leaf = sprite("leaf");
    auto middle = group("middle", {leaf});
    auto decor = built({group("top", {middle})});  // keeps the top group, the middle's parent, alive
    EXPECT_EQ(leaf->DrawBlend(), BlendModeEnum::normal);
    // Only the group changes, after the build. The leaf has no blend of its own and looks up its
    // parents when asked, so no rebuild is needed.
    middle->blend = BlendModeEnum::multiply;
    EXPECT_EQ(leaf->DrawBlend(), BlendModeEnum::multiply);
}

TEST(DecorTree, ADeepTreeBuildsItsLinks)
{
    ObjectPtr node = sprite("leaf");
    for (int32_t depth = 0; depth < 300; ++depth) node = group("g", {node});
    auto decor = built({node});
    // The path has 300 groups and the leaf. Building has no depth limit like the 256 levels of the
    // reader, so it must cope with trees deeper than a stored one.
    EXPECT_EQ(decor->get_object_by_name("leaf")->_indexList.Count(), 301);
}

TEST(DecorCondition, AgainstTheGamesProgress)
{
    auto tags = Dictionary<String, String>::make();
    tags.set_Item("door", "b");
    tags.set_Item("light", "");
    tags.set_Item("spaced", " a");
    struct Case {
        int32_t step;
        const char* tagName;
        const char* tagValues;
        int32_t currentStep;
        bool reverse;
        bool expected;
    };
    // A step of -1 asks for no step, a null tag name for no tag, and reverse flips the outcome.
    // Tag values are split at commas and one match is enough: "a, b ,c" gives a, b and c, and door
    // holds b. In "a,,b" the middle entry is empty and matches light.
    const Case cases[] = {
        {-1, nullptr, nullptr, 0, false, true},
        {-1, nullptr, nullptr, 0, true, false},
        {2, nullptr, nullptr, 2, false, true},
        {2, nullptr, nullptr, 3, false, false},
        {2, nullptr, nullptr, 2, true, false},
        {2, nullptr, nullptr, 3, true, true},
        {-1, "door", "a, b ,c", 0, false, true},
        {-1, "door", "a,c", 0, false, false},
        {-1, "spaced", "a, b ,c", 0, false, false},  // only the accepted values are trimmed
        {-1, "light", "a,,b", 0, false, true},         // the empty value
        {-1, "door", "  ", 0, false, true},            // blank values ignore the tag
        {-1, "never", "a", 0, false, false},           // a tag never set matches nothing
        {-1, "never", "a", 0, true, true},
    };
    for (const Case& c : cases) {
        DecorCondition condition;
        condition.step = c.step;
        condition.tagName = c.tagName == nullptr ? String() : String(c.tagName);
        condition.tagValues = c.tagValues == nullptr ? String() : String(c.tagValues);
        condition.reverse = c.reverse;
        // The progress holds only the address of the tags, so the dictionary must outlive it.
        const DecorLevelProgress progress{c.currentStep, &tags};
        EXPECT_EQ(condition.is_true(&progress), c.expected)
            << c.step << " " << (c.tagName ? c.tagName : "-") << " " << (c.tagValues ? c.tagValues : "-") << " reverse " << c.reverse;
        // Without progress the answer is true even for the reversed rows, so this case is decided
        // before reverse is applied.
        EXPECT_TRUE(condition.is_true(nullptr));  // no game state
    }
    EXPECT_TRUE(decor_condition_is_true(nullptr, nullptr));
}

TEST(DecorZones, CeilingsActivityAndKinds)
{
    auto first = square_zone(DecorZoneEnum::ceiling, 0, 10, 4);
    auto second = square_zone(DecorZoneEnum::ceiling, 0, 10, 7);
    auto slippery = square_zone(DecorZoneEnum::slippery, 0, 10);
    auto decor = built({group("g", {first}), second, slippery});
    const FixVec2 inside(5, 0);

    // One record per zone, found by global index: the ceiling inside the group is 0, the second
    // ceiling 1 and the slippery zone 2.
    std::vector<ZoneInstance_s> zones(3);
    EXPECT_EQ(decor->get_ceiling_height(inside, zones), Fix::from_int(4));
    zones[0].inactive = true;
    EXPECT_EQ(decor->get_ceiling_height(inside, zones), Fix::from_int(7));
    zones[1].inactive = true;
    // With no active ceiling over the point the height is the largest raw value, so a caller's
    // comparison finds nothing in the way.
    EXPECT_EQ(decor->get_ceiling_height(inside, zones).raw, 0x7FFFFFFF);
    EXPECT_EQ(decor->get_ceiling_height(inside, std::span(zones).first(1)), Fix::from_int(7));  // beyond the records: active

    // The call takes four types, and unused places are filled with count, which must not match a
    // real zone.
    EXPECT_FALSE(slippery->is_active_and_of_type(zones, DecorZoneEnum::walkable, DecorZoneEnum::collision,
                                                 DecorZoneEnum::count, DecorZoneEnum::count));
    EXPECT_TRUE(slippery->is_active_and_of_type(zones, DecorZoneEnum::slippery, DecorZoneEnum::count,
                                                DecorZoneEnum::count, DecorZoneEnum::count));
    EXPECT_EQ(decor->find_active_zone(inside, DecorZoneEnum::slippery, zones), slippery.get());
}

}  // namespace
