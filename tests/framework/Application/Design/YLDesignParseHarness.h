#pragma once

#include "Application/Design/ViewModel/DesignUploadFlow/BusinessFlows/YLDesignUploadFlowParse.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadData.h"
#include "Application/Design/ViewModel/DesignUploadFlow/YLDesignUploadParam.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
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

// Stands in for the upload run around the parse step: what the copy step leaves (the hidden copy, the
// chosen artboards in order, where each sits), the run's settings and JSON folder, and the run's
// answers to the step's reports: a failure cancels the run, a big artboard is a question that a test
// can answer with the continuation.
class YLDesignParseHarness final : public QObject, public YLDesignUploadFlowParseDelegate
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

    // Opens the document as the hidden copy; with no ids, every artboard of every page is chosen.
    explicit YLDesignParseHarness(const QString& documentPath, const QStringList& artboardIDs = {});
    ~YLDesignParseHarness() override;

    bool isOpen() const { return m_document != nullptr; }
    MSDocument* document() const { return m_document.get(); }
    std::shared_ptr<MSLayer> layerNamed(const QString& name) const;
    // The copy step's collection of the chosen artboards; run() does it when it was not done.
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

    std::unique_ptr<MSDocument> m_document;
    bool m_collected = false;
    bool m_ended = false;
    Ending m_ending = Ending::Stopped;
};
