#pragma once

#include "Application/Common/YLSketchVersionHelper.h"

#include "model/YLHostVersion.h"

// Runs a test as a host of one version: the host reads documents as that release does and the
// plug-in's version helper compares with it. Both go back to today's host afterwards.
class YLHostVersionScope
{
public:
    explicit YLHostVersionScope(const QString& version)
    {
        YLHostVersion::setCurrent(version);
        YLSketchVersionHelper::instance().setCurrentVersion(YLSketchVersion(version));
    }
    ~YLHostVersionScope()
    {
        YLHostVersion::setCurrent(QString::fromLatin1(YLHostVersion::kDefault));
        YLSketchVersionHelper::instance().setCurrentVersion(
            YLSketchVersion(QString::fromLatin1(YLHostVersion::kDefault)));
    }
    YLHostVersionScope(const YLHostVersionScope&) = delete;
    YLHostVersionScope& operator=(const YLHostVersionScope&) = delete;
};
