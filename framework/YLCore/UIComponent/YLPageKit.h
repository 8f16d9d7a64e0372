#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The widgets every module's pages are drawn with, placed by frame as their scenes lay them out.
class YLPageKit
{
public:
    // A plain-text label (service text is never interpreted).
    static QLabel* label(QWidget* parent, const QString& objectName, const QRect& frame,
                         Qt::Alignment alignment = Qt::AlignCenter, int pointSize = 0);
    // The scene's main action: the kit's push button in the accent colour.
    static QPushButton* primaryButton(QWidget* parent, const QString& objectName, const QRect& frame);
    // A borderless text button, as in the scenes' bottom bars.
    static QPushButton* linkButton(QWidget* parent, const QString& objectName, const QRect& frame);
    // The small "x" that closes a dialog.
    static QPushButton* closeButton(QWidget* parent, const QString& objectName, const QRect& frame);
    // A plain container.
    static QWidget* box(QWidget* parent, const QString& objectName, const QRect& frame);
    // The logo image of the sign-in scenes, or an edition's logo from the image registry.
    static QLabel* logo(QWidget* parent, const QString& objectName, const QRect& frame);
    static void setLogoImage(QLabel* logo, const QString& imageName);
    // The edition's logo name ("" for the public build), by the settings' edition flags.
    static QString editionLogoName();

    // Frame changes that keep the other values.
    static void setX(QWidget* view, int x);
    static void setY(QWidget* view, int y);
    static void setWidth(QWidget* view, int width);
    static void setHeight(QWidget* view, int height);
    // Grows every shown label and button under root whose text, wrapped at its width, is taller
    // than its frame, keeping the frame's middle: a fixed frame never cuts a line of its text.
    static void fitTexts(QWidget* root);

    // The bottom bar of the sign-in pages: a line along its top, `leading` at the left and `trailing`
    // at the right, both BottomBarMargin from the edges; the layout places them in every language.
    static constexpr int BottomBarMargin = 12;
    static QWidget* bottomBar(QWidget* page, QWidget* leading, QWidget* trailing);
    // The page layout shared by the sign-in pages in a window of size W by H: the page fills it,
    // its content block is centred with its top (H - 300) / 2 and its bottom bar spans the last 40 points.
    static void layOutPage(QWidget* page, const QSize& windowSize);
};
