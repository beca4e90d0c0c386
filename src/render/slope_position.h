#pragma once
// ISlopePositioned: the horizontal position (world units) by which slope
// ordering compares a drawable with a sloped neighbour, for kinds beyond
// those slope ordering knows (animated sprites, physical objects and robot
// joints give their sprite's x, decor sprites their own). A drawable with
// no position that meets a sloped neighbour whose bounds it touches cannot
// be ordered: a programming error (NotImplementedException).

class ISlopePositioned {
public:
    virtual ~ISlopePositioned() = default;
    virtual float SlopeX() const = 0;
};
