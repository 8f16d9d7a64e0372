/*
 * Converts items read from the host into the records that the asset service stores, along two
 * paths. Colours and styles are converted and handed to the callback before handleResourceData
 * returns. Components, icons and images each become one record plus several Base64 uploads, and an
 * accepted reply writes its address into the record held by a shared Batch. The batch counts
 * replies, keeps the first error and calls back on the last reply, so the uploads may finish in
 * any order.
 */
#include "Application/Asset/ViewModel/YLAssetResourceManager.h"

#include "Application/Asset/Model/YLAssetHelper.h"
#include "Application/Asset/ViewModel/YLAssetApi.h"
#include "Application/Asset/ViewModel/YLAssetGetResourceHelper.h"
#include "Application/Common/YLReplyEnvelope.h"

#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct UploadTask
{
    qsizetype item = 0; // index into the batch's service items
    QString data;
    QString dataType;
    // Names the record field that receives the returned address. It differs for each upload of one
    // item, so the replies can't overwrite each other.
    QString addressKey;
};

// One batch of uploads; it ends once, whichever reply comes last.
struct Batch
{
    YLAssetApi* api = nullptr;
    QList<QVariantMap> items;
    qsizetype total = 0;
    qsizetype replies = 0;
    std::optional<YLError> error;
    YLAssetResourceManager::Callback callback;

    void finishOne()
    {
        // An upload has to arrive here exactly once, failed or not, or the count never matches.
        // Two components make 8 uploads: the first seven calls return here and the eighth ends the
        // batch.
        if (++replies < total)
            return;
        const Callback done = std::move(callback);
        api->deleteLater();
        // One failed upload discards the whole list, including records whose addresses did arrive.
        if (error)
            done(*error);
        else
            done(items);
    }
    using Callback = YLAssetResourceManager::Callback;
};

QString text(const QVariantMap& item, const QString& key)
{
    return item.value(key).toString();
}

} // namespace

std::optional<YLAssetGetResourceResult> YLAssetResourceManager::getResourceBySketch(quint64 type)
{
    switch (type) {
    case YLAssetTypeColor:
        return YLAssetGetResourceHelper::getSelectedLayersColor();
    case YLAssetTypeFontStyle:
        return YLAssetGetResourceHelper::getSelectedFontStyle();
    case YLAssetTypeLayerStyle:
        return YLAssetGetResourceHelper::getSelectedLayerStyle();
    case YLAssetTypeComponent:
        return YLAssetGetResourceHelper::getSelectedComponent(true);
    case YLAssetTypeIcon:
    case YLAssetTypeImage:
        return YLAssetGetResourceHelper::getSelectedComponent(false);
    case YLAssetTypeAllColor:
        return YLAssetGetResourceHelper::getAllColorAssets();
    default:
        return std::nullopt;
    }
}

void YLAssetResourceManager::handleResourceData(quint64 type, const QVariantList& items, Callback callback,
                                                YLRequest& request)
{
    if (type > YLAssetTypeAllColor)
        return;
    if (type == YLAssetTypeColor || type == YLAssetTypeAllColor) {
        QList<QVariantMap> colours;
        for (const QVariant& item : items) {
            const QString colour = item.toString();
            colours.append({{u"name"_s, YLAssetHelper::removeHexColorAlpha(colour)},
                            {u"value"_s, YLAssetHelper::hexColorToRgbaColor(colour)}});
        }
        callback(colours);
        return;
    }
    if (type == YLAssetTypeFontStyle || type == YLAssetTypeLayerStyle) {
        QList<QVariantMap> styles;
        for (const QVariant& item : items)
            styles.append(item.toMap());
        callback(styles);
        return;
    }

    // Only types 3 to 5 get this far, so the lookup below finds an entry. An icon whose "fileName"
    // is "logo" is stored as "logo.svg".
    static const QMap<quint64, QString> kExtensions{
        {YLAssetTypeComponent, u".skla"_s}, {YLAssetTypeIcon, u".svg"_s}, {YLAssetTypeImage, u".png"_s}};
    auto batch = std::make_shared<Batch>();
    batch->callback = std::move(callback);
    QList<UploadTask> tasks;
    for (const QVariant& value : items) {
        const QVariantMap read = value.toMap();
        const QString extension = kExtensions.value(type);
        QVariantMap item{{u"name"_s, read.value(u"name"_s)},
                         {u"dimensions"_s, read.value(u"dimensions"_s)},
                         {u"extension"_s, extension},
                         {u"fileName"_s, text(read, u"fileName"_s) + extension}};
        if (type == YLAssetTypeComponent) {
            item.insert(u"symbolId"_s, read.value(u"symbolId"_s));
            item.insert(u"source"_s, u"sketch"_s);
        }
        if (type == YLAssetTypeImage)
            item.insert(u"size"_s, read.value(u"size"_s));
        // Tasks keep a position rather than a pointer, because the list may reallocate as later
        // records are appended.
        const qsizetype index = batch->items.size();
        batch->items.append(item);
        // An image queues two uploads, an icon three and a component four.
        tasks.append({index, text(read, u"pngBase64Data"_s), u"png"_s, u"URL"_s});
        tasks.append({index, text(read, u"thumbImageBase64Data"_s), u"png"_s, u"thumbURL"_s});
        if (type != YLAssetTypeImage)
            tasks.append({index, text(read, u"svgBase64Data"_s), u"svg"_s, u"svgURL"_s});
        if (type == YLAssetTypeComponent)
            tasks.append({index, text(read, u"layerBase64Data"_s), u"skla"_s, u"fileURL"_s});
    }
    // Set before the first upload starts, so that an early reply can't be mistaken for the last
    // one.
    batch->total = tasks.size();
    // Without uploads no reply would come to end the batch, so the callback has to run here.
    if (tasks.isEmpty()) {
        batch->callback(batch->items);
        return;
    }
    batch->api = new YLAssetApi(request);
    for (const UploadTask& task : tasks) {
        // Both lambdas share ownership of the batch, which has to outlive this function until the
        // replies are in.
        batch->api->uploadBase64(
            task.data, task.dataType, batch->api,
            [batch, task](const QJsonValue& reply) {
                const YLReplyEnvelope envelope(reply);
                const QString address = envelope.payloadObject().value(u"URL"_s).toString();
                // An accepted reply without an address counts as a failure, since the record would
                // otherwise lack that field unnoticed.
                if (envelope.isAccepted() && !address.isEmpty()) {
                    batch->items[task.item].insert(task.addressKey, address);
                } else if (!batch->error) {
                    const QString message = envelope.message();
                    batch->error = YLError{envelope.code().value_or(YLReplyEnvelope::InvalidReplyCode),
                                           message.isEmpty() ? u"upload gave no address"_s : message};
                }
                batch->finishOne();
            },
            [batch](const YLError& error) {
                if (!batch->error)
                    batch->error = error;
                batch->finishOne();
            });
    }
}
