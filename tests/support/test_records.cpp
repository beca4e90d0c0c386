#include "support/test_records.h"

#include "persistence/reflection.h"

void register_test_records()
{
    reflection::register_types<Point_s, ColorEnum, Leaf, Shape, Circle, Ring, Square, Scene, CommandA, CommandB,
                               ShapeHolder>();
}
