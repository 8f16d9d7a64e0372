/*
 * Takes arbitrary bytes through reading, use, saving and a second reading of a document. Most
 * results are thrown away, because the aim is to run the getters and decoders rather than to check
 * values; a crash or a sanitizer report is the signal. run() picks a wrapping for the bytes, walks
 * the pages with touchLayer and touchStyle, then adds foreign symbol masters before it saves, so
 * the writer sees the changed model.
 */
#pragma once

// One round of the loader fuzzer: read bytes as a document and, when they read, use every part of the
// model a plug-in reaches, then save and read again. Shared by the libFuzzer target and the test that
// replays the inputs that once crashed.

#include "support/YLSketchFileBuilder.h"

#include "model/MSBitmapLayer.h"
#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSPage.h"
#include "model/MSShapePathLayer.h"
#include "model/MSSymbolInstance.h"
#include "model/MSSymbolMaster.h"
#include "model/MSTextLayer.h"

#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace YLHostFuzzLoad {

// Used for the styles of layers and for shared layer styles, which may belong to no layer and
// would otherwise go untouched.
inline void touchStyle(const MSStyle& style)
{
    for (const MSStyleFill& fill : style.fills()) {
        (void)fill.color().toQColor();
        for (const MSGradientStop& stop : fill.gradient().stops())
            (void)stop.color();
        (void)fill.gradient().from();
    }
    for (const MSStyleBorder& border : style.borders())
        (void)border.thickness();
    (void)style.borderOptions().dashPattern();
    for (const MSStyleShadow& shadow : style.dropShadows())
        (void)shadow.color();
    (void)style.shadows();
    (void)style.innerShadows();
    // The list of blurs is optional, so it is tested before the loop. The single blur is read in
    // either case.
    if (const auto blurs = style.blurs()) {
        for (const MSStyleBlur& blur : *blurs)
            (void)blur.center();
    }
    (void)style.blur();
}

// First come the getters that every layer has, then those of its concrete type. Parent, symbol and
// style lookups matter most here, as they follow references that come from the input.
inline void touchLayer(const MSLayerPtr& layer)
{
    (void)layer->className();
    (void)layer->name();
    (void)layer->absoluteRect();
    (void)layer->absoluteRotation();
    (void)layer->parentArtboard();
    (void)layer->parentSymbolMaster();
    (void)layer->exportOptions().exportFormats();
    (void)layer->flow();
    (void)layer->sharedStyleID();
    touchStyle(layer->style());
    // A layer takes the first branch that matches. The general group test stands last, so that a
    // more specific type such as a symbol master reaches its own getters first.
    if (auto* text = dynamic_cast<MSTextLayer*>(layer.get())) {
        (void)text->attributedStringTree();
        (void)text->lineHeight();
        (void)text->textColor();
    } else if (auto* instance = dynamic_cast<MSSymbolInstance*>(layer.get())) {
        (void)instance->symbolMaster();
        (void)instance->overrides();
    } else if (auto* master = dynamic_cast<MSSymbolMaster*>(layer.get())) {
        (void)master->nestedSymbols();
    } else if (auto* shape = dynamic_cast<MSShapePathLayer*>(layer.get())) {
        for (const MSCurvePoint& point : shape->points())
            (void)point.curveFrom();
    } else if (auto* bitmap = dynamic_cast<MSBitmapLayer*>(layer.get())) {
        (void)bitmap->imageHash();
        (void)QImage::fromData(bitmap->imageData());
    } else if (auto* group = dynamic_cast<MSLayerGroup*>(layer.get())) {
        (void)group->isCanvasFrame();
        (void)group->clipsContents();
    }
}

inline void run(const uint8_t* bytes, size_t size)
{
    // Caps of 64 MiB for all entries together, 32 MiB for one entry, 8 MiB for an image and 16 MiB
    // for inflating pages. They keep a small input that expands enormously from ending the round
    // through memory use or a timeout.
    YLHostReadOptions options;
    options.maxTotalUncompressedSize = 64 << 20;
    options.maxEntrySize = 32 << 20;
    options.maxImageSize = 8 << 20;
    options.maxInflatingPageBytes = 16 << 20;
    QByteArray data(reinterpret_cast<const char*>(bytes), qsizetype(size));
    // Text starting with "{" is a page, and bytes starting with an image signature an image of a bitmap
    // layer: each goes into a valid archive, so that mutations reach the JSON reader, the model and the
    // image decoders instead of the archive's checksums.
    if (data.startsWith('{')) {
        data = YLSketchFileBuilder::minimalDocument(146, {})
                   .add(QStringLiteral("pages/") + YLSketchFileBuilder::pageId() + QStringLiteral(".json"), data)
                   .build();
    } else if (data.startsWith("\x89PNG") || data.startsWith("\xff\xd8") || data.startsWith("GIF8") ||
               data.startsWith("<svg") || data.startsWith("RIFF")) {
        // The bitmap layer's reference and the added entry share the path images/fuzz; without
        // that link the bytes would never reach the decoder through imageData().
        const QJsonObject bitmap{
            {QStringLiteral("_class"), QStringLiteral("bitmap")},
            {QStringLiteral("do_objectID"), QStringLiteral("B1")},
            {QStringLiteral("frame"), QJsonObject{{QStringLiteral("_class"), QStringLiteral("rect")},
                                                  {QStringLiteral("width"), 10},
                                                  {QStringLiteral("height"), 10}}},
            {QStringLiteral("image"), QJsonObject{{QStringLiteral("_class"), QStringLiteral("MSJSONFileReference")},
                                                  {QStringLiteral("_ref"), QStringLiteral("images/fuzz")}}}};
        data = YLSketchFileBuilder::minimalDocument(146, {bitmap}).add(QStringLiteral("images/fuzz"), data).build();
    }
    // No error object is passed. Input that cannot be read is an ordinary outcome and ends the
    // round.
    auto document = MSDocument::readFromData(data, nullptr, options);
    if (!document)
        return;
    MSDocumentData* model = document->documentData();
    for (const auto& page : model->pages()) {
        for (const MSLayerPtr& layer : page->allDescendants()) {
            // Looks each layer up by its own id as well, which tries the index with whatever ids
            // the input holds, empty or repeated ones included.
            touchLayer(layer);
            (void)model->layerWithID(layer->objectID());
        }
    }
    for (const MSForeignSymbol& foreign : model->foreignSymbols()) {
        // A foreign symbol can lack a master, so it is tested before it is handed over.
        if (foreign.symbolMaster())
            model->addSymbolMaster(foreign.symbolMaster());
    }
    for (const MSSharedStyle& style : model->layerStyles())
        touchStyle(style.value());
    (void)model->layerTextStyles();
    (void)model->allSwatches();
    (void)model->dumpJSON();

    // Removed with its contents when the function returns, so long fuzzing runs leave no files
    // behind.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("saved.sketch"));
    // The second read uses the same limits and is skipped when the write fails.
    if (document->writeToFile(path))
        (void)MSDocument::readFromFile(path, nullptr, options);
}

} // namespace YLHostFuzzLoad
