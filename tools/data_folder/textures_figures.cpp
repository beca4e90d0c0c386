/*
 * Turns a look and a pose into one painted frame, with whole numbers only. The pose's angles go
 * through a small sine table to place the joints, from the hip outwards, and the painting then
 * connects those joints with thick limbs and ellipses. Lengths are scaled by the look's size
 * before they place a joint.
 */
#include "data_folder/textures_figures.h"

#include <array>
#include <cstddef>

namespace textures {

namespace {

// sin of 0, 5, ..., 90 degrees in 1/1024.
constexpr std::array<int32_t, 19> sineTable{0,   89,  178, 265, 350, 433, 512,  587,  658, 724,
                                            784, 839, 887, 928, 962, 989, 1008, 1020, 1024};

// Brings the angle into 0 to 359 first, since % keeps a negative sign, then folds it onto the
// table's quarter turn. For example, -10 becomes 350 and gives -sineTable[2], which is -178.
int32_t sine(int32_t degrees)
{
    int32_t a = ((degrees % 360) + 360) % 360;
    // Adding 2 before the division rounds to the nearest 5; 358 and 359 round up to 360, which the
    // last % turns back into 0.
    a = (a + 2) / 5 * 5 % 360;
    if (a <= 90) return sineTable[static_cast<size_t>(a / 5)];
    if (a <= 180) return sineTable[static_cast<size_t>((180 - a) / 5)];
    if (a <= 270) return -sineTable[static_cast<size_t>((a - 180) / 5)];
    return -sineTable[static_cast<size_t>((360 - a) / 5)];
}

int32_t cosine(int32_t degrees)
{
    return sine(degrees + 90);
}

// The end of a limb of `length` from `from` at a limb angle (0 down, 90 forward).
Point limb_end(Point from, int32_t degrees, int32_t length)
{
    // Multiplying first keeps the precision until the division, which drops the fraction toward
    // zero: 13 pixels at 30 degrees go 6 forward and 11 down.
    return {from.x + length * sine(degrees) / 1024, from.y + length * cosine(degrees) / 1024};
}

int32_t scaled(const Look& look, int32_t length)
{
    return length * look.sizePercent / 100;
}

// Back limbs stand in the figure's shade.
Rgb shaded(Rgb colour)
{
    return {colour.r * 3 / 4, colour.g * 3 / 4, colour.b * 3 / 4};
}

// Paints the skin first, the headgear over it and the eye last, so that no headgear can hide the
// eye.
void paint_head(Canvas& canvas, const Look& look, const Skeleton& body)
{
    const int32_t radius = scaled(look, 7);
    canvas.ellipse(body.head, radius, radius + 1, look.skin);
    switch (look.head) {
    case HeadShape::round:  // hair over the back and top of the head
        canvas.ellipse({body.head.x - 2, body.head.y - 3}, radius - 1, radius / 2 + 1, look.accent);
        break;
    case HeadShape::helmet:
        canvas.rect(body.head.x - radius, body.head.y - radius - 1, radius * 2 + 1, radius, look.accent, 300, 180);
        break;
    case HeadShape::hood:
        canvas.polygon({{body.head.x - radius - 1, body.head.y + 2},
                        {body.head.x - 2, body.head.y - radius - 6},
                        {body.head.x + radius, body.head.y - 2},
                        {body.head.x + 2, body.head.y - 3}},
                       look.accent, 280, 170);
        break;
    }
    // The eye, on the side the figure faces.
    const Rgb eye{20, 20, 30};
    canvas.set(body.head.x + radius / 2 + 1, body.head.y - 1, eye);
    canvas.set(body.head.x + radius / 2 + 1, body.head.y, eye);
}

}  // namespace

Skeleton skeleton(const Look& look, const Pose& pose)
{
    Skeleton body;
    const int32_t legs = scaled(look, 17);
    // Straight legs end on row 94 at every size: at 100 percent the hip is on row 60, and 60 + 17
    // + 17 = 94.
    body.hip = {frameWidth / 2 + pose.hip.x, frameHeight - 2 - 2 * legs + pose.hip.y};
    const int32_t torso = scaled(look, 22);
    // The torso's angle counts from upright, so y is subtracted here where limb_end adds it. At 5
    // degrees, 22 pixels put the neck 21 above the hip and 1 forward.
    body.neck = {body.hip.x + torso * sine(pose.torso) / 1024, body.hip.y - torso * cosine(pose.torso) / 1024};
    const int32_t neck = scaled(look, 8);
    body.head = {body.neck.x + neck * sine(pose.torso) / 1024, body.neck.y - neck * cosine(pose.torso) / 1024};
    const Point shoulder{body.neck.x + (body.hip.x - body.neck.x) / 8, body.neck.y + (body.hip.y - body.neck.y) / 8};
    const int32_t upperArm = scaled(look, 13);
    const int32_t forearm = scaled(look, 12);
    // Each angle is measured from straight down, not from the limb before it, so turning an upper
    // arm moves the hand without turning the forearm.
    body.backElbow = limb_end(shoulder, pose.backUpperArm, upperArm);
    body.backHand = limb_end(body.backElbow, pose.backForearm, forearm);
    body.frontElbow = limb_end(shoulder, pose.frontUpperArm, upperArm);
    body.frontHand = limb_end(body.frontElbow, pose.frontForearm, forearm);
    body.backKnee = limb_end(body.hip, pose.backThigh, legs);
    body.backFoot = limb_end(body.backKnee, pose.backShin, legs);
    body.frontKnee = limb_end(body.hip, pose.frontThigh, legs);
    body.frontFoot = limb_end(body.frontKnee, pose.frontShin, legs);
    return body;
}

Canvas paint_figure(const Look& look, const Pose& pose)
{
    Canvas canvas(frameWidth, frameHeight);
    const Skeleton body = skeleton(look, pose);
    // Unlike the lengths, the radii ignore sizePercent, so a taller look has to set thicker ones
    // itself to keep its proportions.
    const int32_t limb = look.limbRadius;
    canvas.limb(body.neck, body.backElbow, limb, shaded(look.top));
    canvas.limb(body.backElbow, body.backHand, limb - 1, shaded(look.skin));
    canvas.ellipse(body.backHand, limb, limb, shaded(look.skin));
    canvas.limb(body.hip, body.backKnee, limb + 1, shaded(look.bottom));
    canvas.limb(body.backKnee, body.backFoot, limb, shaded(look.bottom));
    canvas.ellipse({body.backFoot.x + 2, body.backFoot.y}, limb + 1, limb - 1, shaded(look.shoes));
    canvas.limb(body.hip, body.neck, look.torsoRadius, look.top);
    canvas.ellipse(body.hip, look.torsoRadius, look.torsoRadius / 2 + 1, look.bottom);  // the belt and hips
    paint_head(canvas, look, body);
    canvas.limb(body.hip, body.frontKnee, limb + 1, look.bottom);
    canvas.limb(body.frontKnee, body.frontFoot, limb, look.bottom);
    canvas.ellipse({body.frontFoot.x + 2, body.frontFoot.y}, limb + 1, limb - 1, look.shoes);
    // The front arm comes last, so a hand raised to the face covers it.
    canvas.limb(body.neck, body.frontElbow, limb, look.top);
    canvas.limb(body.frontElbow, body.frontHand, limb - 1, look.skin);
    canvas.ellipse(body.frontHand, limb, limb, look.skin);
    return canvas;
}

}  // namespace textures
