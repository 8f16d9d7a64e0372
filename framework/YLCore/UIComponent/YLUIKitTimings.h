#pragma once

// The intervals of the kit's timers in milliseconds, in one table that tests can shorten.
struct YLUIKitTimings
{
    // A second mouse-up within this time makes a double click; a single click is reported after it.
    int clickIntervalMs = 200;
    // Short deferrals after views are built or provided (selected row, disclosure button, row look).
    int deferralMs = 10;
    // The legacy tree scrolls one page per step until the row it positions exists.
    int scrollStepMs = 100;

    static YLUIKitTimings& current();
};
