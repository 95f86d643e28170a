// The slat gauge's speed table: the base speeds of each flap band in km/h
// at 1 g, where rising speed retracts the slats (up) and steady or falling
// speed deploys them (down), and the units the thresholds are worked in.
#pragma once

constexpr float FLAPS_FULL = 9000.0f;
constexpr float UP_KMH_CLEAN = 145.0f;  // F <= 0, or F exactly 9000
constexpr float DOWN_KMH_CLEAN = 120.0f;
constexpr float UP_KMH_PARTIAL_FLAPS = 134.33333f;  // 0 < F < 9000
constexpr float DOWN_KMH_PARTIAL_FLAPS = 116.0f;
constexpr float UP_KMH_FULL_FLAPS = 105.0f;  // F > 9000
constexpr float DOWN_KMH_FULL_FLAPS = 105.0f;
constexpr double ONE_G = 624.0;  // G_FORCE at 1 g
constexpr double KNOTS_PER_KMH = 0.539956803;
