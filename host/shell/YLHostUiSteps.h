#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QTextStream;

// Scripted steps that work a plug-in's windows as a person would: find a control by its object
// name in any visible window, click it, type into it, or wait for it to come or go.
class YLHostUiSteps
{
public:
    static constexpr int DefaultIdleTimeoutMs = 30000;

    // How a step waits for its control: as long as the visible windows keep taking new looks, and
    // until they have stood still (or only returned to earlier looks) for the idle timeout.
    struct Waiting
    {
        int idleTimeoutMs = DefaultIdleTimeoutMs;
        // Milliseconds, read once per look at the windows; empty for the steady clock.
        std::function<qint64()> now;
    };

    // "click:NAME", "type:NAME=TEXT", "choose:NAME=TEXT" (the first pop-up item holding the text),
    // "row:ID" (the tree row of that node), "press:NAME" (a mouse press and release at its centre),
    // "wait:NAME", "wait-gone:NAME"; an empty function for anything else. A step returns false, after
    // saying why, when its control did not show before the windows stood still for the idle timeout.
    static std::function<bool()> parse(const QString& step, QTextStream& out, const Waiting& waiting);

    // Runs the event loop until the condition holds (true), or until the visible windows have shown
    // nothing new for the idle timeout (false).
    static bool waitUntil(const Waiting& waiting, const std::function<bool()>& condition);

    // What a person sees of the visible windows: which widgets show, their texts, values and
    // progress. Two equal states are the same page.
    static QString visibleState();
};
