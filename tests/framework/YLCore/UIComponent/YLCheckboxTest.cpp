/*
 * Drives a checkbox through simulated mouse events and checks its state, label layout and drawing.
 * A wrap view covers the icon and the label and takes the clicks and hover; a click flips the
 * state and then tells the delegate, which records it. The label starts 20 px in and is cut to the
 * remaining width, so the tests give the checkbox its size before they set the label.
 */
#include "YLCore/UIComponent/YLCheckbox.h"

#include "YLCore/UIComponent/YLBoxView.h"
#include "YLCore/UIComponent/YLKitLabel.h"
#include "framework/YLCore/UIComponent/YLFakeAppearance.h"
#include "framework/YLCore/UIComponent/YLKitTestSupport.h"
#include "support/YLTestSupport.h"

#include <QCheckBox>
#include <QEnterEvent>

namespace {

// Stores the state read at the moment of each call, which shows that the checkbox updates itself
// before it notifies.
class CountingDelegate final : public QObject, public YLCheckboxDelegate
{
public:
    QList<bool> states;
    void checkStateChange(YLCheckbox* checkbox) override { states << checkbox->checked(); }
};

class YLCheckboxTest : public testing::Test
{
protected:
    YLCheckboxTest()
    {
        checkbox.resize(200, 16);
        checkbox.setDelegate(&delegate);
    }
    // The point (8, 8) lies left of the label, which starts at x 20; the wrap view receives the
    // click there as well.
    void clickLabelArea() { QTest::mouseClick(checkbox.checkboxWrapView(), Qt::LeftButton, {}, QPoint(8, 8)); }

    // Declared before the checkbox so that it is destroyed after it, and the checkbox's delegate
    // pointer stays valid to the end.
    CountingDelegate delegate;
    YLCheckbox checkbox;
};

} // namespace

TEST_F(YLCheckboxTest, AClickTogglesFromTheShownStateAndTellsTheDelegate)
{
    checkbox.setLabel(QStringLiteral("Colours"));
    clickLabelArea();
    clickLabelArea();
    EXPECT_EQ(delegate.states, QList<bool>({true, false}));

    // The icon is shown checked without `checked` changing: the next click unchecks.
    checkbox.changeCheckState(true);
    EXPECT_FALSE(checkbox.checked());
    // The click starts from the icon, which shows checked, and so arrives at false. The stored
    // value was false already, yet the delegate is told a third time.
    clickLabelArea();
    EXPECT_FALSE(checkbox.checked());
    EXPECT_FALSE(checkbox.checkboxIconView()->isChecked());
    EXPECT_EQ(delegate.states.size(), 3);
}

TEST_F(YLCheckboxTest, ALongLabelIsCutToTheWidthAndTheMouseAreaSpansIt)
{
    checkbox.setLabel(QStringLiteral("A reference library whose name is far too long for the dialog"));
    const YLKitLabel* label = checkbox.checkboxTextView();
    // The label takes the 200 px width less the 20 px before it, which leaves 180.
    EXPECT_EQ(label->geometry(), QRect(20, 0, 180, 16));
    EXPECT_TRUE(label->displayedText().endsWith(QChar(0x2026)));
    EXPECT_FALSE(label->toolTip().isEmpty());
    EXPECT_EQ(checkbox.checkboxWrapView()->geometry(), QRect(0, 0, 200, 16));
}

TEST_F(YLCheckboxTest, AShortLabelKeepsItsWidthAndAClickBesideItDoesNothing)
{
    checkbox.setLabel(QStringLiteral("Text"));
    const int width = checkbox.checkboxTextView()->width();
    EXPECT_LT(width, 60);
    EXPECT_EQ(checkbox.checkboxTextView()->displayedText(), QStringLiteral("Text"));
    // The mouse area ends where the text does, so with a label under 60 px wide it stays below 80
    // and the point at x 190 lies outside it.
    EXPECT_EQ(checkbox.checkboxWrapView()->width(), width + 20);

    QTest::mouseClick(&checkbox, Qt::LeftButton, {}, QPoint(190, 8));
    EXPECT_TRUE(delegate.states.isEmpty());
    EXPECT_EQ(checkbox.childAt(190, 8), nullptr);
}

TEST_F(YLCheckboxTest, ANullLabelChangesNothing)
{
    checkbox.setLabel(QStringLiteral("Symbols"));
    // QString() is a null string: it leaves both the stored title and the shown text as they were.
    checkbox.setLabel(QString());
    EXPECT_EQ(checkbox.checkboxTitle(), QStringLiteral("Symbols"));
    EXPECT_EQ(checkbox.checkboxTextView()->text(), QStringLiteral("Symbols"));
}

TEST_F(YLCheckboxTest, HoveringHighlightsTheLabelInTheAccentColour)
{
    YLFakeAppearance::install(false, QColor(255, 149, 0));
    checkbox.setLabel(QStringLiteral("Layer styles"));
    YLBoxView* area = checkbox.checkboxWrapView();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The event is sent straight to the wrap view, so the result does not depend on where the real
    // pointer is.
    QApplication::sendEvent(area, &enter);
    EXPECT_EQ(checkbox.checkboxTextView()->textColor(), QColor(255, 149, 0));
    EXPECT_EQ(area->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area, &leave);
    EXPECT_EQ(checkbox.checkboxTextView()->textColor(), YLAppearance::instance()->labelColor());
}

TEST_F(YLCheckboxTest, Screenshots)
{
    checkbox.setLabel(QStringLiteral("Team colours library"));
    const QImage unchecked = checkbox.grab().toImage();
    EXPECT_TRUE(QFileInfo::exists(YLTestSupport::saveScreenshot(&checkbox, QStringLiteral("YLCheckbox-unchecked"))));
    clickLabelArea();
    ASSERT_TRUE(checkbox.checked());
    const QImage checked = checkbox.grab().toImage();
    YLTestSupport::saveScreenshot(&checkbox, QStringLiteral("YLCheckbox-checked"));
    // The box is drawn anew for the checked state.
    const QRect box = checkbox.checkboxIconView()->geometry();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NE(unchecked.copy(box), checked.copy(box));

    checkbox.resize(120, 16);
    checkbox.setLabel(QStringLiteral("A label that is too long to fit"));
    const QImage truncated = checkbox.grab().toImage();
    YLTestSupport::saveScreenshot(&checkbox, QStringLiteral("YLCheckbox-truncated"));
    // Also confirms one image pixel per widget unit, which the pixel positions below rely on.
    EXPECT_EQ(truncated.size(), QSize(120, 16));
    EXPECT_TRUE(checkbox.checkboxTextView()->displayedText().endsWith(QChar(0x2026)));
    // Something is drawn right up to the cut: the ellipsis near the right edge.
    bool inkNearTheEdge = false;
    // The top right corner serves as the background sample. The scan covers the last 16 columns, x
    // 104 to 119, and one differing pixel is enough.
    const QColor background = truncated.pixelColor(truncated.width() - 1, 0);
    for (int x = truncated.width() - 16; x < truncated.width(); ++x)
        for (int y = 0; y < truncated.height(); ++y)
            inkNearTheEdge = inkNearTheEdge || truncated.pixelColor(x, y) != background;
    EXPECT_TRUE(inkNearTheEdge);
}
