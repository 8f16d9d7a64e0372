#pragma once

#include <QObject>

// The view model of the preview dialog: it holds nothing yet.
class YLDesignDialogViewModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YLDesignDialogViewModel)

public:
    using QObject::QObject;
};
