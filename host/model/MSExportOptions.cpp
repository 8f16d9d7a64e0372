/*
 * Reads and writes the "exportOptions" object inside a layer's JSON. Getters look it up on every
 * call and keep no copy, so they see earlier writes at once. Setters need both the JSON and its
 * storage, whose allocator owns what they add, and they create the object on first use.
 */
#include "model/MSExportOptions.h"

#include "model/YLHostDocumentStorage_p.h"

namespace {

// A value that is missing or not an object is replaced by one with defaults, so callers can write
// single keys into it.
YLHostJson* optionsObject(YLHostJson* layer, YLHostJsonAllocator& allocator)
{
    YLHostJson* options = const_cast<YLHostJson*>(YLHostJsonRead::member(layer, "exportOptions"));
    if (options && options->IsObject())
        return options;
    YLHostJson created(rapidjson::kObjectType);
    created.AddMember("_class", "exportOptions", allocator);
    created.AddMember("includedLayerIds", YLHostJson(rapidjson::kArrayType), allocator);
    created.AddMember("layerOptions", 0, allocator);
    created.AddMember("shouldTrim", false, allocator);
    created.AddMember("exportFormats", YLHostJson(rapidjson::kArrayType), allocator);
    YLHostJsonWrite::set(layer, "exportOptions", std::move(created), allocator);
    // Looked up again because the move emptied the local value; callers need the address of the
    // one stored in the layer.
    return const_cast<YLHostJson*>(YLHostJsonRead::member(layer, "exportOptions"));
}

} // namespace

QList<MSExportFormat> MSExportOptions::exportFormats() const
{
    QList<MSExportFormat> formats;
    const YLHostJsonView list = json()["exportOptions"]["exportFormats"];
    for (int i = 0; i < list.size(); ++i) {
        // Entries that are not objects are skipped, so the result can be shorter than the stored
        // array.
        if (list.at(i).isObject())
            formats.append(MSExportFormat::fromJson(list.at(i)));
    }
    return formats;
}

// Applies the same test as exportFormats() but stops at the first match, without building the
// list.
bool MSExportOptions::hasExportFormats() const
{
    const YLHostJsonView list = json()["exportOptions"]["exportFormats"];
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).isObject())
            return true;
    }
    return false;
}

// Replaces the whole array in the given order; an empty list stores an empty array. Keys of old
// entries beyond those written here are lost.
void MSExportOptions::setExportFormats(const QList<MSExportFormat>& formats)
{
    if (!m_json || !m_storage)
        return;
    YLHostJsonAllocator& allocator = m_storage->allocator();
    YLHostJson* options = optionsObject(static_cast<YLHostJson*>(m_json), allocator);
    if (!options)
        return;
    YLHostJson list(rapidjson::kArrayType);
    for (const MSExportFormat& format : formats) {
        YLHostJson entry(rapidjson::kObjectType);
        entry.AddMember("_class", "exportFormat", allocator);
        YLHostJsonWrite::setNumber(&entry, "absoluteSize", format.absoluteSize(), allocator);
        YLHostJsonWrite::setString(&entry, "fileFormat", format.fileFormat(), allocator);
        YLHostJsonWrite::setString(&entry, "name", format.name(), allocator);
        YLHostJsonWrite::setNumber(&entry, "namingScheme", format.namingScheme(), allocator);
        YLHostJsonWrite::setNumber(&entry, "scale", format.scale(), allocator);
        YLHostJsonWrite::setNumber(&entry, "visibleScaleType", format.visibleScaleType(), allocator);
        // PushBack moves the entry and leaves it null, hence a new one per pass.
        list.PushBack(entry, allocator);
    }
    YLHostJsonWrite::set(options, "exportFormats", std::move(list), allocator);
}

int MSExportOptions::layerOptions() const
{
    return int(json()["exportOptions"]["layerOptions"].toInteger(0));
}

// On a layer without options, setLayerOptions(2) also stores an empty format list, so
// hasExportFormats() stays false.
void MSExportOptions::setLayerOptions(int layerOptions)
{
    if (!m_json || !m_storage)
        return;
    YLHostJson* options = optionsObject(static_cast<YLHostJson*>(m_json), m_storage->allocator());
    YLHostJsonWrite::setNumber(options, "layerOptions", layerOptions, m_storage->allocator());
}

bool MSExportOptions::shouldTrim() const
{
    return json()["exportOptions"]["shouldTrim"].toBool(false);
}
