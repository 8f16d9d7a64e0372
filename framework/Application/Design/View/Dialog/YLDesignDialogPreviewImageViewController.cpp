/*
 * Loads one image from an address and shows it, scaled to fit, as the icon of a flat button.
 * viewDidLoad reads the address from the router parameters, builds the controls and starts the
 * request; the callbacks then either fill the button or show a failure message. The dialog stays
 * open after a failure until it is closed.
 */
#include "Application/Design/View/Dialog/YLDesignDialogPreviewImageViewController.h"

#include "Application/Common/YLCommonApi.h"
#include "Application/Common/YLRequest.h"
#include "Application/Design/ViewModel/YLDesignDialogViewModel.h"
#include "YLCore/UIComponent/YLPageKit.h"
#include "YLCore/YLI18n.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

YLDesignDialogPreviewImageViewController::YLDesignDialogPreviewImageViewController(QWidget* parent)
    : YLViewController(parent)
{
}

YLDesignDialogPreviewImageViewController::~YLDesignDialogPreviewImageViewController() = default;

QPushButton* YLDesignDialogPreviewImageViewController::thumPreviewView() const
{
    return m_thumPreviewView;
}

void YLDesignDialogPreviewImageViewController::viewDidLoad()
{
    setObjectName(u"YLDesignDialogPreviewImageViewController"_s);
    setFixedSize(420, 320);
    m_thumPreviewView = new QPushButton(this);
    m_thumPreviewView->setObjectName(u"thumPreviewView"_s);
    m_thumPreviewView->setFlat(true);
    m_thumPreviewView->setGeometry(10, 36, 400, 274);
    m_closeBtnView = YLPageKit::closeButton(this, u"closeBtnView"_s, QRect(392, 8, 20, 20));
    connect(m_closeBtnView, &QPushButton::clicked, this, &YLDesignDialogPreviewImageViewController::closePreviewDialog);
    YLViewController::viewDidLoad();

    // Each missing level falls back to an empty value, so without parameters, map or key the
    // address is an empty string and the request is still made.
    const QString imageURL =
        viewRouterParams().value_or(QVariantMap()).value(u"dialogParam"_s).toMap().value(u"imageURL"_s).toString();
    m_viewModel = new YLDesignDialogViewModel(this);
    // The API object lives with the dialog: a dialog closed before the image arrives gets no answer.
    auto* api = new YLCommonApi(request(), this);
    // Becomes null when the dialog is destroyed, so the callbacks test it before they touch a
    // member.
    QPointer<YLDesignDialogPreviewImageViewController> self(this);
    api->loadImage(
        imageURL, this,
        [self](const QByteArray& data) {
            const QImage image = QImage::fromData(data);
            if (!self)
                return;
            // Bytes that cannot be decoded give a null image, which is reported with the same
            // message as a failed request.
            if (image.isNull()) {
                self->message(YLI18n::localizedString(u"design_tips_load_image_fail"_s));
                return;
            }
            const QSize box = self->m_thumPreviewView->size();
            // The whole image fits the 400 by 274 button with its proportions kept: 800 by 600
            // becomes 365 by 274. Smaller images grow: 100 by 50 becomes 400 by 200.
            const QPixmap pixmap = QPixmap::fromImage(image).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            self->m_thumPreviewView->setIcon(QIcon(pixmap));
            // Without this the button would draw the icon at the style's small default size.
            self->m_thumPreviewView->setIconSize(pixmap.size());
        },
        [self](const YLError&) {
            if (self)
                self->message(YLI18n::localizedString(u"design_tips_load_image_fail"_s));
        });
}

void YLDesignDialogPreviewImageViewController::closePreviewDialog()
{
    closeDialog(nullptr);
}
