#pragma once

#include "Application/Design/View/YLDesignWindow.h"
#include "Application/Design/ViewModel/YLDesignHomeViewModel.h"
#include "Application/YLScenes.h"
#include "YLCore/UIComponent/YLMessage.h"
#include "YLCore/YLI18n.h"
#include "YLCore/YLPanel.h"
#include "YLCore/YLStoryboard.h"
#include "YLCore/YLViewController.h"

#include "../Design/YLDesignWindowTestSupport.h"
#include "framework/Application/Login/YLLoginTestSupport.h"
#include "support/YLTestSupport.h"
#include "support/YLTestWait.h"
#include "support/YLWindowDriver.h"

#include <QDialog>
#include <QTest>

#include <functional>

// The page that stands for the design home page in these tests: reaching it means "went home".
class YLDesignTestHomePage final : public YLViewController
{
public:
    using YLViewController::YLViewController;

protected:
    void viewDidLoad() override
    {
        setObjectName(QStringLiteral("testHomePage"));
        resize(300, 473);
        YLViewController::viewDidLoad();
    }
};

// A design window on the stand-in, signed in, with the framework's scenes and a stand-in home page.
class YLDesignDialogPagesTest : public YLDesignWindowTest, public YLWindowDriver
{
protected:
    YLDesignDialogPagesTest() : YLWindowDriver([this] { return m_window.get(); }) {}

    void SetUp() override
    {
        YLDesignWindowTest::SetUp();
        YLI18n::changeLanguage(I18N_LANG_ZH_CN);
        YLLoginCache::setUserLang(I18N_LANG_ZH_CN);
        YLMessage::resetForTesting();
        YLScenes::registerScenes();
        YLStoryboard::registerScene(QStringLiteral("YLDesignView"), QStringLiteral("YLDesignHomeViewController"),
                                    [] { return new YLDesignTestHomePage; });
        // Addresses are only recorded, never loaded.
        m_browser.loadsPages = false;
    }

    void TearDown() override
    {
        m_window.reset();
        YLStoryboard::clearForTesting();
        YLDesignWindowTest::TearDown();
    }

    // Shows the window in that language, with a home view model on the stand-in's request layer.
    YLDesignWindow& showWindow(const QString& language = I18N_LANG_ZH_CN)
    {
        YLI18n::changeLanguage(language);
        YLLoginCache::setUserLang(language);
        m_window = std::make_unique<YLDesignWindow>(*m_request);
        m_window->initWindow();
        m_window->setHomeViewModel(new YLDesignHomeViewModel(*m_request));
        m_window->showWindow();
        return *m_window;
    }

    YLDesignHomeViewModel* homeViewModel() const
    {
        return qobject_cast<YLDesignHomeViewModel*>(m_window->homeViewModel());
    }

    bool isHome() const { return content() && content()->objectName() == QStringLiteral("testHomePage"); }

    static QString text(const char* key) { return YLI18n::localizedString(QString::fromLatin1(key)); }

    // Saves the widget as "<name>-<language>.png".
    static void screenshot(QWidget* widget, const QString& name)
    {
        YLTestSupport::saveScreenshot(widget, name + QLatin1Char('-') + YLI18n::language());
    }

    YLLoginTestResources m_resources;
    YLFetchingBrowser m_browser;
    std::unique_ptr<YLDesignWindow> m_window;
};
