// Two members of one declaration under one field number would write two
// fields a reader cannot tell apart: the descriptor refuses them when it is
// made, naming the type and both members. Levels of a family keep their own
// numbers, so a subclass may reuse its base's.
#include "persistence/type_definition.h"
#include "persistence/type_of.h"
#include "support/test_records.h"

#include <gtest/gtest.h>

struct TwiceNumbered_s {
    int32_t first = 0;
    String second;
};
KEX_STRUCT(TwiceNumbered_s,
    KEX_FIELD(1, first),
    KEX_FIELD(1, second))

class TwiceNumberedKind : public Shape {
public:
    Fix width;
    bool Open() const { return _open; }
    void set_Open(bool value) { _open = value; }

private:
    bool _open = false;
};
KEX_SUBCLASS(TwiceNumberedKind, Shape, 30,
    KEX_FIELD(2, width),
    KEX_PROPERTY(2, Open))

namespace {

template <class T>
std::string describing_error()
{
    try {
        type_of<T>();
    } catch (const InvalidOperationException& e) {
        return e.message();
    }
    return "described";
}

TEST(FieldNumberCheck, TwoOwnMembersUnderOneNumberAreRefusedByName)
{
    EXPECT_EQ(describing_error<TwiceNumbered_s>(), "Field number 1 is declared twice by TwiceNumbered_s: 'first' and 'second'");
    EXPECT_EQ(describing_error<TwiceNumberedKind>(), "Field number 2 is declared twice by TwiceNumberedKind: 'width' and 'Open'");
}

TEST(FieldNumberCheck, LevelsOfAFamilyMayShareNumbers)
{
    // Shape, Circle and Ring each declare a field 1.
    EXPECT_EQ(describing_error<Ring>(), "described");
    EXPECT_EQ(type_of<Ring>()->wire.find(1)->offset, type_of<Ring>()->ownMembers[0].offset);
}

}  // namespace

KEX_DEFINE_TYPES(TwiceNumbered_s, TwiceNumberedKind)
