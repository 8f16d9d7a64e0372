#pragma once

#include "Application/Common/YLRequest.h"
#include "Application/Lint/Model/YLLintApi.h"
#include "Application/Lint/Model/YLLintCheckHelper.h"
#include "Application/Lint/Model/YLLintResultClassifyNode.h"
#include "Application/Lint/Model/YLLintResultLayerNode.h"
#include "Application/Lint/ViewModel/YLLintCheckFlowDelegate.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class MSDocument;
class MSLayer;

// One design-spec check: finds the artboards, fetches every reference library's specification,
// walks the artboards' layers off the main thread with the lint rules, and builds a result tree
// (one root per artboard) and a list of errors merged by kind. Its page owns it; destroying it
// cancels the check and waits for the walk to stop. After a cancel nothing more is reported. When
// the host closes the checked document, the check stops (the walk ends before the document goes)
// and reports its cancel with a message.
class YLLintCheckFlow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLintCheckFlow)

public:
    static constexpr int MaxConcurrentOperations = 10;

    explicit YLLintCheckFlow(YLRequest& request, QObject* parent = nullptr);
    ~YLLintCheckFlow() override;

    // Not owned.
    void setDelegate(YLLintCheckFlowDelegate* delegate) { m_delegate = delegate; }

    // With artboard ids (the upload's lint step) those artboards are checked without ignore rules;
    // without, the selection's artboards with the stored ignore rules. Without library ids the stored
    // reference libraries are used. Refusals that need no request are reported before this returns.
    void startLintFlow(const std::optional<QStringList>& artboardIDs, const std::optional<QStringList>& libIDs);
    // Stops the check and drops its data; the walk stops at its next layer.
    void cancelLintFlow();

    bool isCancel() const { return m_isCancel->load(); }
    MSDocument* document() const { return m_document; }
    QList<std::shared_ptr<MSLayer>> artboards() const { return m_artboards; }
    QList<YLLintResultIgnoreItem> ignores() const { return m_ignores; }
    QList<YLLintSpecInfo> libs() const { return m_libs; }
    QList<std::shared_ptr<YLLintResultLayerNode>> layerResults() const { return m_layerResults; }
    QList<YLLintResultClassifyNode> classifyResults() const { return m_classifyResults; }
    // Walk operations running or waiting.
    bool isWalking() const;
    // Test seam: runs on the walk's thread before each layer is judged.
    void setLayerHookForTesting(std::function<void()> hook) { m_layerHook = std::move(hook); }

private:
    struct Walk;

    void getAllLibrarySpecInfos(const std::optional<QStringList>& libIDs);
    void libraryAnswered(const QString& libID, const QJsonValue& reply);
    void libraryFailed();
    void lintArtboards();
    void artboardWalked(const std::shared_ptr<YLLintResultLayerNode>& node, const QList<YLLintResultErrorInfo>& errors);
    void addErrorInfoToClassify(const YLLintResultErrorInfo& error);
    void reportCancel(const QString& key);
    // The host is closing the checked document: the walk stops before the document goes.
    void documentRemoved(MSDocument* document);
    static std::shared_ptr<YLLintResultLayerNode> lintLayer(const Walk& walk, const std::shared_ptr<MSLayer>& layer,
                                                            QList<YLLintResultErrorInfo>& errors);

    YLLintApi m_api;
    YLLintCheckFlowDelegate* m_delegate = nullptr;
    // Shared with the walk, which outlives neither the flow nor a cancel's notice of it.
    std::shared_ptr<std::atomic<bool>> m_isCancel = std::make_shared<std::atomic<bool>>(false);
    bool m_started = false;
    QThreadPool m_queue;
    QPointer<QObject> m_requestContext; // the library requests in flight go with it

    MSDocument* m_document = nullptr;
    YLLintCheckHelper m_helper;
    QList<std::shared_ptr<MSLayer>> m_artboards;
    QList<YLLintResultIgnoreItem> m_ignores;
    QList<YLLintSpecInfo> m_libs;
    qsizetype m_libTotal = 0;
    qsizetype m_libAnswered = 0;
    qsizetype m_walked = 0;
    QList<std::shared_ptr<YLLintResultLayerNode>> m_layerResults;
    QList<YLLintResultClassifyNode> m_classifyResults;
    QHash<QPair<quint32, QString>, qsizetype> m_classifyIndex; // kind -> position in m_classifyResults
    std::function<void()> m_layerHook;
};
