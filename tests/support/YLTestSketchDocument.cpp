/*
 * Builds the JSON of a one-page Sketch document from plain values, packs it into an archive in
 * memory and has the model read it back. Callers work from the inside out: colors go into fills,
 * borders and shadows, these into a style, the style into a layer, layers into groups or
 * artboards, and the finished array into withLayers. The layer builders start from layerBase and
 * then insert the keys of their own class. No state is kept between calls, so each result is an
 * independent value that a test may change before passing it on.
 */
#include "support/YLTestSketchDocument.h"

#include "model/MSDocument.h"
#include "support/YLSketchFileBuilder.h"

using namespace Qt::Literals::StringLiterals;

namespace YLTestSketchDocument {

namespace {

QJsonObject rectJson(const QRectF& frame)
{
    return {{"_class", "rect"}, {"constrainProportions", false}, {"x", frame.x()},
            {"y", frame.y()},   {"width", frame.width()},        {"height", frame.height()}};
}

// The id is written as the name too, so a test can find a layer by either. The keys here are those
// shared by the page and all layer kinds; callers insert the rest afterwards, and inserting a key
// that is already present replaces its value, which symbolMaster relies on.
QJsonObject layerBase(const QString& fileClass, const QString& id, const QRectF& frame)
{
    return {{"_class", fileClass},
            {"do_objectID", id},
            {"name", id},
            {"isVisible", true},
            {"rotation", 0},
            {"booleanOperation", -1},
            {"resizingConstraint", 63},
            {"frame", rectJson(frame)},
            {"exportOptions", QJsonObject{{"_class", "exportOptions"},
                                          {"exportFormats", QJsonArray()},
                                          {"includedLayerIds", QJsonArray()},
                                          {"layerOptions", 0},
                                          {"shouldTrim", false}}}};
}

// A corner point: both curve handles sit on the point itself and are flagged as absent, so the
// edges that meet here are straight. The position is passed as text in the form "{x, y}".
QJsonObject point(const char* at)
{
    return {{"_class", "curvePoint"}, {"cornerRadius", 0},     {"curveFrom", at},     {"curveTo", at},
            {"curveMode", 1},         {"hasCurveFrom", false}, {"hasCurveTo", false}, {"point", at}};
}

// The font and color of a run of text, always opaque black. textInFont and sharedTextStyle both
// take their attributes from here, so a layer and a shared style made with the same face and size
// carry equal values.
QJsonObject textAttributes(const QString& postScriptName, double size)
{
    return {{"MSAttributedStringFontAttribute",
             QJsonObject{{"_class", "fontDescriptor"},
                         {"attributes", QJsonObject{{"name", postScriptName}, {"size", size}}}}},
            {"MSAttributedStringColorAttribute",
             QJsonObject{{"_class", "color"}, {"red", 0}, {"green", 0}, {"blue", 0}, {"alpha", 1}}},
            {"paragraphStyle", QJsonObject{{"_class", "paragraphStyle"}, {"alignment", 0}}}};
}

} // namespace

std::unique_ptr<MSDocument> withLayers(const QJsonArray& layers, const QJsonObject& documentExtras)
{
    const QJsonObject page = [&] {
        // The page's id, the "_ref" in the document and the archive entry name below all spell
        // PAGE-1 and have to change together. The reference leaves off the ".json" that the entry
        // name carries.
        QJsonObject object = layerBase(QStringLiteral("page"), QStringLiteral("PAGE-1"), QRectF());
        object.insert("layers", layers);
        object.insert("style", style({}));
        return object;
    }();
    QJsonObject document{{"_class", "document"},
                         {"do_objectID", "DOCUMENT-1"},
                         {"colorSpace", 1},
                         {"currentPageIndex", 0},
                         {"pages", QJsonArray{QJsonObject{{"_class", "MSJSONFileReference"},
                                                          {"_ref_class", "MSImmutablePage"},
                                                          {"_ref", "pages/PAGE-1"}}}}};
    // Extras go in last and at the top level, so one whose key is already set, such as "pages" or
    // "colorSpace", replaces the default whole; nested objects are not merged.
    for (auto extra = documentExtras.begin(); extra != documentExtras.end(); ++extra)
        document.insert(extra.key(), extra.value());
    const QJsonObject meta{
        {"version", 146}, {"compatibilityVersion", 99}, {"app", "com.bohemiancoding.sketch3"}, {"appVersion", "100.3"}};
    YLSketchFileBuilder archive;
    archive.addJson(u"document.json"_s, document);
    archive.addJson(u"meta.json"_s, meta);
    archive.addJson(u"pages/PAGE-1.json"_s, page);
    return MSDocument::readFromData(archive.build());
}

QJsonObject color(double red, double green, double blue, double alpha)
{
    return {{"_class", "color"}, {"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}};
}

QJsonObject fill(const QJsonObject& fillColor)
{
    return {{"_class", "fill"}, {"isEnabled", true}, {"fillType", 0}, {"color", fillColor}};
}

QJsonObject border(const QJsonObject& borderColor, double thickness, int position)
{
    return {{"_class", "border"},   {"isEnabled", true},      {"fillType", 0},
            {"color", borderColor}, {"thickness", thickness}, {"position", position}};
}

QJsonObject shadow(const QJsonObject& shadowColor, double x, double y, double blur, double spread)
{
    return {{"_class", "shadow"}, {"isEnabled", true},  {"color", shadowColor}, {"offsetX", x},
            {"offsetY", y},       {"blurRadius", blur}, {"spread", spread}};
}

QJsonObject gaussianBlur(double radius)
{
    return {{"_class", "blur"}, {"isEnabled", true},      {"type", 0},
            {"radius", radius}, {"center", "{0.5, 0.5}"}, {"motionAngle", 0}};
}

QJsonObject style(const QJsonArray& fills, const QJsonArray& borders, const QJsonArray& shadows,
                  const QJsonObject& blur)
{
    QJsonObject object{
        {"_class", "style"},
        {"fills", fills},
        {"borders", borders},
        {"shadows", shadows},
        {"innerShadows", QJsonArray()},
        {"contextSettings", QJsonObject{{"_class", "graphicsContextSettings"}, {"blendMode", 0}, {"opacity", 1}}}};
    // With no blur the key is left out, rather than written as an empty object that lacks its
    // "_class".
    if (!blur.isEmpty())
        object.insert("blur", blur);
    return object;
}

QJsonObject rectangle(const QString& id, const QRectF& frame, const QJsonObject& layerStyle)
{
    QJsonObject object = layerBase(QStringLiteral("rectangle"), id, frame);
    object.insert("isClosed", true);
    // Points are fractions of the frame, clockwise from the top left, so the same four fit any
    // size. In a frame 200 wide and 100 high, {1, 1} is the corner at (200, 100).
    object.insert("points", QJsonArray{point("{0, 0}"), point("{1, 0}"), point("{1, 1}"), point("{0, 1}")});
    object.insert("style", layerStyle);
    return object;
}

// The group's frame is written as given and not worked out from its children, so the caller has to
// choose one that encloses them.
QJsonObject group(const QString& id, const QRectF& frame, const QJsonArray& layers)
{
    QJsonObject object = layerBase(QStringLiteral("group"), id, frame);
    object.insert("layers", layers);
    object.insert("style", style({}));
    return object;
}

QJsonObject artboard(const QString& id, const QRectF& frame, const QJsonArray& layers, const QJsonObject& background)
{
    QJsonObject object = layerBase(QStringLiteral("artboard"), id, frame);
    object.insert("layers", layers);
    object.insert("style", style({}));
    // The flag and the color are decided by the same test, so they agree: an empty background
    // gives false and no color key, any other gives true and the color.
    object.insert("hasBackgroundColor", !background.isEmpty());
    object.insert("includeBackgroundColorInExport", true);
    if (!background.isEmpty())
        object.insert("backgroundColor", background);
    return object;
}

QJsonObject symbolMaster(const QString& id, const QRectF& frame, const QJsonArray& layers)
{
    QJsonObject object = artboard(id, frame, layers);
    // Replaces the "artboard" class written by the call above and keeps its other keys. The
    // symbol's id is derived from the layer's: "BUTTON" gives "BUTTON-SYMBOL", and an instance has
    // to refer to that one, not to the layer id.
    object.insert("_class", "symbolMaster");
    object.insert("symbolID", id + QStringLiteral("-SYMBOL"));
    return object;
}

QJsonObject text(const QString& id, const QRectF& frame, const QString& string, double size,
                 const QJsonObject& layerStyle)
{
    return textInFont(id, frame, string, u"Helvetica"_s, size, layerStyle);
}

QJsonObject textInFont(const QString& id, const QRectF& frame, const QString& string, const QString& postScriptName,
                       double size, const QJsonObject& layerStyle)
{
    QJsonObject object = layerBase(QStringLiteral("text"), id, frame);
    const QJsonObject attributes = textAttributes(postScriptName, size);
    // One run of attributes covers the whole string. Its length counts UTF-16 units, as QString
    // does, so a letter followed by an emoji outside the basic plane has length 3, not 2.
    object.insert("attributedString", QJsonObject{{"_class", "attributedString"},
                                                  {"string", string},
                                                  {"attributes", QJsonArray{QJsonObject{{"_class", "stringAttribute"},
                                                                                        {"location", 0},
                                                                                        {"length", string.size()},
                                                                                        {"attributes", attributes}}}}});
    object.insert("textBehaviour", 0);
    // Works on a copy of the caller's style, keeping its fills, borders and shadows and replacing
    // any "textStyle" in it. The attributes are the same ones given to the string's run, so the
    // layer's style and its text name the same font.
    QJsonObject styled = layerStyle;
    styled.insert("textStyle",
                  QJsonObject{{"_class", "textStyle"}, {"encodedAttributes", attributes}, {"verticalAlignment", 0}});
    object.insert("style", styled);
    return object;
}

// The style value holds text attributes alone, with no fills or borders, unlike the result of
// style().
QJsonObject sharedTextStyle(const QString& id, const QString& name, const QString& postScriptName, double size)
{
    return {{"_class", "sharedStyle"},
            {"do_objectID", id},
            {"name", name},
            {"value", QJsonObject{{"_class", "style"},
                                  {"textStyle", QJsonObject{{"_class", "textStyle"},
                                                            {"encodedAttributes", textAttributes(postScriptName, size)},
                                                            {"verticalAlignment", 0}}}}}};
}

// The result is already keyed for the document, so it can be passed as withLayers' second argument
// as it is. To combine it with other extras, insert them into the returned object.
QJsonObject textStyles(const QJsonArray& styles)
{
    return {{"layerTextStyles", QJsonObject{{"_class", "sharedTextStyleContainer"}, {"objects", styles}}}};
}

// A slice gets neither a style nor child layers, so the shared base needs just the background flag
// added.
QJsonObject slice(const QString& id, const QRectF& frame)
{
    QJsonObject object = layerBase(QStringLiteral("slice"), id, frame);
    object.insert("hasBackgroundColor", false);
    return object;
}

} // namespace YLTestSketchDocument
