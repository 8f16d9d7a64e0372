/*
 * Turns the protected helpers into signals, so that a derived view model needs no pointer to its
 * page.
 */
#include "YLCore/YLPageViewModel.h"

YLPageViewModel::YLPageViewModel(YLRequest& request, QObject* parent) : QObject(parent), m_request(request) {}

YLPageViewModel::~YLPageViewModel() = default;

void YLPageViewModel::setLoading(bool loading)
{
    // Stored before the signal, so a slot that reads isLoading() sees the new state.
    m_isLoading = loading;
    emit loadingChanged(loading);
}

void YLPageViewModel::toast(const QString& text)
{
    emit toastRequested(YLPageToast{text, std::nullopt, std::nullopt, false});
}

void YLPageViewModel::singleToast(const QString& text, const QString& msgID)
{
    emit toastRequested(YLPageToast{text, msgID, std::nullopt, true});
}
