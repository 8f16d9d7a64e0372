/*
 * Follows the signals from a view model to the page bound to it, through rebinding and the death
 * of a page. The tests emit the signals themselves and look at what the page recorded, so no
 * request is sent.
 */
#include "YLCore/YLPageViewModel.h"

#include "Application/Common/YLRequest.h"
#include "YLCore/YLViewController.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A page that records the keys it is asked to refresh.
class RecordingPage final : public YLViewController
{
public:
    void updateView(const QString& key, const QVariant&) override { keys.append(key); }
    QStringList keys;
};

// The order of the members matters: the request uses the network manager and the view model uses
// the request, so each must be built after the one it needs.
class YLPageViewModelTest : public testing::Test
{
protected:
    QNetworkAccessManager m_network;
    YLRequest m_request{&m_network};
    YLPageViewModel m_viewModel{m_request};
};

TEST_F(YLPageViewModelTest, OnlyThePageBoundLastHearsItsViewModelAndOnlyOnce)
{
    RecordingPage first;
    RecordingPage second;
    first.bindViewModel(&m_viewModel);
    // Binding the same page again does not connect it twice.
    first.bindViewModel(&m_viewModel);
    emit m_viewModel.updateView(u"a"_s, {});
    EXPECT_EQ(first.keys, QStringList{u"a"_s});

    // Binding a second page cuts the first one off, so "b" reaches only the second.
    second.bindViewModel(&m_viewModel);
    emit m_viewModel.updateView(u"b"_s, {});
    EXPECT_EQ(first.keys, QStringList{u"a"_s});
    EXPECT_EQ(second.keys, QStringList{u"b"_s});
}

TEST_F(YLPageViewModelTest, APageGoneBeforeItsViewModelIsNotCalled)
{
    auto page = std::make_unique<RecordingPage>();
    page->bindViewModel(&m_viewModel);
    // The view model outlives the page, so both signals are emitted with their former receiver
    // destroyed.
    page.reset();
    emit m_viewModel.updateView(u"a"_s, {});
    emit m_viewModel.loadingChanged(true);
    RecordingPage next;
    next.bindViewModel(&m_viewModel);
    emit m_viewModel.updateView(u"b"_s, {});
    EXPECT_EQ(next.keys, QStringList{u"b"_s});
}

TEST_F(YLPageViewModelTest, TheLoadingOverlayFollowsTheViewModel)
{
    RecordingPage page;
    page.resize(200, 100);
    page.bindViewModel(&m_viewModel);
    emit m_viewModel.loadingChanged(true);
    EXPECT_NE(page.loadingView(), nullptr);
    EXPECT_EQ(&m_viewModel.request(), &m_request);
}

} // namespace
