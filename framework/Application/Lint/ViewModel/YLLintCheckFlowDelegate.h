#pragma once

#include <QString>

inline const QString LINT_CHECK_PROGRESS_LIB = QStringLiteral("lint_check_progress_lib");
inline const QString LINT_CHECK_PROGRESS_CHECK = QStringLiteral("lint_check_progress_check");

// What a check tells the page that runs it, on the main thread.
class YLLintCheckFlowDelegate
{
public:
    virtual ~YLLintCheckFlowDelegate() = default;
    // A progress key (libraries loading, artboards walked) and a percentage 0-100.
    virtual void lintFlowProgress(const QString& key, int progress) = 0;
    // The only channel is "http".
    virtual void lintFlowError(const QString& channel, const QString& message) = 0;
    // The check stopped; the text tells the user why.
    virtual void lintFlowCancel(const QString& message) = 0;
    // Every artboard was walked; the tree and the list by kind are complete.
    virtual void lintFlowDone() = 0;
};
