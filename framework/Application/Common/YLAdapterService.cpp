#include "Application/Common/YLAdapterService.h"

YLAdapterService* YLAdapterService::instance()
{
    // Made once, on first use, and kept for the life of the process.
    static YLAdapterService* shared = new YLAdapterService();
    return shared;
}
