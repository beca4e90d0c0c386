#pragma once
// ISlopePositioned: the horizontal position (world units) by which slope
// ordering compares a drawable with a sloped neighbour. Decor sprites give
// their position, physical objects, animated sprites and robot joints their
// sprite's. A drawable without it that meets a sloped neighbour whose bounds
// it touches cannot be ordered: a programming error
// (NotImplementedException).

class ISlopePositioned {
public:
    virtual ~ISlopePositioned() = default;
    virtual float SlopeX() const = 0;
};
