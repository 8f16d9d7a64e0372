#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowCopy.h"
#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class MSDocument;
class MSLayer;

// Sets the emulated host's version for the model and for the plug-in's comparisons; documents read
// afterwards take the classes of that host.
void setTestHostVersion(const QString& version);

// The parse step as an upload run drives it: a copy of a document is opened in the host, the run's copy
// step makes its hidden copy and collects the chosen artboards, and a fresh parse step walks them with
// the run's settings and JSON folder. It answers the step's reports as the run does: a failure cancels,
// a big artboard is a question that a test can answer with the continuation.
class YLDesignParseFixture final : public QObject,
                                   public YLDesignUploadFlowParseDelegate,
                                   public YLDesignUploadFlowCopyDelegate
{
    Q_OBJECT
public:
    enum class Ending { Done, Failed, Asked, Stopped };
    struct ProgressRow
    {
        QString step;
        int total = 0;
        int count = 0;
        bool operator==(const ProgressRow&) const = default;
    };

    // Opens a copy of the document in the host and makes the hidden copy with the copy step; with no ids,
    // every artboard of every page is chosen.
    explicit YLDesignParseFixture(const QString& documentPath, const QStringList& artboardIDs = {});
    ~YLDesignParseFixture() override;

    bool isOpen() const { return m_document != nullptr; }
    // The hidden copy that the parse reads.
    MSDocument* document() const { return m_document.data(); }
    std::shared_ptr<MSLayer> layerNamed(const QString& name) const;
    // The copy step's collection of the chosen artboards, again; run() does it when a test did not.
    void collectArtboards();

    // Parses with a fresh step until it calls back, fails, asks, or stops without a word.
    Ending run(const std::function<void(YLDesignUploadFlowParse&)>& prepare = {});
    // The answer to go on after the question: a fresh step on the same records, without gates.
    Ending continueAfterQuestion(const std::function<void(YLDesignUploadFlowParse&)>& prepare = {});
    // Cancels as the run does.
    void cancel();

    // The design-data file written for an artboard, and the same parsed.
    QByteArray fileOf(const QString& artboardID) const;
    QJsonObject jsonOf(const QString& artboardID) const;
    YLModelArtboardInfoPtr resultNamed(const QString& name) const;

    std::shared_ptr<YLDesignUploadData> data;
    std::shared_ptr<YLDesignUploadParam> param;
    std::shared_ptr<YLDesignUploadFlowParse> step;
    QList<ProgressRow> progress;
    QList<QVariantMap> failures;
    QStringList questions;
    int callbacks = 0;

    void bigArtboardContinueUpload(const QString& artboardName) override;
    void uploadProgress(const QString& step, int total, int count) override;
    void uploadFailure(const QVariantMap& failure) override;

private:
    Ending wait();

    QPointer<MSDocument> m_source;
    QPointer<MSDocument> m_document;
    std::shared_ptr<YLDesignUploadFlowCopy> m_copyStep;
    QList<QVariantMap> m_copyFailures;
    bool m_collected = false;
    bool m_ended = false;
    Ending m_ending = Ending::Stopped;
};
