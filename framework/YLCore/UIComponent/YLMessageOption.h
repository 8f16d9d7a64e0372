#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

// One toast's text and options. Absent values take their defaults when the toast is shown.
class YLMessageOption
{
public:
    static constexpr int DefaultMaxLine = 5;
    static constexpr double DefaultDelay = 3.0;
    static constexpr double DefaultMaxWidth = 240.0;

    std::optional<QString> msgID;
    QString message;
    std::optional<int> maxLine;
    bool closable = false;       // read as a flag; it does not change the toast
    std::optional<double> delay; // seconds; 0 or less keeps the toast until it is closed by id
    std::optional<double> maxWidth;
    std::optional<QString> type; // "normal", "success", "warning" or "error"; all look the same
    QPointer<QTimer> timer;      // the removal timer, set when the toast is shown
    bool single = false;         // a toast whose id is already shown is not shown again

    int maxLineOrDefault() const { return maxLine.value_or(DefaultMaxLine); }
    double delayOrDefault() const { return delay.value_or(DefaultDelay); }
    double maxWidthOrDefault() const { return maxWidth.value_or(DefaultMaxWidth); }
    QString typeOrDefault() const { return type.value_or(QStringLiteral("normal")); }
};
