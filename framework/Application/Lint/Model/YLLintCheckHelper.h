#pragma once

#include "Application/Lint/Model/YLLintLayerGradientColor.h"
#include "Application/Lint/Model/YLLintResultIgnoreItem.h"
#include "Application/Lint/Model/YLLintSpecInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class MSColor;
class MSDocument;
class MSLayer;

// The rules that judge one layer against the reference libraries. Each rule answers nothing when
// the layer passes (or is ignored, or has nothing the rule checks) and the error's message when
// it does not. One checker serves one check; it reads the host's model and keeps no other state,
// so the walk may call it off the main thread.
class YLLintCheckHelper
{
public:
    using Libs = QList<YLLintSpecInfo>;
    using Ignores = QList<YLLintResultIgnoreItem>;

    // How the font rule describes the first run of a text.
    struct FontDescription
    {
        QString family;
        int weight = 5;     // the font manager's 0-15, as library items store it
        QString weightName; // light faces of weight 3 are named "Light"
        int size = 0;
        double lineHeight = 0;
        QString message; // "family/weight name/size(line height line-height)"
    };

    // The document whose shared styles and symbols the rules look up; not owned.
    MSDocument* document = nullptr;

    static bool isInIgnoreCheckItem(const Ignores& ignores, quint32 type, const QString& message);
    // The name of the layer's shared text or layer style; nothing when the document lacks it.
    std::optional<QString> getSharedLayerName(const MSLayer& layer) const;
    // "#rrggbbaa" shown as "#rrggbb_NN%".
    static QString rgbaToRgbPercentage(const QString& colorText);
    // The colour text of a host colour: "#rrggbbaa", lower case.
    static QString colorText(const MSColor& color);

    std::optional<QString> checkSymbolInstance(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkLayer(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkFont(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkFillColor(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkBorderColor(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkShadowColor(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkInnerShadowColor(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkDropShadowColor(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;
    std::optional<QString> checkTextColor(const MSLayer& layer, const Libs& libs, const Ignores& ignores) const;

    // Describes the first run of an attributed-string tree; nothing for a text without runs.
    static std::optional<FontDescription> describeFont(const QVariantMap& attributedStringTree, int hostWeight,
                                                       double lineHeight);
    // Whether a library text style matches the description.
    static bool fontStyleMatches(const QJsonObject& item, const FontDescription& font);

    // A gradient as CSS text; "" for a type that is not linear, radial or angular.
    static QString generateBrowserGradient(const YLLintLayerGradientColor& gradient);
    // Two colour texts with equal red, green, blue and alpha; false when either cannot be read.
    static bool checkColor(const QString& color, const QString& specColor);
    // Two gradients of one type with the same stops (position and colour).
    static bool checkColor(const YLLintLayerGradientColor& color, const YLLintLayerGradientColor& specColor);
};
