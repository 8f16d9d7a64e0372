#pragma once

#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/YLAppWindow.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLViewController.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <functional>

// Drives a module window as a person does: the page it shows, the dialogs shown over it, and the
// buttons and lists of a page by their object names. It asks for the window each time, so it follows
// a window that is made, closed or made anew while the test runs.
class YLWindowDriver
{
public:
    explicit YLWindowDriver(std::function<YLAppWindow*()> window) : m_window(std::move(window)) {}

    // The page the window shows; null when there is no window.
    QWidget* content() const
    {
        YLAppWindow* window = m_window();
        return window && window->window() ? window->window()->contentViewController() : nullptr;
    }

    template <typename Page = YLViewController> Page* page() const { return dynamic_cast<Page*>(content()); }

    // The shown dialog whose content is of that kind, if any.
    template <typename Dialog> Dialog* dialog() const
    {
        for (QDialog* sheet : sheets()) {
            if (!sheet->isVisible())
                continue;
            if (auto* found = sheet->findChild<Dialog*>())
                return found;
        }
        return nullptr;
    }

    int shownDialogs() const
    {
        int count = 0;
        for (QDialog* sheet : sheets())
            count += sheet->isVisible() ? 1 : 0;
        return count;
    }

    template <typename Widget = QWidget> static Widget* child(QWidget* parent, const QString& name)
    {
        return parent ? parent->findChild<Widget*>(name) : nullptr;
    }
    template <typename Widget = QWidget> static Widget* child(QWidget* parent, const char* name)
    {
        return child<Widget>(parent, QString::fromLatin1(name));
    }

    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // Clicks the page's button of that name, which must be there and enabled.
    static void click(QWidget* page, const char* name)
    {
        ASSERT_TRUE(page) << name;
        auto* button = child<QPushButton>(page, name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Picks the entry at index in the page's list of that name, as a person's choice does.
    static void choose(QWidget* page, const char* name, int index)
    {
        ASSERT_TRUE(page) << name;
        auto* box = child<QComboBox>(page, name);
        ASSERT_TRUE(box) << name;
        ASSERT_LT(index, box->count()) << name;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The texts of the toasts shown so far, in order.
    static QStringList toasts()
    {
        QStringList texts;
        for (const YLMessageItem& item : YLMessage::shownItems())
            texts.append(item.message);
        return texts;
    }

private:
    QList<QDialog*> sheets() const
    {
        YLAppWindow* window = m_window();
        return window && window->window() ? window->window()->findChildren<QDialog*>() : QList<QDialog*>();
    }

    std::function<YLAppWindow*()> m_window;
};
