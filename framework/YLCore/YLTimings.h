#pragma once

// The intervals of the shell's timers, in milliseconds, in one table that tests shorten.
struct YLTimings
{
    int deferral = 10;                // the 0.01 s one-shot deferrals (document-window check, page set-up)
    int loadingTick = 10;             // the spinner's repeating tick
    int loadingRemoval = 500;         // from hideLoading until the overlay is removed
    int loginPoll = 5000;             // sign-in dialog: to the next poll, after opening or an unsuccessful answer
    int loginTimeout = 60000;         // sign-in dialog: the attempt ends
    int loginNoLoginReturn = 1000;    // sign-in dialog: "not signed in yet" back to the check button
    int loginTransferTimeout = 15000; // a sign-in poll or a server probe that has not finished fails
    int designUploadTip = 10000;      // upload progress page: to the next tip text

    static YLTimings& current();
};
