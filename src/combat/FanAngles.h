#pragma once

// Angle in degrees of shot i of a fan of `count` shots spaced `spacing` apart: an odd fan has
// one shot straight ahead, an even one straddles the centre; odd indices go to the left.
inline float FanAngle(int i, int count, float spacing) {
    float a = (count % 2 != 0) ? spacing * static_cast<float>((i + 1) / 2) : (static_cast<float>(i / 2) + 0.5f) * spacing;
    return (i % 2 != 0) ? -a : a;
}
