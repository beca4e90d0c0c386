#pragma once
// A small family of records for the tests of the record model: a value
// record, an enumeration, a one-level class, a three-level family with an
// abstract root (Shape <- Circle <- Ring, and Shape <- Square), a record that
// holds every member kind (Scene), and pairs of records for create_instance
// with a source. register_test_records() registers them in a fixed order.

#include "core/array.h"
#include "persistence/dico_list.h"
#include "core/dictionary.h"
#include "core/fix.h"
#include "core/list.h"
#include "core/named.h"
#include "core/string.h"
#include "core/record.h"

#include <memory>

struct Point_s {
    Fix x;
    Fix y;
    int32_t untagged = 0;  // no field number: never copied or compared
};
KEX_STRUCT(Point_s,
    KEX_FIELD(1, x),
    KEX_FIELD(2, y))

enum class ColorEnum : int32_t { red, green, blue = 5 };
KEX_ENUM(ColorEnum, red, green, blue)

class Leaf : public INamed {
public:
    int32_t count = 0;
    String label;
    String Name() const override { return label; }
};
KEX_CLASS(Leaf,
    KEX_FIELD(1, count),
    KEX_FIELD(2, label))

class Shape {
public:
    virtual ~Shape() = 0;
    String name;
    Point_s position;
    int32_t weight = 7;
    // A property with a side effect: writing it also counts the writes.
    String Title() const { return _title; }
    void set_Title(String value)
    {
        _title = std::move(value);
        ++titleWrites;
    }
    int32_t titleWrites = 0;

private:
    String _title = "untitled";
};
inline Shape::~Shape() = default;
KEX_CLASS(Shape,
    KEX_FIELD(1, name),
    KEX_FIELD(2, position),
    KEX_FIELD(3, weight).yaml(false),
    KEX_PROPERTY(4, Title).previous_names("caption", "name"),
    KEX_PROTO_ROOT)

class Circle : public Shape {
public:
    Fix radius = Fix::One;
    List<std::shared_ptr<Leaf>> leaves;
    ColorEnum color = ColorEnum::green;
};
KEX_SUBCLASS(Circle, Shape, 10,
    KEX_FIELD(1, radius).label("Radius (units)"),
    KEX_FIELD(2, leaves),
    KEX_FIELD(3, color))

class Ring : public Circle {
public:
    Fix thickness;
    Array<int32_t> marks;
    Dictionary<String, std::shared_ptr<Leaf>> named;
    bool Closed() const { return _closed; }
    void set_Closed(bool value) { _closed = value; }

private:
    bool _closed = true;
};
KEX_SUBCLASS(Ring, Circle, 20,
    KEX_FIELD(1, thickness),
    KEX_FIELD(2, marks),
    KEX_FIELD(3, named),
    KEX_PROPERTY(4, Closed))

class Square : public Shape {
public:
    Fix side;
};
KEX_SUBCLASS(Square, Shape, 11,
    KEX_FIELD(1, side),
    KEX_TYPE_LABEL("Square shape"))

class Scene {
public:
    std::shared_ptr<Shape> main;
    std::shared_ptr<Shape> second;
    Array<std::shared_ptr<Shape>> shapeArray;
    List<Point_s> points;
    Array<Point_s> pointArray;
    std::shared_ptr<DicoList<String, std::shared_ptr<Leaf>>> leafByName;
    Dictionary<String, int32_t> scores;
    List<List<int32_t>> grid;
    Array<String> tags;
    float ratio = 0.5f;
    double precise = 0.25;
    int64_t big = 0;
    uint8_t small = 0;
    char16_t letter = u'a';
    std::shared_ptr<Leaf> leaf;
    Point_s origin;
};
KEX_CLASS(Scene,
    KEX_FIELD(1, main),
    KEX_FIELD(2, second),
    KEX_FIELD(3, shapeArray),
    KEX_FIELD(4, points),
    KEX_FIELD(5, pointArray),
    KEX_FIELD(6, leafByName),
    KEX_FIELD(7, scores),
    KEX_FIELD(8, grid),
    KEX_FIELD(9, tags),
    KEX_FIELD(10, ratio),
    KEX_FIELD(11, precise),
    KEX_FIELD(12, big),
    KEX_FIELD(13, small),
    KEX_FIELD(14, letter),
    KEX_FIELD(15, leaf),
    KEX_FIELD(16, origin))

// Two records with same-named members, for create_instance with a source.
class CommandA {
public:
    int32_t amount = 0;
    Fix speed;
    std::shared_ptr<Leaf> target;
    String text;
};
KEX_CLASS(CommandA,
    KEX_FIELD(1, amount),
    KEX_FIELD(2, speed),
    KEX_FIELD(3, target),
    KEX_FIELD(4, text))

class CommandB {
public:
    Fix amount;  // same name, another type: never carried over
    Fix speed;
    std::shared_ptr<Leaf> target;
    int32_t extra = 9;
};
KEX_CLASS(CommandB,
    KEX_FIELD(1, amount),
    KEX_FIELD(2, speed),
    KEX_FIELD(3, target),
    KEX_FIELD(4, extra))

// A record whose arrays take elements of a derived class.
class ShapeHolder {
public:
    Array<std::shared_ptr<Shape>> shapes;
};
KEX_CLASS(ShapeHolder,
    KEX_FIELD(1, shapes))

void register_test_records();
