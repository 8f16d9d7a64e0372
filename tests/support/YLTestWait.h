#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Waiting checks that GoogleTest sees. QtTest's QTRY_ macros report a failure only to QtTest's
// own logger and return, so under GoogleTest a failed wait would pass silently.
#define YL_TRY_VERIFY_FOR(condition, milliseconds)                                                                     \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, milliseconds)) << "waited for: " #condition
#define YL_TRY_VERIFY(condition) YL_TRY_VERIFY_FOR(condition, 5000)

#define YL_TRY_COMPARE(actual, expected)                                                                               \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&] { return bool((actual) == (expected)); }, 5000);                                     \
        EXPECT_EQ(actual, expected);                                                                                   \
    } while (false)
