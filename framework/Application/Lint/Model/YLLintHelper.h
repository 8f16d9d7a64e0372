#pragma once

#include "Application/Lint/Model/YLLintSpecInfo.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MSDocument;
class MSLayer;
class MSModelObject;

// Error types: the rule that found an error.
namespace YLLintErrorType {
constexpr quint32 SymbolInstance = 0;
constexpr quint32 Text = 1;
constexpr quint32 Font = 2;
constexpr quint32 Layer = 3;
constexpr quint32 FillColor = 4;
constexpr quint32 BorderColor = 5;
constexpr quint32 TextColor = 6;
constexpr quint32 ShadowColor = 7;
constexpr quint32 InnerShadowColor = 8;
} // namespace YLLintErrorType

// Layer types, numbered by a layer's exact host class.
namespace YLLintLayerType {
constexpr quint32 Artboard = 0;
constexpr quint32 SymbolMaster = 1;
constexpr quint32 SymbolInstance = 2;
constexpr quint32 ShapePath = 3;
constexpr quint32 Text = 4;
constexpr quint32 Group = 5;
constexpr quint32 Shape = 6;
constexpr quint32 Other = 7;
} // namespace YLLintLayerType

// The tables every lint view shares, the library reply's lists, and finding the artboards to check.
class YLLintHelper
{
public:
    YLLintHelper() = delete;

    // Name, label (localised) and icon of an error type; "" for a type beyond the table.
    static QString lintResultErrorTypeToString(qint64 type);
    static QString getLintResultErrorLabelByType(qint64 type);
    static QString getLintResultErrorIconByType(qint64 type);

    // The layer type of a layer's exact class; 7 for any class not in the table.
    static quint32 getLintResultLayerType(const MSModelObject* layer);
    static QString getLintResultLayerIconByType(qint64 type);
    static QString lintResultLayerTypeToString(qint64 type);

    // The items of every group of one resource list of a library reply, group after group.
    static QList<QJsonObject> handleLibraryData(const QJsonValue& groups);

    // The artboards of the selected layers, each once; layers outside any artboard add nothing.
    static QList<std::shared_ptr<MSLayer>> getAllSelectedArtboards(MSDocument* document);
    // The layers of the ids in the order given; ids the document does not hold are skipped.
    static QList<std::shared_ptr<MSLayer>> queryAllArtboardsByID(MSDocument* document, const QStringList& artboardIDs);
};
