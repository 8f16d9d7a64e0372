#pragma once

#include "Application/Asset/Model/YLAssetTreeNode.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class YLAssetApi;
class YLAssetHomeViewModel;

// Adds resources read from the open document to the selected group: the checks that stop early
// (shared style out of step, a resource of the group standing for the same symbol or style,
// nothing read, several colours to choose from), then the upload of their images, the creation of
// the group when its type has none yet, and the add itself. The header, the empty-group view, the
// colour chooser and the overwrite dialog share it.
class YLAssetAddResourceFlow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLAssetAddResourceFlow)

public:
    // What one read of the host's selection gave: code 1 when a selected layer's style differs from
    // its shared style; colour texts for colours, dictionaries for the other types.
    struct ReadResult
    {
        int code = 0;
        QVariantList data;
        QString message;
    };
    using Reader = std::function<ReadResult(quint64 type)>;
    // Where the read comes from: the host's current document unless another reader is put in its place.
    // An empty one puts the host's reader back.
    static void setReader(Reader reader);

    enum class Outcome { Added, Refused, Failed, CreateRefused, CreateFailed, UploadFailed, Busy };
    using Done = std::function<void(Outcome outcome)>;

    explicit YLAssetAddResourceFlow(YLAssetHomeViewModel& model, QObject* parent = nullptr);
    ~YLAssetAddResourceFlow() override;

    // Reads the selection and adds what it finds, with toasts for the outcome. `checkExisting`
    // offers to overwrite a resource of the group that stands for the same symbol or shared style.
    void handleAddResource(quint64 type, bool checkExisting);
    // Uploads the items, creates the group first when it has no id, and adds them; reports once.
    void uploadAndAdd(quint64 type, const QVariantList& items, Done done);
    // True while an upload or a request of this flow is under way; a second add is refused meanwhile.
    bool isBusy() const { return m_busy; }

signals:
    void finished(Outcome outcome);

private:
    void addResourceToGroup(const QVariantMap& params, const YLAssetTreeNodePtr& target, Done done);
    void finish(const Done& done, Outcome outcome);

    YLAssetHomeViewModel& m_model;
    YLAssetApi* m_api;
    bool m_busy = false;
    // Counts the sessions that ended while this flow lived: an add started in one sends nothing after it.
    quint64 m_sessionEnds = 0;
};
