#pragma once

#include "Application/Common/YLResult.h"
#include "Application/Lint/Model/YLLintResultLayerNode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MSDocument;

// The text report of the upload's lint step: the document, the check time and, per erring layer,
// the path of page, artboard and groups with its errors.
class YLDesignLintReport
{
public:
    YLDesignLintReport() = delete;

    // "LintResult" and the check time as yyyyMMddHHmmss (local time).
    static QString fileName(const QDateTime& lintTime);
    // "<Downloads>/<file name>.txt".
    static QString filePath(const QDateTime& lintTime);

    // The report's text. Artboard paths use the names the document has now; an artboard gone since
    // the check keeps the name it had then.
    static QString buildLintResultText(MSDocument* document,
                                       const QList<std::shared_ptr<YLLintResultLayerNode>>& layerResults,
                                       const QDateTime& lintTime);
    // Appends the lines of the layers under a path: a container its children's, a layer with
    // errors a heading with the path, one line per error and an empty line.
    static void recursionLintResult(const QList<std::shared_ptr<YLLintResultLayerNode>>& layers,
                                    QStringList& resultTexts, const QString& path);

    // Writes the text to the path in one piece: on any failure the error says why and no file,
    // whole or partial, is left by this write. The folder is made when missing.
    static YLResult<void> writeReport(const QString& path, const QString& text);
};
