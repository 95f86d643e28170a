// A bench panel on the native module for each test, with a temporary
// profile folder and the clock at 1000 ms.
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
