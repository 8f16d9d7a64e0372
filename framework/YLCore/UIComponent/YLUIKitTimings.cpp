/*
 * Holds the one table of timer intervals, created on first use and shared by reference, so a
 * change reaches later readers.
 */
#include "YLCore/UIComponent/YLUIKitTimings.h"

YLUIKitTimings& YLUIKitTimings::current()
{
    static YLUIKitTimings timings;
    return timings;
}
