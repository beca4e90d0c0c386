#pragma once
// The test record family as the protobuf type model knows it: the records of
// support/test_records.h that hold only persisted member kinds (Scene does
// not: it has a double, a char, a keyed list and a list of lists), plus
// records that the wire tests need: every scalar kind (AllKinds), a family
// whose level takes members from a class that is no level (Tool <- ToolBase
// <- Hammer), a class derived from a level but never registered (Mallet), and
// a record that holds a member declared with a subclass type.
// register_proto_test_family() adds them to the type model;
// register_proto_test_records() also registers them (and the test records)
// with reflection. Header-only so that the fuzz targets can use it too.

#include "persistence/proto_registration.h"
#include "persistence/reflection.h"
#include "test_records.h"  // relative: the fuzz targets include this header by path

struct AllKinds {
    int32_t i32 = 0;
    int16_t i16 = 0;
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    bool flag = false;
    ColorEnum color = ColorEnum::red;
    float single = 0;
    String text;
    Array<uint8_t> blob;
    Fix fix;
    Point_s point;
    Array<int32_t> numbers = Array<int32_t>(4);
    List<float> singles;
    List<ColorEnum> colors;
    Array<String> names;
    List<Point_s> points;
    Dictionary<int32_t, int32_t> countById;
    Dictionary<String, String> textById;
    Dictionary<String, List<Point_s>> pointsByName;
    Dictionary<String, Dictionary<String, String>> textByIdByLanguage;
    std::shared_ptr<Circle> circle;  // declared with a subclass
    std::shared_ptr<Shape> shape;
};
KEX_CLASS(AllKinds,
    KEX_FIELD(1, i32),
    KEX_FIELD(2, i16),
    KEX_FIELD(3, u8),
    KEX_FIELD(4, u16),
    KEX_FIELD(5, u32),
    KEX_FIELD(6, i64),
    KEX_FIELD(7, u64),
    KEX_FIELD(8, flag),
    KEX_FIELD(9, color),
    KEX_FIELD(10, single),
    KEX_FIELD(11, text),
    KEX_FIELD(12, blob),
    KEX_FIELD(13, fix),
    KEX_FIELD(14, point),
    KEX_FIELD(15, numbers),
    KEX_FIELD(16, singles),
    KEX_FIELD(17, colors),
    KEX_FIELD(18, names),
    KEX_FIELD(19, points),
    KEX_FIELD(20, countById),
    KEX_FIELD(21, textById),
    KEX_FIELD(22, pointsByName),
    KEX_FIELD(23, textByIdByLanguage),
    KEX_FIELD(24, circle),
    KEX_FIELD(25, shape),
    KEX_PROTO_ROOT)

class Tool {
public:
    virtual ~Tool() = default;
    String name;
};
KEX_CLASS(Tool,
    KEX_FIELD(1, name),
    KEX_PROTO_ROOT)

// Shared by the tool classes; no level: its members join each level below it.
class ToolBase : public Tool {
public:
    int32_t power = 0;
};
KEX_DERIVED_CLASS(ToolBase, Tool,
    KEX_FIELD(3, power))

class Hammer : public ToolBase {
public:
    int32_t weight = 0;
    int32_t grip = 0;
};
KEX_SUBCLASS(Hammer, ToolBase, 10,
    KEX_FIELD(1, weight),
    KEX_FIELD(5, grip))

// Derives from a persisted class but has no subclass field number.
class Mallet : public Hammer {};
KEX_DERIVED_CLASS(Mallet, Hammer)

inline void register_proto_test_family()
{
    register_proto_types<Point_s, ColorEnum, Leaf, Shape, Circle, Ring, Square, ShapeHolder, CommandA, CommandB, AllKinds,
                         Tool, Hammer, KeyValue_s<String, String>>();
}

inline void register_proto_test_records()
{
    register_test_records();
    reflection::register_types<AllKinds, Tool, ToolBase, Hammer, Mallet>();
    register_proto_test_family();
}

// An AllKinds with every member set, collections holding missing and empty
// elements, and class members of subclasses.
inline std::shared_ptr<AllKinds> populated_all_kinds()
{
    auto kinds = std::make_shared<AllKinds>();
    kinds->i32 = -5;
    kinds->i16 = -32768;
    kinds->u8 = 255;
    kinds->u16 = 65535;
    kinds->u32 = 0xFFFFFFFFu;
    kinds->i64 = INT64_MIN;
    kinds->u64 = UINT64_MAX;
    kinds->flag = true;
    kinds->color = ColorEnum::blue;
    kinds->single = -1.5f;
    kinds->text = "h\xC3\xA9";
    kinds->blob = Array<uint8_t>{0, 1, 255};
    kinds->fix = Fix(-7);
    kinds->point = Point_s{Fix(1), Fix(2)};
    kinds->numbers = Array<int32_t>{3, -4};
    kinds->singles = List<float>{0.25f};
    kinds->colors = List<ColorEnum>{ColorEnum::green, ColorEnum::red};
    kinds->names = Array<String>{"a", "", "c"};
    kinds->points = List<Point_s>{Point_s{Fix(3), Fix(4)}};
    kinds->countById = Dictionary<int32_t, int32_t>::make();
    kinds->countById.Add(0, 9);
    kinds->countById.Add(-2, 0);
    kinds->textById = Dictionary<String, String>::make();
    kinds->textById.Add("k", String());
    kinds->pointsByName = Dictionary<String, List<Point_s>>::make();
    kinds->pointsByName.Add("p", List<Point_s>{Point_s{Fix(5), Fix(6)}, Point_s{}});
    kinds->textByIdByLanguage = Dictionary<String, Dictionary<String, String>>::make();
    auto inner = Dictionary<String, String>::make();
    inner.Add("hello", "bonjour");
    inner.Add("bye", "salut");
    kinds->textByIdByLanguage.Add("fr", inner);
    auto ring = std::make_shared<Ring>();
    ring->name = "ring";
    ring->leaves = List<std::shared_ptr<Leaf>>{std::make_shared<Leaf>()};
    ring->named = Dictionary<String, std::shared_ptr<Leaf>>::make();
    ring->named.Add("none", nullptr);
    ring->set_Closed(false);
    kinds->circle = ring;
    auto square = std::make_shared<Square>();
    square->side = Fix(3);
    kinds->shape = square;

    return kinds;
}
