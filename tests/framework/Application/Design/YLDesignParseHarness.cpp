/*
 * Runs a real parse step on a document read straight from file, with no document controller and no
 * copy step. The constructor fills the shared data and param records and picks the artboards,
 * collectArtboards() looks them up, and run() starts a step and waits for its outcome. The step's
 * callback and the delegate methods set m_ended and m_ending, which wait() reads while it keeps
 * the main thread's events moving. The harness owns the document, so the destructor cancels and
 * drains the step first.
 */
#include "YLDesignParseHarness.h"

#include "Application/Common/YLPlatformPaths.h"
#include "Application/Common/YLSketchVersionHelper.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayerGroup.h"
#include "model/MSPage.h"
#include "model/MSSymbolMaster.h"
#include "model/YLHostVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThreadPool>

void setTestHostVersion(const QString& version)
{
    YLHostVersion::setCurrent(version);
    YLSketchVersionHelper::instance().setCurrentVersion(YLSketchVersionHelper::parseSketchVersionWithString(version));
}

YLDesignParseHarness::YLDesignParseHarness(const QString& documentPath, const QStringList& artboardIDs)
    : data(std::make_shared<YLDesignUploadData>()), param(std::make_shared<YLDesignUploadParam>())
{
    m_document = MSDocument::readFromFile(documentPath);
    if (!m_document)
        return;
    // One document plays both parts here; the harness keeps ownership and the records get a plain
    // pointer.
    data->sourceDocument = m_document.get();
    data->parseDocument = m_document.get();
    data->documentID = m_document->documentData()->objectID();
    data->documentName = QFileInfo(documentPath).fileName();
    param->pluginVersion = QStringLiteral("5.0.0");
    param->device = QStringLiteral("ios1x");
    param->uploadType = QStringLiteral("selectedArtboards");
    const QString folder = YLPlatformPaths::temporaryPath(QStringLiteral("yalvo-design-data/jsons"));
    // Emptied first: tests that share a process would otherwise see each other's files.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    param->jsonFileDirPath = folder;
    // Ids given by the test are taken in its order and are not checked here; collectArtboards()
    // meets the unknown ones.
    if (!artboardIDs.isEmpty()) {
        param->artboards = artboardIDs;
        return;
    }
    for (const std::shared_ptr<MSPage>& page : m_document->pages()) {
        for (const std::shared_ptr<MSLayer>& layer : page->layers()) {
            const auto* group = dynamic_cast<const MSLayerGroup*>(layer.get());
            if (group && group->isCanvasFrame() && !dynamic_cast<const MSSymbolMaster*>(group))
                param->artboards.append(layer->objectID());
        }
    }
}

YLDesignParseHarness::~YLDesignParseHarness()
{
    // A step still walking holds the document's layers; let it stop before the document goes.
    data->isCancel = true;
    if (step) {
        while (!step->queue()->waitForDone(5))
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

std::shared_ptr<MSLayer> YLDesignParseHarness::layerNamed(const QString& name) const
{
    for (const std::shared_ptr<MSPage>& page : m_document->pages()) {
        for (const std::shared_ptr<MSLayer>& layer : page->allDescendants()) {
            if (layer->name() == name)
                return layer;
        }
    }
    return nullptr;
}

void YLDesignParseHarness::collectArtboards()
{
    m_collected = true;
    // Emptied so that a second collection replaces the first instead of doubling it.
    data->parseArtboards.clear();
    data->parseArtboardInfos.clear();
    for (const QString& id : param->artboards) {
        std::shared_ptr<MSLayer> layer = m_document->documentData()->layerWithID(id);
        // A missing layer still takes its place as null, which keeps this list in step with
        // param->artboards: for the ids a, x, b with x unknown it holds three entries, the second
        // null, while parseArtboardInfos gets a and b.
        data->parseArtboards.append(layer);
        if (!layer)
            continue;
        YLDesignUploadArtboardInfo info;
        info.frame = layer->frame().rect();
        // A layer outside a page still gets its frame recorded, with the page fields left as they
        // were.
        if (const MSPage* page = layer->parentPage()) {
            info.pageID = page->objectID();
            info.pageName = page->name();
        }
        data->parseArtboardInfos.insert(id, info);
    }
}

YLDesignParseHarness::Ending YLDesignParseHarness::run(const std::function<void(YLDesignUploadFlowParse&)>& prepare)
{
    if (!m_collected)
        collectArtboards();
    step = std::make_shared<YLDesignUploadFlowParse>(data, param);
    step->setDelegate(this);
    // The hook sees a step with its delegate in place but no walk begun, the last point to change
    // its settings.
    if (prepare)
        prepare(*step);
    // Cleared before the start, because a report may come before parseArtboards() returns.
    m_ended = false;
    step->parseArtboards(m_document.get(), [this] {
        ++callbacks;
        m_ended = true;
        m_ending = Ending::Done;
    });
    return wait();
}

YLDesignParseHarness::Ending
YLDesignParseHarness::continueAfterQuestion(const std::function<void(YLDesignUploadFlowParse&)>& prepare)
{
    // The artboards in data are reused as they stand; collectArtboards() is not called again.
    step = std::make_shared<YLDesignUploadFlowParse>(data, param);
    step->setDelegate(this);
    step->setDocument(m_document.get());
    if (prepare)
        prepare(*step);
    m_ended = false;
    step->continueParseArtboards(data->parseArtboards, [this] {
        ++callbacks;
        m_ended = true;
        m_ending = Ending::Done;
    });
    return wait();
}

YLDesignParseHarness::Ending YLDesignParseHarness::wait()
{
    // The walk waits for the main thread now and then, so the main thread runs its event loop.
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_ended || step->queue()->activeThreadCount() == 0 || clock.elapsed() > 60000)
            loop.quit();
    });
    poll.start(5);
    // The report may already have come during the start, and then no loop is needed.
    if (!m_ended)
        loop.exec();
    // Reports the operation posted before it ended.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return m_ended ? m_ending : Ending::Stopped;
}

void YLDesignParseHarness::cancel()
{
    // The flag sits in the shared data, so it also holds for later steps of this harness; nothing
    // in this class clears it.
    data->isCancel = true;
}

QByteArray YLDesignParseHarness::fileOf(const QString& artboardID) const
{
    QFile file(QDir(param->jsonFileDirPath).filePath(artboardID + QStringLiteral(".json")));
    // A file that was not written reads as empty bytes, which jsonOf() turns into an empty object.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject YLDesignParseHarness::jsonOf(const QString& artboardID) const
{
    return QJsonDocument::fromJson(fileOf(artboardID)).object();
}

YLModelArtboardInfoPtr YLDesignParseHarness::resultNamed(const QString& name) const
{
    for (const YLModelArtboardInfoPtr& info : data->artboardInfos) {
        if (info->name == name)
            return info;
    }
    return nullptr;
}

void YLDesignParseHarness::bigArtboardContinueUpload(const QString& artboardName)
{
    questions.append(artboardName);
    m_ended = true;
    m_ending = Ending::Asked;
}

void YLDesignParseHarness::uploadProgress(const QString& stepName, int total, int count)
{
    progress.append({stepName, total, count});
}

void YLDesignParseHarness::uploadFailure(const QVariantMap& failure)
{
    // The run cancels itself first, then passes the record on.
    cancel();
    failures.append(failure);
    m_ended = true;
    m_ending = Ending::Failed;
}
