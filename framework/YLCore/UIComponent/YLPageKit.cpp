/*
 * Creates labels, buttons, logos and containers at given frames under object names, and arranges
 * them on a page. The names connect the steps: bottomBar names its bar and row, and layOutPage
 * finds both again by name, along with a child called contentView. fitTexts works on finished
 * frames, so texts, fonts and sizes must be set before it runs; it enlarges labels and buttons
 * that are too low for their text and moves what lies below. Created widgets belong to the parent
 * passed in.
 */
#include "YLCore/UIComponent/YLPageKit.h"

#include "Application/Common/YLPluginConfigs.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/UIComponent/YLButton.h"
#include "YLCore/YLBundle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

QLabel* YLPageKit::label(QWidget* parent, const QString& objectName, const QRect& frame, Qt::Alignment alignment,
                         int pointSize)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    // Angle brackets in a text are shown as they are and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    label->setGeometry(frame);
    // A size of 0 or less keeps the label's own font.
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPointSize(pointSize);
        label->setFont(font);
    }
    return label;
}

QPushButton* YLPageKit::primaryButton(QWidget* parent, const QString& objectName, const QRect& frame)
{
    auto* button = new YLButton(parent);
    button->setObjectName(objectName);
    button->customStyle();
    button->setGeometry(frame);
    return button;
}

QPushButton* YLPageKit::linkButton(QWidget* parent, const QString& objectName, const QRect& frame)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Colours are palette roles, so the link and its disabled state follow the palette in use.
    button->setStyleSheet(u"QPushButton { border: none; color: palette(link); padding: 0; }"
                          u"QPushButton:disabled { color: palette(mid); }"_s);
    button->setGeometry(frame);
    return button;
}

QPushButton* YLPageKit::closeButton(QWidget* parent, const QString& objectName, const QRect& frame)
{
    auto* button = new QPushButton(u"✕"_s, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setStyleSheet(u"QPushButton { border: none; color: palette(mid); }"_s);
    button->setGeometry(frame);
    return button;
}

QWidget* YLPageKit::box(QWidget* parent, const QString& objectName, const QRect& frame)
{
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setGeometry(frame);
    return box;
}

QLabel* YLPageKit::logo(QWidget* parent, const QString& objectName, const QRect& frame)
{
    auto* logo = new QLabel(parent);
    logo->setObjectName(objectName);
    logo->setAlignment(Qt::AlignCenter);
    logo->setGeometry(frame);
    const QIcon image = YLAssets::imageFromFile(YLBundle::resourcePath(u"YLLoginView/images/yl_img_login_logo.svg"_s));
    logo->setPixmap(image.pixmap(frame.size()));
    // A pixmap does not know its source, so the name is kept beside it; setLogoImage updates the
    // same property.
    logo->setProperty("imageName", u"yl_img_login_logo"_s);
    return logo;
}

// The image is rendered for the label's current size, so set the geometry first; a later resize
// does not render it again.
void YLPageKit::setLogoImage(QLabel* logo, const QString& imageName)
{
    const QIcon image = YLAssets::loadImage(imageName);
    logo->setPixmap(image.pixmap(logo->size()));
    logo->setProperty("imageName", imageName);
}

// The first matching edition wins. With none the result is a null string, which callers have to
// expect.
QString YLPageKit::editionLogoName()
{
    if (YLPluginConfigs::isNorvik())
        return u"yl_img_nv_logo"_s;
    if (YLPluginConfigs::isTarsel())
        return u"yl_img_sylvane"_s;
    if (YLPluginConfigs::isBrakken())
        return u"yl_img_brakken"_s;
    if (YLPluginConfigs::isORBA())
        return u"yl_img_ORBA"_s;
    return QString();
}

void YLPageKit::setX(QWidget* view, int x)
{
    view->move(x, view->y());
}

void YLPageKit::setY(QWidget* view, int y)
{
    view->move(view->x(), y);
}

// Keeps the top-left corner; the widget's minimum and maximum sizes still limit the result.
void YLPageKit::setWidth(QWidget* view, int width)
{
    view->resize(width, view->height());
}

void YLPageKit::setHeight(QWidget* view, int height)
{
    view->resize(view->width(), height);
}

// Both buttons must exist and already have their frames, because their sizes are read here. The
// bar's own frame is provisional until layOutPage places it.
QWidget* YLPageKit::bottomBar(QWidget* page, QWidget* leading, QWidget* trailing)
{
    QWidget* bar = box(page, u"bottomBarView"_s, QRect(0, 0, 300, 40));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QFrame(bar);
    line->setObjectName(u"bottomBarLineView"_s);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    column->addWidget(line);
    // The row's 39 and the line's 1 make up the bar's height of 40.
    QWidget* row = box(bar, u"bottomBarRowView"_s, QRect(0, 0, 300, 39));
    column->addWidget(row, 1);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(BottomBarMargin, 0, BottomBarMargin, 0);
    buttons->setSpacing(BottomBarMargin);
    // Each button keeps its frame's width as the least, and grows to its text in every language.
    for (QWidget* button : {leading, trailing}) {
        button->setMinimumSize(button->size());
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Adding a button to the layout makes it a child of the row. The stretch between the two
    // pushes them to opposite ends.
    buttons->addWidget(leading, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(trailing, 0, Qt::AlignVCenter);
    return bar;
}

// In a window of 800 by 600 the content lands at (250, 150) and the bar at y 560. In a window
// narrower than 300 the content's x turns negative, so it overhangs both sides evenly.
void YLPageKit::layOutPage(QWidget* page, const QSize& windowSize)
{
    const float width = float(windowSize.width());
    const float height = float(windowSize.height());
    page->setGeometry(0, 0, int(width), int(height));
    // The platform measures from the lower-left corner: a block whose bottom is (H - 300) / 2 + 40
    // and whose height is 260 has its top at (H - 300) / 2.
    if (auto* content = page->findChild<QWidget*>(u"contentView"_s, Qt::FindDirectChildrenOnly))
        content->setGeometry(int((width - 300) / 2), int((height - 300) / 2), 300, 260);
    if (auto* bar = page->findChild<QWidget*>(u"bottomBarView"_s, Qt::FindDirectChildrenOnly)) {
        // The bar's layout has to run before the row's, since it gives the row the width in which
        // the buttons are then spread.
        bar->setGeometry(0, int(height) - 40, int(width), 40);
        // Placed now, so that the bar's buttons are where they belong before the page is first shown.
        for (QWidget* box : {bar, bar->findChild<QWidget*>(u"bottomBarRowView"_s)})
            if (box && box->layout())
                box->layout()->activate();
    }
}

namespace {

// How much taller the frame must be to hold its text; 0 when it holds it.
int missingHeight(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        // Empty, rich-text and pixmap labels count as fitting, as measuring plain text says
        // nothing about them.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return 0;
        const QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // Measured with the label's own alignment and wrapping, at its real width and a height too
        // large to matter. A text needing 48 in a room of 32 misses 16.
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const int needed =
            label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text()).height();
        return std::max(0, needed - room.height());
    }
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (button->text().isEmpty())
            return 0;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // The style decides how much of the button is left for its text; one line of the font has
        // to fit there.
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return std::max(0, button->fontMetrics().height() - room.height());
    }
    return 0;
}

} // namespace

void YLPageKit::fitTexts(QWidget* root)
{
    if (!root)
        return;
    // findChildren leaves out the root itself, so it is added in front.
    QList<QWidget*> parents = root->findChildren<QWidget*>();
    parents.prepend(root);
    for (QWidget* parent : parents) {
        QList<QWidget*> children;
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden is asked and not isVisible, so that a page can be fitted before it is first
            // shown.
            if (!child->isHidden() && !child->isWindow())
                children.append(child);
        }
        // Sorted by top edge, so that everything above a child has its final shift and growth
        // before the child is reached. Equal tops keep their child order.
        std::stable_sort(children.begin(), children.end(),
                         [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        int before = 0;
        // QRect's bottom() is the last row inside the frame, hence the 1 added for the edge.
        for (const QWidget* child : children)
            before = std::max(before, child->geometry().bottom() + 1);
        // Each text grows downwards by what it misses; whatever lies below it in its column moves down
        // by that much plus what moved the text itself, so the gaps stay as they were.
        const qsizetype count = children.size();
        // The frames are noted before anything moves, so that all comparisons use the original
        // positions.
        QList<QRect> frames;
        QList<int> growth(count, 0);
        QList<int> shift(count, 0);
        for (const QWidget* child : children)
            frames.append(child->geometry());
        bool grew = false;
        for (qsizetype i = 0; i < count; ++i) {
            growth[i] = missingHeight(children.at(i));
            grew = grew || growth[i] > 0;
            for (qsizetype k = 0; k < i; ++k) {
                const bool sameColumn = frames[i].left() <= frames[k].right() && frames[i].right() >= frames[k].left();
                // The largest push counts, not the sum. If A grows by 16, B below it by 10, and C
                // lies below both, B moves by 16 and C by 26: B's 16 + 10 outweighs A's 16.
                if (sameColumn && frames[i].top() > frames[k].bottom())
                    shift[i] = std::max(shift[i], shift[k] + growth[k]);
            }
        }
        for (qsizetype i = 0; grew && i < count; ++i) {
            // The top moves by the shift and the bottom by shift plus growth, so the height
            // changes by the growth alone.
            if (shift[i] != 0 || growth[i] != 0)
                children.at(i)->setGeometry(frames[i].adjusted(0, shift[i], 0, shift[i] + growth[i]));
        }
        if (!grew)
            continue;
        int bottom = 0;
        for (const QWidget* child : children)
            bottom = std::max(bottom, child->geometry().bottom() + 1);
        // The parent grows by what its content grew past its former lowest edge.
        if (bottom > before) {
            // A lowest edge going from 200 to 226 adds 26 to the parent.
            const int height = parent->height() + (bottom - before);
            // A fixed height would hold resize() back, so the fixed value itself is raised.
            if (parent->minimumHeight() == parent->maximumHeight())
                parent->setFixedHeight(height);
            else
                parent->resize(parent->width(), height);
        }
    }
}
