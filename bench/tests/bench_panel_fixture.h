// A bench panel on the native module for each test, with a temporary
// profile folder and the clock at 1000 ms; and where the tests find things
// on the radio face the bench draws.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bench/bench_panel.h"

class BenchPanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    BenchPanel panel;
    std::string profile;
};

// The radio face's width and height at scale 1; a picture at scale N is N
// times that each way.
constexpr int FACE_PX = 175;

// Where the selector pointer's tip lands on the face, 8 px from its pivot
// 42,134: to the right at channel 0 (the pointer turned 90 degrees), up and
// to the left at channel 4 (-34 degrees).
struct PointerTip {
    int channel;
    int x, y;
};
constexpr PointerTip TIP_AT_CHANNEL_0 = {0, 49, 134};
constexpr PointerTip TIP_AT_CHANNEL_4 = {4, 38, 127};

// A face with the pointer at one channel shows the tip there, and not where
// it lands at the other.
struct PointerCase {
    PointerTip tip, other;
    const char *name;
};
constexpr PointerCase POINTER_CASES[] = {
    {TIP_AT_CHANNEL_0, TIP_AT_CHANNEL_4, "channel 0: tip to the right"},
    {TIP_AT_CHANNEL_4, TIP_AT_CHANNEL_0, "channel 4: tip up-left"},
};

// The pointer bitmap's brightest pixel of its tip, 8 px above the pivot.
constexpr int TIP_X_IN_BITMAP = 10, TIP_Y_IN_BITMAP = 2;
