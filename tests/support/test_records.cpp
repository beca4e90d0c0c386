/*
 * Lists the sample records for type definition and again for registration, in one order: Shape
 * before Circle, Circle before Ring.
 */
#include "support/test_records.h"

#include "persistence/reflection.h"
#include "persistence/type_definition.h"
KEX_DEFINE_TYPES(Point_s, ColorEnum, Leaf, Shape, Circle, Ring, Square, Scene, CommandA, CommandB, ShapeHolder)


void register_test_records()
{
    reflection::register_types<Point_s, ColorEnum, Leaf, Shape, Circle, Ring, Square, Scene, CommandA, CommandB,
                               ShapeHolder>();
}
