#pragma once

#include "Application/Library/View/Upload/YLLibraryUploadDialog.h"

#include <QPointer>

class QLabel;
class QPushButton;

// The document is already a cloud library of the team: replace it, or create a new one.
class YLLibraryUploadCoverViewController final : public YLLibraryUploadDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLLibraryUploadCoverViewController)

public:
    explicit YLLibraryUploadCoverViewController(QWidget* parent = nullptr);
    ~YLLibraryUploadCoverViewController() override;

    // The read-only tag's place for a name this wide: the name label's width and the tag's x.
    struct TagLayout
    {
        int nameWidth;
        int tagX;
        int tagWidth;
    };
    static TagLayout tagLayout(int measuredNameWidth, int nameLabelWidth, bool english);
    // "yyyy-MM-dd HH:mm:ss" from the service's time text, in the same clock time.
    static QString infoDate(const QString& fileUpdateTime);

    void updateLocalizedString() override;
    void coverUpload();
    void createUpload();
    void cancelUploadFlow();

protected:
    void viewDidLoad() override;

private:
    QPointer<QLabel> m_coverTitleView;
    QPointer<QLabel> m_libraryThumImageView;
    QPointer<QLabel> m_libraryNameView;
    QPointer<QLabel> m_libraryInfoView;
    QPointer<QLabel> m_libraryAuthView;
    QPointer<QPushButton> m_coverBtnView;
    QPointer<QPushButton> m_createBtnView;
    QPointer<QPushButton> m_closeBtnView;
    YLLibraryUploadStepParam m_param;
};
