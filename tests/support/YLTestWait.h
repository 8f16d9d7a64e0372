#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Waiting checks that GoogleTest sees. QtTest's QTRY_ macros report a failure only to QtTest's
// own logger and return, so under GoogleTest a failed wait would pass silently.
#define YL_TRY_VERIFY_FOR(condition, milliseconds)                                                                     \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, milliseconds)) << "waited for: " #condition
// A passing check returns as soon as its condition holds; the limit only bounds a failing one, and is
// generous because sanitizer builds on a loaded two-core machine answer many times slower.
#define YL_TRY_WAIT_MS 30000
#define YL_TRY_VERIFY(condition) YL_TRY_VERIFY_FOR(condition, YL_TRY_WAIT_MS)

#define YL_TRY_COMPARE(actual, expected)                                                                               \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return bool((actual) == (expected)); }, YL_TRY_WAIT_MS);                           \
        EXPECT_EQ(actual, expected);                                                                                   \
    } while (false)
