#include "YLCore/UIComponent/YLAssetsViewController.h"

#include "Application/Common/YLLog.h"
#include "YLCore/UIComponent/YLAssets.h"
#include "YLCore/YLBundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {

class AssetImageView final : public QLabel
{
public:
    AssetImageView(const QIcon& image, QWidget* parent) : QLabel(parent), m_image(image)
    {
        if (!image.isNull())
            setPixmap(image.pixmap(16, 16));
    }
    const QIcon& image() const { return m_image; }

private:
    QIcon m_image;
};

class AssetBoxView final : public QWidget
{
public:
    AssetBoxView(const QColor& fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}
    const QColor& fillColor() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_fill); }

private:
    QColor m_fill;
};

} // namespace

YLAssetsViewController::YLAssetsViewController(QWidget* parent) : QWidget(parent)
{
    loadView();
    viewDidLoad();
}

QString YLAssetsViewController::resourceListPath()
{
    return YLBundle::resourcePath(u"CommonAssets/CommonAssets.json"_s);
}

void YLAssetsViewController::loadView()
{
    const QString listPath = resourceListPath();
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        YL_LOG(u"assets list is not readable: %1"_s.arg(listPath));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonValue views = document.object().value("views"_L1);
    if (error.error != QJsonParseError::NoError || !views.isArray()) {
        YL_LOG(u"assets list is not a list of views: %1"_s.arg(listPath));
        return;
    }
    const QString folder = QFileInfo(listPath).absolutePath();
    for (const QJsonValue& value : views.toArray()) {
        const QJsonObject entry = value.toObject();
        const QString kind = entry.value("class"_L1).toString();
        QWidget* view = nullptr;
        if (kind == "image"_L1) {
            const QString relative = entry.value("image"_L1).toString();
            // An image outside the resources folder is not loaded; the view then has no image.
            const bool inside = !relative.isEmpty() && !QDir::isAbsolutePath(relative) && !relative.contains(".."_L1);
            view = new AssetImageView(inside ? YLAssets::imageFromFile(folder + u'/' + relative) : QIcon(), this);
        } else if (kind == "box"_L1) {
            view = new AssetBoxView(YLAssets::colorFromHex(entry.value("fillColor"_L1).toString()), this);
        } else {
            view = new QWidget(this);
        }
        view->setObjectName(entry.value("identifier"_L1).toString());
        view->setVisible(false); // the scene carries resources, it is not meant to be seen
    }
}

void YLAssetsViewController::viewDidLoad()
{
    for (QObject* child : children()) {
        const QString identifier = child->objectName();
        if (identifier.isEmpty())
            continue;
        if (const auto* imageView = dynamic_cast<const AssetImageView*>(child)) {
            if (!imageView->image().isNull())
                YLAssets::addImage(identifier, imageView->image());
        } else if (const auto* box = dynamic_cast<const AssetBoxView*>(child)) {
            if (box->fillColor().isValid())
                YLAssets::addColor(identifier, box->fillColor());
        }
    }
}
