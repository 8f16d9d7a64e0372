#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QWidget;
class YLAppWindow;
class YLMessageOption;

// A shown toast as the process-wide list keeps it.
struct YLMessageItem
{
    int itemID = 0;
    QString msgID;
    QString message;
    QWidget* itemBoxView = nullptr;
    float itemBoxWidth = 0;
    float itemBoxHeight = 0;
};

// Toasts: short messages stacked at the top of a window's toast area, the newest lowest, each
// removed after its delay or when closed by its message id.
class YLMessage
{
public:
    static void popMessage(const YLMessageOption& option, YLAppWindow* window);
    static void message(const QString& text, YLAppWindow* window);
    static void singleMessage(const QString& text, YLAppWindow* window, const QString& msgID);
    static void success(const QString& text, YLAppWindow* window);
    static void warning(const QString& text, YLAppWindow* window);
    static void error(const QString& text, YLAppWindow* window);
    // Removes the oldest shown toast with that id.
    static void close(const QString& msgID, YLAppWindow* window);
    static void messageLayout(YLAppWindow* window);

    // The label's size for a text of natural width `textWidth`: lines estimated from the width, 16 points each.
    static QSizeF labelSize(double textWidth, double maxWidth, int maxLine);
    // Box origins (lower-left origin, inside the toast area) for boxes listed oldest first, and
    // the area's height, for a window `windowWidth` wide.
    static QList<QPointF> boxOrigins(const QList<QSizeF>& boxes, double windowWidth);
    static double areaHeight(const QList<QSizeF>& boxes);

    static QList<YLMessageItem> shownItems();
    static void resetForTesting();
};
