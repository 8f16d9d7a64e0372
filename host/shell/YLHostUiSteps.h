#pragma once

#include <QString>

#include <functional>

class QTextStream;

// Scripted steps that work a plug-in's windows as a person would: find a control by its object
// name in any visible window, click it, type into it, or wait for it to come or go.
class YLHostUiSteps
{
public:
    // "click:NAME", "type:NAME=TEXT", "choose:NAME=TEXT" (the first pop-up item holding the text),
    // "row:ID" (the tree row of that node), "press:NAME" (a mouse press and release at its centre),
    // "wait:NAME", "wait-gone:NAME"; an empty function for
    // anything else. A step returns false, after saying why, when its control did not show in time.
    static std::function<bool()> parse(const QString& step, QTextStream& out);
    static constexpr int TimeoutMs = 30000;
};
