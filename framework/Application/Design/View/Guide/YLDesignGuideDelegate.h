#pragma once

// What the first-run guide's scenes tell the home page, which shows them and stores the outcome.
class YLDesignGuideDelegate
{
public:
    virtual ~YLDesignGuideDelegate() = default;
    // Shows step 0 (team) to 4 (more menu).
    virtual void nextStepGuide(int step) = 0;
    virtual void viewGuideDone() = 0;
    virtual void skipGuide() = 0;
};
