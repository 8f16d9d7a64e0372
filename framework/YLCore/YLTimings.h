#pragma once

// The intervals of the shell's timers, in milliseconds, in one table that tests shorten.
struct YLTimings
{
    int deferral = 10;        // the 0.01 s one-shot deferrals (document-window check, page set-up)
    int loadingTick = 10;     // the spinner's repeating tick
    int loadingRemoval = 500; // from hideLoading until the overlay is removed

    static YLTimings& current();
};
