#include "shell/YLHostUiSteps.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A page with a progress bar, a text and a button that shows when the work is done. The waits run
// on a clock that moves 100 ms each time it is read, once per look at the windows; the page moves
// as the clock does, so no test waits for real time.
struct Scenario
{
    const char* name;
    enum Mover { Progress, Text, NewWidget, Blink } mover;
    qint64 movesUntil;            // the page changes at each look up to here (ms); -1: never
    std::optional<qint64> doneAt; // the button shows here
    bool found;
    qint64 stillSince = 0; // when nothing is found: the last new look
};

void PrintTo(const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

class YLHostUiStepsWaitTest : public testing::TestWithParam<Scenario>
{
};

constexpr int IdleTimeoutMs = 300;
constexpr int TickMs = 100;

TEST_P(YLHostUiStepsWaitTest, WaitsWhileThePageMovesAndGivesUpOnceItStandsStill)
{
    const Scenario& scenario = GetParam();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* progress = new QProgressBar(&page);
    progress->setRange(0, 1000000);
    auto* text = new QLabel(u"Uploading"_s, &page);
    auto* done = new QPushButton(u"Done"_s, &page);
    done->setObjectName(u"doneButton"_s);
    done->hide();
    layout->addWidget(progress);
    layout->addWidget(text);
    layout->addWidget(done);
    page.show();

    qint64 time = -TickMs;
    int moves = 0;
    const auto clock = [&] {
        time += TickMs;
        if (time > 0 && time <= scenario.movesUntil) {
            ++moves;
            switch (scenario.mover) {
            case Scenario::Progress:
                progress->setValue(moves);
                break;
            case Scenario::Text:
                text->setText(u"Uploading artboard %1"_s.arg(moves));
                break;
            case Scenario::NewWidget:
                (new QLabel(u"step"_s, &page))->show();
                break;
            case Scenario::Blink:
                text->setText(moves % 2 ? u"Uploading."_s : u"Uploading.."_s);
                break;
            }
        }
        if (scenario.doneAt && time >= *scenario.doneAt)
            done->show();
        return time;
    };

    const bool found =
        YLHostUiSteps::waitUntil({.idleTimeoutMs = IdleTimeoutMs, .now = clock}, [&] { return done->isVisible(); });

    EXPECT_EQ(found, scenario.found);
    if (found) {
        EXPECT_GE(time, *scenario.doneAt);
        EXPECT_LE(time, *scenario.doneAt + TickMs);
    } else {
        // It gave up one look after the page had stood still for the timeout, not before.
        EXPECT_GT(time, scenario.stillSince + IdleTimeoutMs);
        EXPECT_LE(time, scenario.stillSince + IdleTimeoutMs + 2 * TickMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, YLHostUiStepsWaitTest,
                         testing::Values(
                             // Moving for ten times the timeout, then done.
                             Scenario{"ProgressMovesPastTheTimeout", Scenario::Progress, 3000, 3000, true},
                             Scenario{"TextMovesPastTheTimeout", Scenario::Text, 3000, 3000, true},
                             Scenario{"NewWidgetsShowPastTheTimeout", Scenario::NewWidget, 3000, 3000, true},
                             // Done a moment after the last change, within the timeout.
                             Scenario{"DoneSoonAfterTheLastChange", Scenario::Progress, 1000, 1200, true},
                             // The page stops changing and is done only later than the timeout allows.
                             Scenario{"StopsMovingThenDoneTooLate", Scenario::Progress, 1000, 2000, false, 1000},
                             Scenario{"StopsMovingAndNeverDone", Scenario::Text, 1000, std::nullopt, false, 1000},
                             Scenario{"NeverMoves", Scenario::Progress, -1, std::nullopt, false, 0},
                             // Two looks taking turns for ten times the timeout are no progress: the wait ends a
                             // timeout after the second look first showed.
                             Scenario{"BlinksWithoutEnd", Scenario::Blink, 3000, std::nullopt, false, 200}),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

} // namespace
