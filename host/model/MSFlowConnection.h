/*
 * Copies the link's values out of the flow JSON once, so later changes to that JSON do not reach
 * an object already made.
 */
#pragma once

#include "model/MSModelObject.h"

// A prototype link: the destination artboard's id (or "back"), and the animation (-1 none, 0..3).
class MSFlowConnection : public MSModelObject
{
public:
    MSFlowConnection() = default;
    // A flow without an animationType reads as 0, not as the -1 that means no animation.
    explicit MSFlowConnection(const YLHostJsonView& flow)
        : m_destinationArtboardID(flow["destinationArtboardID"].toString()),
          m_animationType(int(flow["animationType"].toInteger(0)))
    {
    }

    QString className() const override { return QStringLiteral("MSFlowConnection"); }
    QString destinationArtboardID() const { return m_destinationArtboardID; }
    int animationType() const { return m_animationType; }
    bool isBackAction() const { return m_destinationArtboardID == QLatin1String("back"); }

private:
    QString m_destinationArtboardID;
    int m_animationType = 0;
};
