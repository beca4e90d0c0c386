/*
 * Pins down what the reflection layer answers about the records of support/test_records.h: member
 * lists and lookups, defaults, type names and kinds, the type registry, and the creation and
 * editing of boxed values. Tests start from a Type obtained with type_of or from a boxed Object
 * and compare the answers with literal names and values. The fixture registers the records before
 * each test. Much of what is checked is the edge behaviour that callers depend on: which calls
 * answer a null or unknown input with an empty result and which throw.
 */
#include "persistence/reflection.h"
#include "support/test_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReflectionMembers : public testing::Test {
protected:
    // Runs before each test of the fixture, so within one process the registration is called
    // repeatedly and has to bear that.
    void SetUp() override { register_test_records(); }

    // Turns a member list into plain strings, so that one comparison checks content and order
    // together and a failure prints both lists.
    static std::vector<std::string> names(const Array<reflection::Member_s>& members)
    {
        std::vector<std::string> result;
        for (const auto& m : members) result.push_back(m.Name().str());
        return result;
    }
};

TEST_F(ReflectionMembers, OrderIsPropertiesThenFieldsOwnBeforeBase)
{
    const auto ring = type_of<Ring>();
    // Title can be looked up on Shape, the topmost base of Ring, yet it stands ahead of all the
    // fields: properties of the whole chain come first, and own-before-base applies within each
    // group.
    EXPECT_EQ(names(reflection::get_member_array(ring, false)),
              (std::vector<std::string>{"Closed", "Title", "thickness", "marks", "named", "radius", "leaves", "color",
                                        "name", "position", "weight"}));
    // With true the list is the same except that weight is left out.
    EXPECT_EQ(names(reflection::get_member_array(ring, true)),
              (std::vector<std::string>{"Closed", "Title", "thickness", "marks", "named", "radius", "leaves", "color",
                                        "name", "position"}));
    // Subclass and base number their members from 1: the last listed wins.
    const auto tagOne = reflection::get_member_by_tag(ring, 1);
    EXPECT_EQ(tagOne.Name(), "name");
    EXPECT_EQ(tagOne.Type(), string_type());
    EXPECT_EQ(reflection::get_member_by_tag(ring, 3).Name(), "weight");
    EXPECT_EQ(reflection::get_member_by_tag(ring, 4).Name(), "Title");
    // An unknown number gives a null member instead of an exception, so callers must test IsNull
    // before using the result.
    EXPECT_TRUE(reflection::get_member_by_tag(ring, 99).IsNull());
    EXPECT_TRUE(reflection::get_member_array(Object(), false).Length() == 0);
}

TEST_F(ReflectionMembers, DeclaringCostsNothingPerInstanceAndListsAreBuiltOnce)
{
    // The declaration adds no data and no virtual table to the record.
    static_assert(sizeof(Point_s) == 3 * sizeof(int32_t));
    // Both properties would be lost if the declaration added a virtual function or a member that
    // is not trivially copyable.
    static_assert(std::is_trivially_copyable_v<Point_s>);
    static_assert(!std::is_polymorphic_v<Point_s>);
    // Field numbers are constants, available to code generated at compile time.
    static_assert(static_cast<const record_decl::Item<1, record_decl::Field<&Point_s::y>>&>(
                      type_build::declaration<Point_s>.members)
                      .value.tag == 2);
    const auto first = reflection::get_member_array(type_of<Ring>(), false);
    const auto second = reflection::get_member_array(type_of<Ring>(), false);
    // Both calls hand out the same array, so a caller that altered its elements would alter them
    // for the others too.
    EXPECT_TRUE(first.same_instance(second));
    // Compares addresses, not contents: the reference has to lead to one lasting entry per type.
    EXPECT_EQ(&reflection::get_cached_type(type_of<Ring>()), &reflection::get_cached_type(type_of<Ring>()));
}

TEST_F(ReflectionMembers, LookUpByNameIncludingFormerNames)
{
    const auto circle = type_of<Circle>();
    EXPECT_EQ(reflection::get_member_by_name(circle, "Title").Tag(), 4);
    // A former name leads to the member under its present name, so text that still says caption
    // reaches Title.
    EXPECT_EQ(reflection::get_member_by_name(circle, "caption").Name(), "Title");
    // A former name that another member bears as its own finds that member.
    EXPECT_EQ(reflection::get_member_by_name(circle, "name").Name(), "name");
    const auto missing = reflection::get_member_by_name(circle, "nothing");
    EXPECT_TRUE(missing.IsNull());
    EXPECT_TRUE(missing.DefaultValue().is_null());
    EXPECT_TRUE(reflection::get_member_by_name(circle, String()).IsNull());
    // A null object throws here, whereas get_member_array answers it with an empty list.
    EXPECT_THROW(reflection::get_member_by_name(Object(), "name"), NullReferenceException);
}

TEST_F(ReflectionMembers, MemberDescriptionAndDefaults)
{
    const auto radius = reflection::get_member_by_name(type_of<Circle>(), "radius");
    EXPECT_EQ(radius.DisplayName(), "Radius (units)");
    EXPECT_EQ(radius.Type(), type_of<Fix>());
    // The default is the value a new Circle has in this member, not the zero of its type.
    EXPECT_EQ(unbox<Fix>(radius.DefaultValue()), Fix::One);
    const auto leaves = reflection::get_member_by_name(type_of<Circle>(), "leaves");
    // Without a display name of its own, a member shows its plain name.
    EXPECT_EQ(leaves.DisplayName(), "leaves");
    EXPECT_TRUE(leaves.IsList());
    EXPECT_TRUE(leaves.DefaultValue().is_null());
    // The default of a member of an abstract type comes from its first concrete class.
    const auto title = reflection::get_member_by_name(type_of<Shape>(), "Title");
    EXPECT_EQ(unbox<String>(title.DefaultValue()), "untitled");

    auto circle = std::make_shared<Circle>();
    const Object obj = box(circle);
    // The member was looked up on Shape but is applied to a Circle, which is allowed because the
    // object derives from it. The box shares the record, so the write shows through circle below.
    title.set_value(obj, box(String("round")));
    EXPECT_EQ(circle->Title(), "round");
    EXPECT_EQ(circle->titleWrites, 1);  // the setter ran
    EXPECT_EQ(title.get_value<String>(obj), "round");
    EXPECT_TRUE(radius.is_default_value(box(Fix::One)));
    EXPECT_FALSE(radius.is_default_value(box(Fix::Zero)));
    // The default of leaves is null, but an empty list counts as default too; the next line
    // expects the same of an empty string.
    EXPECT_TRUE(leaves.is_default_value(box(List<std::shared_ptr<Leaf>>::make())));
    EXPECT_TRUE(reflection::get_member_by_name(type_of<Shape>(), "name").is_default_value(box(String(""))));
    // The two failures differ: an object that lacks the member is an ArgumentException, a value of
    // the wrong type an InvalidCastException. An Int32 is not converted to Fix.
    EXPECT_THROW(radius.set_value(box(std::make_shared<Leaf>()), box(Fix::One)), ArgumentException);
    EXPECT_THROW(radius.set_value(obj, box(int32_t{3})), InvalidCastException);
}

TEST_F(ReflectionMembers, ArrayOfDerivedElementsBecomesArrayOfDeclaredElements)
{
    auto holder = std::make_shared<ShapeHolder>();
    Array<std::shared_ptr<Circle>> circles{std::make_shared<Circle>(), std::make_shared<Circle>()};
    // The boxed value is an array of Circle pointers and the member is declared with another
    // element type, so a new array has to be built on assignment.
    reflection::get_member_by_name(type_of<ShapeHolder>(), "shapes").set_value(box(holder), box(circles));
    ASSERT_EQ(holder->shapes.Length(), 2);
    // The elements are carried over as the same instances, not cloned.
    EXPECT_EQ(holder->shapes[1].get(), circles[1].get());
}

TEST_F(ReflectionMembers, TypeNamesAndKinds)
{
    EXPECT_EQ(type_of<Circle>()->fullName, "Circle");
    EXPECT_EQ(type_of<int32_t>()->fullName, "System.Int32");
    EXPECT_EQ(type_of<Array<int32_t>>()->fullName, "System.Int32[]");
    // The argument of a generic type appears without its namespace, unlike the element of an array
    // in the line above.
    EXPECT_EQ(type_of<List<int32_t>>()->fullName, "System.Collections.Generic.List<Int32>");
    EXPECT_EQ(type_of<List<int32_t>>()->name, "List`1");
    EXPECT_EQ((type_of<KeyValue_s<String, Fix>>()->fullName), "KeyValue_s<String,Fix>");
    // A DicoList enumerates key-value pairs, so its element type is the pair; the Dictionary
    // further down reports its value type instead and gives the key through a separate call.
    EXPECT_EQ((type_of<DicoList<String, int32_t>>()->elementType), (type_of<KeyValue_s<String, int32_t>>()));
    EXPECT_EQ(reflection::get_full_name_without_namespace(type_of<int32_t>()), "Int32");

    // Enumerations and strings count as primitive here, so code that branches on is_primitive
    // handles them as single values.
    EXPECT_TRUE(reflection::is_primitive(type_of<ColorEnum>()));
    EXPECT_TRUE(reflection::is_primitive(string_type()));
    EXPECT_TRUE(reflection::is_struct(type_of<Fix>()));
    EXPECT_TRUE(reflection::is_class(type_of<Shape>()));
    // Kinds do not follow from each other: a DicoList is a list but not a class, and a Dictionary
    // is a collection but not a list.
    EXPECT_FALSE(reflection::is_class(type_of<DicoList<String, int32_t>>()));
    EXPECT_TRUE(reflection::is_list(type_of<DicoList<String, int32_t>>()));
    EXPECT_TRUE(reflection::is_collection(type_of<Dictionary<String, int32_t>>()));
    EXPECT_FALSE(reflection::is_list(type_of<Dictionary<String, int32_t>>()));
    EXPECT_TRUE(reflection::can_be_cast_to(type_of<Ring>(), type_of<Shape>()));
    EXPECT_FALSE(reflection::can_be_cast_to(type_of<Shape>(), type_of<Ring>()));
    // A null target type answers false rather than throwing.
    EXPECT_FALSE(reflection::can_be_cast_to(type_of<Shape>(), nullptr));
    EXPECT_EQ(reflection::get_collection_element_type(type_of<Dictionary<String, Fix>>()), type_of<Fix>());
    EXPECT_EQ(reflection::get_collection_element_key_type(type_of<Dictionary<String, Fix>>()), string_type());
    // Asking a type that is no collection for its element type throws, while asking a value of
    // that type for its count gives 0.
    EXPECT_THROW(reflection::get_collection_element_type(type_of<Fix>()), Exception);
    EXPECT_EQ(reflection::get_collection_count(box(Array<int32_t>{1, 2})), 2);
    EXPECT_EQ(reflection::get_collection_count(box(Fix::One)), 0);
    EXPECT_EQ(reflection::get_topmost_base_type(type_of<Ring>()), type_of<Shape>());
    // Index 2 holds the value 5, so positions in enumValues must not be taken for enumeration
    // values.
    EXPECT_EQ(type_of<ColorEnum>()->enumValues[2].value, 5);
    EXPECT_EQ(type_of<ColorEnum>()->enumValues[2].name, "blue");
}

TEST_F(ReflectionMembers, DisplayAndNiceNames)
{
    // The cast selects the overload for types; the next line covers the one for objects.
    EXPECT_EQ(reflection::get_display_name(static_cast<const Type*>(nullptr)), "null");
    EXPECT_EQ(reflection::get_display_name(Object()), "null");
    EXPECT_EQ(reflection::get_display_name(type_of<List<int32_t>>()), "<Int32>");
    EXPECT_EQ(reflection::get_display_name(type_of<Square>()), "Square shape");
    EXPECT_EQ(reflection::get_display_name(type_of<Circle>()), "Circle");
    auto leaf = std::make_shared<Leaf>();
    leaf->label = "Run";
    // An INamed object shows its own label, so the result depends on the instance and not just on
    // its type.
    EXPECT_EQ(reflection::get_display_name(box(leaf)), "Run");  // INamed
    EXPECT_EQ(reflection::get_display_name(box(std::make_shared<Ring>())), "Ring");
    // The nice form differs from fullName: an array is spelled as System.Array with its element in
    // angle brackets, and arguments keep their namespaces.
    EXPECT_EQ(reflection::get_nice_full_name(type_of<Array<int32_t>>()), "System.Array <System.Int32>");
    EXPECT_EQ((reflection::get_nice_full_name(type_of<KeyValue_s<String, Fix>>())), "KeyValue_s <System.String, Fix>");
}

TEST_F(ReflectionMembers, RegistryLookUpsAndDerivedClasses)
{
    EXPECT_EQ(reflection::get_type_by_full_name("Ring"), type_of<Ring>());
    EXPECT_EQ(reflection::get_type_by_full_name("Nope"), nullptr);
    // Asked twice on purpose: a second miss must answer null just like the first.
    EXPECT_EQ(reflection::get_type_by_full_name("Nope"), nullptr);
    EXPECT_EQ(reflection::get_type_by_full_name_without_namespace("Square"), type_of<Square>());
    try {
        reflection::get_type_by_full_name_without_namespace("Nope");
        // Reached only if the lookup did not throw; unlike the lookup by full name, this one
        // reports a miss as an exception.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Can not find type Nope");
    }

    std::vector<std::string> derived;
    for (const auto& d : reflection::get_instantiable_derived_class_array(type_of<Shape>())) {
        EXPECT_EQ(d.tag, 0);
        derived.push_back(d.type->fullName.str());
    }
    // Shape is abstract and therefore absent. The order matters, as Circle in first place is also
    // what create_instance picks for Shape.
    EXPECT_EQ(derived, (std::vector<std::string>{"Circle", "Ring", "Square"}));
    EXPECT_EQ(reflection::get_instantiable_derived_class_array(type_of<Ring>()).Length(), 1);

    const auto models = reflection::get_all_model_type_array();
    std::vector<std::string> modelNames;
    for (const Type* t : models) modelNames.push_back(t->fullName.str());
    // Other tests of the process may have registered model roots before these.
    EXPECT_NE(std::find(modelNames.begin(), modelNames.end(), "Shape"), modelNames.end());
    EXPECT_NE(std::find(modelNames.begin(), modelNames.end(), "Point_s"), modelNames.end());
    // Being registered does not make a record a model root: Scene must not be listed.
    EXPECT_EQ(std::find(modelNames.begin(), modelNames.end(), "Scene"), modelNames.end());
}

TEST_F(ReflectionMembers, CreateInstance)
{
    // A string type yields null even when a source object is passed along.
    EXPECT_TRUE(reflection::create_instance(string_type(), box(std::make_shared<Leaf>())).is_null());
    const Object array = reflection::create_instance(type_of<Array<int32_t>>());
    EXPECT_EQ(unbox<Array<int32_t>>(array).Length(), 0);
    // An abstract type without a source: its first concrete class.
    EXPECT_EQ(reflection::create_instance(type_of<Shape>()).type(), type_of<Circle>());
    EXPECT_EQ(unbox<Fix>(reflection::create_instance(type_of<Fix>())), Fix::Zero);

    auto a = std::make_shared<CommandA>();
    a->amount = 4;
    a->speed = Fix::from_int(2);
    a->target = std::make_shared<Leaf>();
    // Creating from a source of another type copies the members that both have under the same name
    // and type; the rest keep what a new CommandB starts with.
    const auto b = unbox<std::shared_ptr<CommandB>>(reflection::create_instance(type_of<CommandB>(), box(a)));
    EXPECT_EQ(b->amount, Fix::Zero);  // Int32 is not carried into Fix
    EXPECT_EQ(b->speed, Fix::from_int(2));
    EXPECT_EQ(b->target.get(), a->target.get());  // shared, not copied
    EXPECT_EQ(b->extra, 9);
}

TEST_F(ReflectionMembers, InsertAndRemoveElements)
{
    const Type* intArray = type_of<Array<int32_t>>();
    // Inserting into a null array creates it, and index -1 means at the end.
    const Object one = reflection::insert_element(Object(), intArray, -1, box(int32_t{5}));
    EXPECT_EQ(unbox<Array<int32_t>>(one)[0], 5);
    const Object two = reflection::insert_element(one, intArray, 0, box(int32_t{3}));
    // begin and end come from two separate unbox calls, which works because both arrays refer to
    // the same element storage.
    EXPECT_EQ((std::vector<int32_t>(unbox<Array<int32_t>>(two).begin(), unbox<Array<int32_t>>(two).end())),
              (std::vector<int32_t>{3, 5}));
    // For removal -1 means the last element, so 5 goes and 3 stays.
    EXPECT_EQ(unbox<Array<int32_t>>(reflection::remove_element(two, intArray, -1))[0], 3);

    const Type* intList = type_of<List<int32_t>>();
    const Object list = reflection::insert_element(Object(), intList, -1, box(int32_t{7}));
    const Object same = reflection::insert_element(list, intList, -1, box(int32_t{8}));
    // A list is changed in place and returned as the same instance, so list now holds 7 and 8.
    // Callers should still use the returned object, because inserting into null yields a new one.
    EXPECT_TRUE(same.same_instance(list));
    EXPECT_EQ(unbox<List<int32_t>>(reflection::remove_element(list, intList, 0))[0], 8);
    // Removal does not accept null, although insertion does.
    EXPECT_THROW(reflection::remove_element(Object(), intList, 0), NullReferenceException);

    const Object copied = reflection::create_list(intArray, box(List<int32_t>{1, 2, 3}));
    EXPECT_EQ(unbox<Array<int32_t>>(copied)[2], 3);
    // The number passed becomes the capacity of the new list.
    EXPECT_EQ(unbox<List<int32_t>>(reflection::create_list_instance(intList, 9)).Capacity(), 9);
}

}  // namespace
