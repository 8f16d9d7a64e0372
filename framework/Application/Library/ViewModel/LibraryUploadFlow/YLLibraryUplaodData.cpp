/*
 * Turns parsed library records into the JSON lists that an upload sends. Each record builds its
 * own object and asks the records it holds for theirs, so a style pulls in its borders, fills,
 * shadows and blur. YLLibraryUplaodData::toJson is the top of that chain and joins the four kinds
 * under the keys the upload flow looks up again. Optional fields go through one helper that drops
 * the key when there is no value, while plain fields are written even when empty or zero. The
 * component list is the one built on several threads, and it keeps the order of its records.
 */
#include "Application/Library/ViewModel/LibraryUploadFlow/YLLibraryUplaodData.h"

#include "Application/Common/YLAdapterService.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Leaves the object untouched when the optional is empty, so a missing value shows as a missing
// key and not as null.
template <typename Value> void insertIf(QJsonObject& object, const QString& key, const std::optional<Value>& value)
{
    if (!value)
        return;
    // Chosen at compile time: a value with a toJson of its own is written as a nested object,
    // anything else goes straight into a QJsonValue.
    if constexpr (requires { value->toJson(); })
        object.insert(key, value->toJson());
    else
        object.insert(key, *value);
}

template <typename Record> QJsonArray arrayOf(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records) {
        // Lists of shared pointers need the arrow and lists of plain records the dot; the requires
        // test picks the form that compiles for this Record.
        if constexpr (requires { record->toJson(); })
            array.append(record->toJson());
        else
            array.append(record.toJson());
    }
    return array;
}

// The components' objects, built on the export threads beside this one and put in their order. This
// thread takes chunks too and waits only for chunks a helper has begun: a helper that starts late,
// behind other exports, finds nothing left and never reads the records.
QJsonArray componentArray(const QList<std::shared_ptr<YLLibraryComponentData>>& records)
{
    constexpr qsizetype Chunk = 32;
    // Rounds up, so a last partial chunk counts too: 100 records give (100 + 31) / 32 = 4 chunks,
    // the last holding records 96 to 99. Up to 32 records make one chunk at most and are written
    // on this thread alone.
    const qsizetype chunks = (records.size() + Chunk - 1) / Chunk;
    if (chunks < 2)
        return arrayOf(records);
    // Held by shared_ptr because a helper may first run after componentArray has returned; it then
    // still finds valid counters to read.
    struct Shared
    {
        const QList<std::shared_ptr<YLLibraryComponentData>>* records = nullptr;
        // Kept apart from the list so that a late helper can see that nothing is left without
        // touching records.
        qsizetype chunks = 0;
        // Sized once before any helper starts. Each index belongs to one chunk and so to one
        // thread, which is why the elements are written without a lock.
        std::vector<QJsonObject> objects;
        std::atomic<qsizetype> next = 0;
        std::atomic<qsizetype> done = 0;

        void work()
        {
            // The atomic increment gives each chunk to exactly one thread. Counting on past the
            // end does no harm, as any number from chunks upwards just ends the loop.
            for (qsizetype chunk = next++; chunk < chunks; chunk = next++) {
                const qsizetype end = std::min(records->size(), (chunk + 1) * Chunk);
                for (qsizetype i = chunk * Chunk; i < end; ++i)
                    objects[size_t(i)] = records->at(i)->toJson();
                // Raised only after the chunk's objects are in place, so a thread that sees the
                // full count also sees the finished objects.
                ++done;
                done.notify_all();
            }
        }
    };
    const auto shared = std::make_shared<Shared>();
    // Points at the caller's list. That holds because this function does not return before each
    // claimed chunk is finished, and later helpers claim none.
    shared->records = &records;
    shared->chunks = chunks;
    shared->objects.resize(size_t(records.size()));
    // This thread is one of the workers, hence the minus one: with 8 threads and 4 chunks, 3
    // helpers start. On a single core none does, and the call below handles the whole list.
    const qsizetype helpers = std::min<qsizetype>(std::max(QThread::idealThreadCount(), 1), chunks) - 1;
    for (qsizetype i = 0; i < helpers; ++i)
        YLAdapterService::exportPool()->start([shared] { shared->work(); });
    shared->work();
    // The wait returns once the count differs from the value last seen, so the loop reads it again
    // until it reaches the number of chunks.
    for (qsizetype finished = shared->done; finished < chunks; finished = shared->done)
        shared->done.wait(finished);
    QJsonArray array;
    for (const QJsonObject& object : shared->objects)
        array.append(object);
    return array;
}

QJsonArray numbers(const QList<double>& values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

} // namespace

QJsonObject YLLibraryPosition::toJson() const
{
    return {{u"x"_s, x}, {u"y"_s, y}};
}

QJsonObject YLLibrarySize::toJson() const
{
    return {{u"width"_s, width}, {u"height"_s, height}};
}

QJsonObject YLLibraryGradientColorStop::toJson() const
{
    return {{u"position"_s, position}, {u"color"_s, color}};
}

QJsonObject YLLibraryGradientColor::toJson() const
{
    QJsonObject object;
    insertIf(object, u"gradientType"_s, gradientType);
    insertIf(object, u"from"_s, from);
    insertIf(object, u"to"_s, to);
    insertIf(object, u"aspectRatio"_s, aspectRatio);
    // Written even without stops, so a gradient that was never filled still appears as an object
    // with an empty "stops" array.
    object.insert(u"stops"_s, arrayOf(stops));
    return object;
}

QJsonObject YLLibraryFillPatternData::toJson() const
{
    QJsonObject object;
    insertIf(object, u"patternType"_s, patternType);
    insertIf(object, u"tileScale"_s, tileScale);
    return object;
}

QJsonObject YLLibraryFillStyleData::toJson() const
{
    QJsonObject object;
    insertIf(object, u"fillType"_s, fillType);
    object.insert(u"color"_s, color);
    // An unfilled pattern becomes an empty object here, not a missing key; the upload flow later
    // adds to that object for layer styles.
    object.insert(u"pattern"_s, pattern.toJson());
    object.insert(u"gradient"_s, gradient.toJson());
    object.insert(u"enabled"_s, enabled);
    return object;
}

QJsonObject YLLibraryBorderStyleData::toJson() const
{
    QJsonObject object;
    insertIf(object, u"fillType"_s, fillType);
    object.insert(u"position"_s, position);
    object.insert(u"color"_s, color);
    object.insert(u"gradient"_s, gradient.toJson());
    object.insert(u"thickness"_s, thickness);
    object.insert(u"enabled"_s, enabled);
    return object;
}

QJsonObject YLLibraryBorderOptionsData::toJson() const
{
    return {{u"startArrowhead"_s, startArrowhead},
            {u"endArrowhead"_s, endArrowhead},
            {u"dashPattern"_s, numbers(dashPattern)},
            {u"lineEnd"_s, lineEnd},
            {u"lineJoin"_s, lineJoin}};
}

QJsonObject YLLibraryShadowStyleData::toJson() const
{
    return {{u"blur"_s, blur},     {u"x"_s, x},         {u"y"_s, y},
            {u"spread"_s, spread}, {u"color"_s, color}, {u"enabled"_s, enabled}};
}

QJsonObject YLLibraryBlur::toJson() const
{
    QJsonObject object;
    insertIf(object, u"blurType"_s, blurType);
    insertIf(object, u"center"_s, center);
    insertIf(object, u"motionAngle"_s, motionAngle);
    insertIf(object, u"radius"_s, radius);
    insertIf(object, u"enabled"_s, enabled);
    return object;
}

QJsonObject YLLibraryColorData::toJson() const
{
    QJsonObject object{{u"path"_s, path}, {u"value"_s, value}};
    insertIf(object, u"variableName"_s, variableName);
    insertIf(object, u"desc"_s, desc);
    return object;
}

QJsonObject YLLibraryFontStyleData::toJson() const
{
    QJsonObject object;
    object.insert(u"alignment"_s, alignment);
    insertIf(object, u"blur"_s, blur);
    object.insert(u"borders"_s, arrayOf(borders));
    object.insert(u"borderOptions"_s, borderOptions.toJson());
    object.insert(u"blendingMode"_s, blendingMode);
    object.insert(u"fills"_s, arrayOf(fills));
    object.insert(u"fontFamily"_s, fontFamily);
    object.insert(u"fontSize"_s, double(fontSize));
    object.insert(u"fontWeight"_s, fontWeight);
    object.insert(u"innerShadows"_s, arrayOf(innerShadows));
    // Kerning and line height vanish from the object when unset.
    // YLLibraryUploadFlow::fontStyleResources puts them back as null before sending.
    insertIf(object, u"kerning"_s, kerning);
    insertIf(object, u"lineHeight"_s, lineHeight);
    object.insert(u"opacity"_s, opacity);
    object.insert(u"paragraphSpacing"_s, paragraphSpacing);
    object.insert(u"shadows"_s, arrayOf(shadows));
    object.insert(u"sharedStyleID"_s, sharedStyleID);
    object.insert(u"textColor"_s, textColor);
    insertIf(object, u"textTransform"_s, textTransform);
    object.insert(u"verticalAlignment"_s, verticalAlignment);
    object.insert(u"path"_s, path);
    insertIf(object, u"variableName"_s, variableName);
    insertIf(object, u"desc"_s, desc);
    return object;
}

QJsonObject YLLibraryLayerStyleData::toJson() const
{
    QJsonObject object;
    object.insert(u"blendingMode"_s, blendingMode);
    insertIf(object, u"blur"_s, blur);
    object.insert(u"borders"_s, arrayOf(borders));
    object.insert(u"borderOptions"_s, borderOptions.toJson());
    object.insert(u"innerShadows"_s, arrayOf(innerShadows));
    object.insert(u"shadows"_s, arrayOf(shadows));
    object.insert(u"fills"_s, arrayOf(fills));
    object.insert(u"opacity"_s, opacity);
    object.insert(u"sharedStyleID"_s, sharedStyleID);
    object.insert(u"styleType"_s, styleType);
    object.insert(u"path"_s, path);
    insertIf(object, u"variableName"_s, variableName);
    insertIf(object, u"desc"_s, desc);
    return object;
}

QJsonObject YLLibraryComponentData::toJson() const
{
    QJsonObject object;
    object.insert(u"id"_s, id);
    object.insert(u"URL"_s, URL);
    // Set once the symbol's image has been uploaded, so a component without an image is written
    // without this key.
    insertIf(object, u"svgURL"_s, svgURL);
    object.insert(u"path"_s, path);
    object.insert(u"symbolId"_s, symbolId);
    object.insert(u"symbolMasterId"_s, symbolMasterId);
    object.insert(u"fileName"_s, fileName);
    object.insert(u"dimensions"_s, dimensions.toJson());
    object.insert(u"source"_s, source);
    object.insert(u"extension"_s, extension);
    insertIf(object, u"variableName"_s, variableName);
    insertIf(object, u"desc"_s, desc);
    insertIf(object, u"relations"_s, relations);
    return object;
}

QJsonObject YLLibraryUplaodData::toJson() const
{
    // These four keys must match the type names in the upload flow's list table, which fetches
    // each array by them; a key that differs would yield an empty list.
    return {{u"color"_s, arrayOf(color)},
            {u"fontStyle"_s, arrayOf(fontStyle)},
            {u"layerStyle"_s, arrayOf(layerStyle)},
            {u"component"_s, componentArray(component)}};
}

// "Button/Primary/Large" becomes "Button,Primary,Large", and "Logo" gets the default group in
// front. Empty parts are kept, so "A//B" gives "A,,B", and an empty name leaves the group followed
// by a bare comma.
QString YLLibraryGroupPath(const QString& name)
{
    const QStringList parts = name.split(u'/');
    if (parts.size() > 1)
        return parts.join(u',');
    return QString::fromUtf8("默认分组,") + name;
}
