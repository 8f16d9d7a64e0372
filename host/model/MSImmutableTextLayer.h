#pragma once

#include "model/MSModelObject.h"

#include <memory>

class MSTextLayer;

// The read-only twin of a text layer, for text layout questions.
class MSImmutableTextLayer : public MSModelObject
{
public:
    explicit MSImmutableTextLayer(const MSTextLayer& layer);

    QString className() const override { return QStringLiteral("MSImmutableTextLayer"); }
    // The natural line height of the first run's font, in points (the renderer's figure for that font).
    double defaultLineHeight() const;

private:
    QString m_fontName;
    double m_fontSize = 12;
};
