#pragma once

#include "model/MSLayerGroup.h"

// A page of the document.
class MSPage : public MSLayerGroup
{
public:
    QString className() const override { return QStringLiteral("MSPage"); }
    bool isCanvasFrame() const override { return false; }
    bool clipsContents() const override { return false; }
    // The name the host gives the page that holds a document's symbol masters.
    static QString defaultSymbolsPageName()
    {
        using namespace Qt::StringLiterals;
        return u"Symbols"_s;
    }

protected:
    using MSLayerGroup::MSLayerGroup;
    friend class YLHostLayerFactory;
};
