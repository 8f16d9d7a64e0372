/*
 * Plain value records for what a library offers: colors, text styles, layer styles and components,
 * with the smaller records they are built from. A parse fills them, the top record gathers them in
 * four lists, and its toJson walks down through them to produce the upload body. Colors and styles
 * are held by value; components are shared, because their image addresses arrive only after the
 * parse, while the lists already exist.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A forward declaration is enough, since the symbol is only held through a shared_ptr here.
class MSSymbolMaster;

// The design-system resource records a library parse makes. Each writes itself as a JSON object
// keyed by its field names; a field without value (an empty optional) is left out.

struct YLLibraryPosition
{
    double x = 0;
    double y = 0;
    QJsonObject toJson() const;
};

struct YLLibrarySize
{
    double width = 0;
    double height = 0;
    QJsonObject toJson() const;
};

struct YLLibraryGradientColorStop
{
    double position = 0;
    QString color;
    QJsonObject toJson() const;
};

struct YLLibraryGradientColor
{
    // Type, end points and ratio may each be absent, and then their keys are missing; the stops
    // list is written in any case.
    std::optional<QString> gradientType;
    std::optional<YLLibraryPosition> from;
    std::optional<YLLibraryPosition> to;
    std::optional<double> aspectRatio;
    QList<YLLibraryGradientColorStop> stops;
    QJsonObject toJson() const;
};

// Filled only on the asset side; the library parse leaves it empty.
struct YLLibraryFillPatternData
{
    std::optional<QString> patternType;
    std::optional<double> tileScale;
    QJsonObject toJson() const;
};

struct YLLibraryFillStyleData
{
    std::optional<QString> fillType;
    QString color;
    // Not optional, so its key is present in the output even when neither of its fields has a
    // value.
    YLLibraryFillPatternData pattern;
    YLLibraryGradientColor gradient;
    bool enabled = false;
    QJsonObject toJson() const;
};

struct YLLibraryBorderStyleData
{
    std::optional<QString> fillType;
    QString position;
    QString color;
    YLLibraryGradientColor gradient;
    double thickness = 0;
    bool enabled = false;
    QJsonObject toJson() const;
};

struct YLLibraryBorderOptionsData
{
    QString startArrowhead;
    QString endArrowhead;
    QList<double> dashPattern;
    QString lineEnd;
    QString lineJoin;
    QJsonObject toJson() const;
};

struct YLLibraryShadowStyleData
{
    double blur = 0;
    double x = 0;
    double y = 0;
    double spread = 0;
    QString color;
    bool enabled = false;
    QJsonObject toJson() const;
};

// Two levels of absence: a style without a blur omits the whole key, while a blur record with no
// values set is written as an empty object.
struct YLLibraryBlur
{
    std::optional<QString> blurType;
    std::optional<YLLibraryPosition> center;
    std::optional<double> motionAngle;
    std::optional<double> radius;
    std::optional<bool> enabled;
    QJsonObject toJson() const;
};

struct YLLibraryColorData
{
    QString path;
    QString value;
    std::optional<QString> variableName;
    std::optional<QString> desc;
    QJsonObject toJson() const;
};

struct YLLibraryFontStyleData
{
    QString alignment;
    std::optional<YLLibraryBlur> blur;
    QList<YLLibraryBorderStyleData> borders;
    YLLibraryBorderOptionsData borderOptions;
    QString blendingMode;
    QList<YLLibraryFillStyleData> fills;
    QString fontFamily;
    float fontSize = 0;
    qint32 fontWeight = 0;
    QList<YLLibraryShadowStyleData> innerShadows;
    // Absent means the style sets no value, which differs from 0; the upload sends such a field as
    // null.
    std::optional<double> kerning;
    std::optional<double> lineHeight;
    double opacity = 0;
    double paragraphSpacing = 0;
    QList<YLLibraryShadowStyleData> shadows;
    QString sharedStyleID;
    QString textColor;
    std::optional<QString> textTransform;
    QString verticalAlignment;
    QString path;
    std::optional<QString> variableName;
    std::optional<QString> desc;
    QJsonObject toJson() const;
};

struct YLLibraryLayerStyleData
{
    QString blendingMode;
    std::optional<YLLibraryBlur> blur;
    QList<YLLibraryBorderStyleData> borders;
    YLLibraryBorderOptionsData borderOptions;
    QList<YLLibraryShadowStyleData> innerShadows;
    QList<YLLibraryShadowStyleData> shadows;
    QList<YLLibraryFillStyleData> fills;
    double opacity = 0;
    QString sharedStyleID;
    QString styleType;
    QString path;
    std::optional<QString> variableName;
    std::optional<QString> desc;
    QJsonObject toJson() const;
};

// Filled in two stages: the parse creates the record, then the image upload sets URL and svgURL to
// the same address. The record must therefore be complete before toJson is called.
struct YLLibraryComponentData
{
    QString id;
    // Stays empty for a symbol whose export gave no image.
    QString URL;
    std::optional<QString> svgURL;
    // The symbol, held for its image export only; never written.
    std::shared_ptr<MSSymbolMaster> layer;
    // The key that progress logs name the component by; it is written to JSON as well.
    QString path;
    QString symbolId;
    QString symbolMasterId;
    QString fileName;
    YLLibrarySize dimensions;
    QString source;
    QString extension;
    std::optional<QString> variableName;
    std::optional<QString> desc;
    std::optional<QJsonArray> relations;
    QJsonObject toJson() const;
};

// The result of one parse of a library.
struct YLLibraryUplaodData
{
    QList<YLLibraryColorData> color;
    QList<YLLibraryFontStyleData> fontStyle;
    QList<YLLibraryLayerStyleData> layerStyle;
    // The pending image uploads hold these same objects, so an address they set shows up when this
    // list is written.
    QList<std::shared_ptr<YLLibraryComponentData>> component;
    QJsonObject toJson() const;
};

// The group path of a shared object's name: its "/" parts joined by ","; a name of one part goes
// under the default group.
QString YLLibraryGroupPath(const QString& name);
