/*
 * Presents the cloud library that an upload would replace and lets the user overwrite it, create a
 * new one or cancel. The view is built empty first and then filled from the step parameter; the
 * cover picture arrives later through a request. Overwriting goes straight to the progress step,
 * while creating goes to the name step first. Either choice is recorded in the upload parameter
 * before it is handed to the opener.
 */
#include "Application/Library/View/Upload/YLLibraryUploadCoverViewController.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLLog.h"
#include "Application/Common/YLRequest.h"
#include "Application/Library/ViewModel/YLLibraryHomeViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text column starts 10 pixels right of the picture, which spans x 20 to 64. The name and its
// read-only tag share the 210 pixels from there.
constexpr int NameX = 74;
constexpr int NameAreaWidth = 210;

} // namespace

YLLibraryUploadCoverViewController::YLLibraryUploadCoverViewController(QWidget* parent) : YLLibraryUploadDialog(parent)
{
}

YLLibraryUploadCoverViewController::~YLLibraryUploadCoverViewController() = default;

// The room for the name is what the tag and 4 spare pixels leave: 210 - 49 - 4 = 157, or 210 - 84
// - 4 = 122 in English. A name that fits keeps its label width and the tag starts where the text
// ends, so 100 pixels put it at x 174. A wider name has its label narrowed to the room.
YLLibraryUploadCoverViewController::TagLayout
YLLibraryUploadCoverViewController::tagLayout(int measuredNameWidth, int nameLabelWidth, bool english)
{
    const int tagWidth = english ? 84 : 49;
    const int room = NameAreaWidth - tagWidth - 4;
    if (measuredNameWidth <= room)
        return TagLayout{nameLabelWidth, measuredNameWidth + NameX, tagWidth};
    return TagLayout{room, 193, tagWidth};
}

QString YLLibraryUploadCoverViewController::infoDate(const QString& fileUpdateTime)
{
    // The quoted 'Z' is matched as plain text, so no time zone conversion takes place:
    // "08:30:00.000Z" shows as "08:30:00". Text that does not fit the pattern, for example without
    // milliseconds, gives an empty string.
    const QDateTime date = QDateTime::fromString(fileUpdateTime, u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
    return date.isValid() ? date.toString(u"yyyy-MM-dd HH:mm:ss"_s) : QString();
}

void YLLibraryUploadCoverViewController::viewDidLoad()
{
    setObjectName(u"YLLibraryUploadCoverViewController"_s);
    setFixedSize(400, 230);
    m_coverTitleView =
        YLPageKit::label(this, u"coverTitleView"_s, QRect(20, 16, 330, 24), Qt::AlignLeft | Qt::AlignVCenter, 15);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(364, 14, 22, 22));
    m_libraryThumImageView = new QLabel(this);
    m_libraryThumImageView->setObjectName(u"libraryThumImageView"_s);
    m_libraryThumImageView->setGeometry(20, 60, 44, 44);
    m_libraryThumImageView->setAlignment(Qt::AlignCenter);
    m_libraryThumImageView->setStyleSheet(u"QLabel { background: white; border-radius: 4px; }"_s);
    m_libraryNameView = YLPageKit::label(this, u"libraryNameView"_s, QRect(NameX, 60, NameAreaWidth, 22),
                                         Qt::AlignLeft | Qt::AlignVCenter, 14);
    // The name must stay on one line, because the tag is placed by the width of the text measured
    // as a single line.
    m_libraryNameView->setWordWrap(false);
    m_libraryAuthView = YLPageKit::label(this, u"libraryAuthView"_s, QRect(NameX, 61, 49, 20), Qt::AlignCenter);
    m_libraryAuthView->setStyleSheet(u"QLabel { border: 1px solid palette(mid); border-radius: 3px; }"_s);
    m_libraryInfoView =
        YLPageKit::label(this, u"libraryInfoView"_s, QRect(NameX, 86, 300, 18), Qt::AlignLeft | Qt::AlignVCenter);
    m_coverBtnView = new QPushButton(this);
    m_coverBtnView->setObjectName(u"coverBtnView"_s);
    m_coverBtnView->setGeometry(90, 170, 100, 32);
    m_createBtnView = YLPageKit::primaryButton(this, u"createBtnView"_s, QRect(210, 170, 100, 32));
    connect(m_coverBtnView, &QPushButton::clicked, this, &YLLibraryUploadCoverViewController::coverUpload);
    connect(m_createBtnView, &QPushButton::clicked, this, &YLLibraryUploadCoverViewController::createUpload);
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLLibraryUploadCoverViewController::cancelUploadFlow);

    m_libraryNameView->clear();
    m_libraryInfoView->clear();
    m_libraryAuthView->hide();
    m_param = stepParam();
    YLViewController::viewDidLoad();
    // Without a library or upload parameter the name and information stay empty and the tag stays
    // hidden. The button handlers test the parameter again, since the buttons are already
    // connected.
    if (!m_param.library || !m_param.uploadParam) {
        YL_LOG(u"no library, cover upload should library info!"_s);
        return;
    }
    const YLLibraryInfo& library = *m_param.library;
    YLRequest& request = this->request();
    auto* api = new YLCommonApi(request, this);
    // The reply may come after the label is gone; the QPointer is null by then and the picture is
    // dropped.
    QPointer<QLabel> thumbnail = m_libraryThumImageView;
    if (!library.coverUrl.isEmpty()) {
        api->loadImage(
            request.completionURL(library.coverUrl), this,
            [thumbnail](const QByteArray& data) {
                // Data that cannot be decoded gives a null image, which leaves the label without a
                // picture. Scaling keeps the proportions, so 200 by 100 becomes 44 by 22 and the
                // label centres it.
                const QImage image = QImage::fromData(data);
                if (thumbnail && !image.isNull())
                    thumbnail->setPixmap(
                        QPixmap::fromImage(image.scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            },
            [](const YLError&) {});
    }
    m_libraryNameView->setText(library.name);
    const bool english = YLI18n::language() == I18N_LANG_EN_US;
    if (!library.editable) {
        m_libraryAuthView->setText(YLI18n::localizedString(u"library_view_dialog_cover_readonly"_s));
        // Measured in the label's own font, so the width matches the text as drawn.
        const int measured = QFontMetrics(m_libraryNameView->font()).horizontalAdvance(library.name);
        const TagLayout layout = tagLayout(measured, m_libraryNameView->width(), english);
        YLPageKit::setWidth(m_libraryNameView, layout.nameWidth);
        m_libraryAuthView->setGeometry(layout.tagX, m_libraryAuthView->y(), layout.tagWidth,
                                       m_libraryAuthView->height());
        m_libraryAuthView->show();
    }
    // One arg() call with all four values fills the places in a single pass, so a "%1" inside a
    // user name is not replaced in turn.
    m_libraryInfoView->setText(u"v%1 · %2%3%4"_s.arg(library.version, library.updateUserName,
                                                     YLI18n::localizedString(u"library_view_dialog_cover_update"_s),
                                                     infoDate(library.fileUpdateTime)));
    // The two rights are independent: either button can be disabled while the other stays usable.
    m_coverBtnView->setEnabled(m_param.uploadParam->coverUploadAuth);
    m_createBtnView->setEnabled(m_param.uploadParam->createUploadAuth);
}

void YLLibraryUploadCoverViewController::updateLocalizedString()
{
    if (!m_coverTitleView)
        return;
    m_coverTitleView->setText(YLI18n::localizedString(u"library_view_dialog_cover_title"_s));
    m_coverBtnView->setText(YLI18n::localizedString(u"library_view_dialog_cover_button_cover"_s));
    m_createBtnView->setText(YLI18n::localizedString(u"library_view_dialog_cover_button_create"_s));
    // The English layout changes only x and width: the buttons then span 71 to 151 and 185 to 297.
    if (YLI18n::language() == I18N_LANG_EN_US) {
        m_coverBtnView->setGeometry(71, m_coverBtnView->y(), 80, m_coverBtnView->height());
        m_createBtnView->setGeometry(185, m_createBtnView->y(), 112, m_createBtnView->height());
    }
}

// Records the existing library's ID and cover address along with the "cover" type. No name is
// asked for, so the name step is skipped.
void YLLibraryUploadCoverViewController::coverUpload()
{
    if (!m_param.library || !m_param.uploadParam)
        return;
    m_param.uploadParam->uploadType = u"cover"_s;
    m_param.uploadParam->libID = m_param.library->libID;
    m_param.uploadParam->coverUrl = m_param.library->coverUrl;
    nextStep(LIBRARY_UPLOAD_STEP_PROGRESS, m_param);
}

// Needs only the upload parameter. The library is left out of the next step's parameter, as the
// new one does not replace it.
void YLLibraryUploadCoverViewController::createUpload()
{
    if (!m_param.uploadParam)
        return;
    m_param.uploadParam->uploadType = u"create"_s;
    nextStep(LIBRARY_UPLOAD_STEP_NAME, YLLibraryUploadStepParam{std::nullopt, m_param.uploadParam});
}

// The close button ends the whole upload: the opener is told of the cancel before the dialog
// closes.
void YLLibraryUploadCoverViewController::cancelUploadFlow()
{
    cancelUpload();
}
