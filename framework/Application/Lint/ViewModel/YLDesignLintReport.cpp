/*
 * Turns a lint result tree into plain text and writes it to a file. buildLintResultText writes the
 * head lines and works out a starting path for each top-level node, recursionLintResult walks down
 * the layers and extends that path, and writeReport replaces the target file in one step.
 */
#include "Application/Lint/ViewModel/YLDesignLintReport.h"

#include "Application/Common/YLLog.h"
#include "Application/Common/YLPlatformPaths.h"
#include "Application/Lint/Model/YLLintHelper.h"

#include "model/MSDocument.h"
#include "model/MSDocumentData.h"
#include "model/MSLayer.h"
#include "model/MSPage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

QString YLDesignLintReport::fileName(const QDateTime& lintTime)
{
    // A check at 14:07:09 local time ends the name in 140709; the fixed width keeps names in time
    // order.
    return u"LintResult%1"_s.arg(lintTime.toLocalTime().toString(u"yyyyMMddHHmmss"_s));
}

QString YLDesignLintReport::filePath(const QDateTime& lintTime)
{
    return u"%1/%2.txt"_s.arg(YLPlatformPaths::downloadsPath(), fileName(lintTime));
}

QString YLDesignLintReport::buildLintResultText(MSDocument* document,
                                                const QList<std::shared_ptr<YLLintResultLayerNode>>& layerResults,
                                                const QDateTime& lintTime)
{
    QStringList lines;
    lines.append(u"fileName: %1"_s.arg(document ? document->fileURL().fileName() : QString()));
    // This line break and the one added by join leave an empty line under the head.
    lines.append(u"lintTime: %1\n"_s.arg(lintTime.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)));
    const MSDocumentData* data = document ? document->documentData() : nullptr;
    for (const std::shared_ptr<YLLintResultLayerNode>& node : layerResults) {
        // The child list is dereferenced below, so a null pointer must be skipped here.
        if (!node || !node->layers || node->layers->isEmpty())
            continue;
        const std::shared_ptr<MSLayer> artboard = data ? data->layerWithID(node->layerID) : nullptr;
        QString path = node->layerName;
        if (artboard) {
            const MSPage* page = artboard->parentPage();
            // An artboard without a parent page gives a path such as "/Home". Both arguments go in
            // at once, so a "%1" inside a name stays as it is.
            path = u"%1/%2"_s.arg(page ? page->name() : QString(), artboard->name());
        }
        recursionLintResult(*node->layers, lines, path);
    }
    // The empty last entry makes the text end with a line break.
    lines.append(QString());
    return lines.join(u'\n');
}

void YLDesignLintReport::recursionLintResult(const QList<std::shared_ptr<YLLintResultLayerNode>>& layers,
                                             QStringList& resultTexts, const QString& path)
{
    for (const std::shared_ptr<YLLintResultLayerNode>& node : layers) {
        if (!node)
            continue;
        // A group "Header" under "Page 1/Home" passes on "Page 1/Home/Header". A layer with errors
        // is headed by the path of its parents, without its own name.
        if (node->layers && !node->layers->isEmpty()) {
            recursionLintResult(*node->layers, resultTexts, u"%1/%2"_s.arg(path, node->layerName));
            continue;
        }
        if (node->errorInfos.isEmpty())
            continue;
        resultTexts.append(u"- %1"_s.arg(path));
        for (const YLLintResultErrorInfo& error : std::as_const(node->errorInfos))
            resultTexts.append(
                u"  - %1: %2"_s.arg(YLLintHelper::lintResultErrorTypeToString(error.type), error.message));
        resultTexts.append(QString());
    }
}

YLResult<void> YLDesignLintReport::writeReport(const QString& path, const QString& text)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return YLError{-1, u"cannot create %1"_s.arg(folder)};
    // The text goes to a temporary file beside the target and replaces it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return YLError{-1, file.errorString()};
    const QByteArray bytes = text.toUtf8();
    // A failed write returns -1 and a short one a smaller count, so one comparison catches both.
    // The count is in bytes, not characters.
    if (file.write(bytes) != bytes.size()) {
        // Read before cancelWriting, which sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return YLError{-1, reason};
    }
    // Only commit puts the text at the target; without it the temporary file is dropped when the
    // object goes out of scope.
    if (!file.commit())
        return YLError{-1, file.errorString()};
    return {};
}
