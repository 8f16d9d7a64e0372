/*
 * Keeps the one mutable timing table that callers of current() share.
 */
#include "YLCore/YLTimings.h"

YLTimings& YLTimings::current()
{
    static YLTimings timings;
    return timings;
}
