#pragma once

#include "YLCore/YLViewController.h"

#include <QPointer>

class QLabel;
class QPushButton;

// One popover of the guide, next to the home page's control it explains. Steps 0 to 3 offer skip
// and next; the last step offers done.
class YLDesignGuideStepViewController : public YLViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignGuideStepViewController)

public:
    ~YLDesignGuideStepViewController() override;

    // Height of the arrow that points at the explained control.
    static constexpr int ArrowSize = 8;

    int step() const { return m_step; }
    // Makes room for the arrow on the top edge (pointing up) or the bottom edge (pointing down), its
    // tip at x in this scene's coordinates. Called once, after the scene has loaded.
    void setArrow(Qt::Edge edge, int x);
    Qt::Edge arrowEdge() const { return m_arrowEdge; }
    // The opaque panel, without the arrow.
    QRect panelRect() const;
    void updateLocalizedString() override;
    void nextStepGuide();
    void skipGuide();
    void viewGuideDone();

protected:
    struct Scene
    {
        QString name;
        int step;
        QString titleKey;
        QString descKey;
        // The English description's height and how far it moves down (negative: up).
        int englishDescHeight;
        int englishDescDrop;
    };
    YLDesignGuideStepViewController(const Scene& scene, QWidget* parent);

    void viewDidLoad() override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isLast() const;

    Scene m_scene;
    int m_step;
    QPointer<QLabel> m_guideTitleView;
    QPointer<QLabel> m_guideDescView;
    QPointer<QPushButton> m_skipBtnView;
    QPointer<QPushButton> m_nextBtnView;
    QPointer<QPushButton> m_doneBtnView;
    Qt::Edge m_arrowEdge = Qt::TopEdge;
    int m_arrowX = 0;
    bool m_hasArrow = false;
};

class YLDesignGuideTeamViewController final : public YLDesignGuideStepViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignGuideTeamViewController)

public:
    explicit YLDesignGuideTeamViewController(QWidget* parent = nullptr);
};

class YLDesignGuideGroupViewController final : public YLDesignGuideStepViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignGuideGroupViewController)

public:
    explicit YLDesignGuideGroupViewController(QWidget* parent = nullptr);
};

class YLDesignGuideRangeViewController final : public YLDesignGuideStepViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignGuideRangeViewController)

public:
    explicit YLDesignGuideRangeViewController(QWidget* parent = nullptr);
};

class YLDesignGuideDeviceViewController final : public YLDesignGuideStepViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignGuideDeviceViewController)

public:
    explicit YLDesignGuideDeviceViewController(QWidget* parent = nullptr);
};

class YLDesignGuideSettingViewController final : public YLDesignGuideStepViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignGuideSettingViewController)

public:
    explicit YLDesignGuideSettingViewController(QWidget* parent = nullptr);
};
