#pragma once
// Feedbacks, controller rumbles and full-screen effects. FeedbackData and
// FullScreenEffectData are so far only the record kinds that assets are
// cached, referenced and found by type name under; their persisted members
// come with their record family, and until then reading one skips every
// stored field.
//
// ControllerRumbleData: a rumble asset (or a rumble inline in a feedback).
// Its one rumble drives the two motors of a pad: the "fat", low-frequency
// (left) one and the "thin", high-frequency (right) one, each for a number of
// 1/60 s ticks at an intensity from 0 to 1, shaped by an envelope. A new
// record holds a rumble with every member 0. Immutable once read, like every
// data asset.

#include "persistence/record.h"

#include <cstdint>
#include <memory>

class FeedbackData {};
KEX_CLASS(FeedbackData, KEX_PROTO_ROOT)

class ControllerRumbleData {
public:
    class Rumble {
    public:
        // count is a bound, accepted in data.
        enum class ShapeEnum : int32_t { normal = 0, rampUp = 1, rampDown = 2, rampUpDown = 3, count = 4 };

        int32_t fatDuration = 0;
        float fatIntensity = 0;
        ShapeEnum fatShape = ShapeEnum::normal;
        int32_t thinDuration = 0;
        float thinIntensity = 0;
        ShapeEnum thinShape = ShapeEnum::normal;
    };

    std::shared_ptr<Rumble> defaultRumble = std::make_shared<Rumble>();
};

KEX_ENUM(ControllerRumbleData::Rumble::ShapeEnum, normal, rampUp, rampDown, rampUpDown, count)
KEX_CLASS(ControllerRumbleData::Rumble,
    KEX_FIELD(1, fatDuration),
    KEX_FIELD(2, fatIntensity),
    KEX_FIELD(3, thinIntensity),
    KEX_FIELD(4, fatShape),
    KEX_FIELD(5, thinDuration),
    KEX_FIELD(6, thinShape))
KEX_CLASS(ControllerRumbleData,
    KEX_FIELD(1, defaultRumble),
    KEX_PROTO_ROOT)

class FullScreenEffectData {};
KEX_CLASS(FullScreenEffectData, KEX_PROTO_ROOT)
