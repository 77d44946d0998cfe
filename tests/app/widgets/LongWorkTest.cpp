// Long work on another thread: its result, its failure, and a cancel from the progress dialog while
// the window goes on painting.

#include "app/widgets/LongWork.h"
#include "text/Failure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace skribel {
namespace {

// A window that counts its paints.
class CountingWindow final : public QWidget {
public:
    // Counted by paintEvent. The cancel test compares the count before and during the wait to show
    // that the event loop kept running.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The first visible progress dialog among the window's children, or null; a hidden one does not
// count.
QProgressDialog* shownProgress(QWidget& window) {
    for (auto* dialog : window.findChildren<QProgressDialog*>())
        if (dialog->isVisible()) return dialog;
    return nullptr;
}

class LongWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 100);
        window.show();
    }
    // Waits for every pooled work to end, so that no work outlives its test into the next. The
    // cancel test releases its work just before this runs.
    void TearDown() override { QThreadPool::globalInstance()->waitForDone(); }

    CountingWindow window;
};

TEST_F(LongWorkTest, QuickWorkGivesItsResultWithoutADialog) {
    bool dialogSeen = false;
    QTimer poll;
    // Polled every 5 ms throughout the call: any visible progress dialog in that time sets
    // dialogSeen.
    QObject::connect(&poll, &QTimer::timeout, [&] { dialogSeen = dialogSeen || shownProgress(window) != nullptr; });
    poll.start(5);
    const std::optional<int> result = longWorkResult<int>(window, QStringLiteral("Считается…"), [] { return 42; });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(dialogSeen);
}

TEST_F(LongWorkTest, AFailureOfTheWorkIsThrownAsItWasWithItsLine) {
    try {
        runLongWork(window, QStringLiteral("Считается…"),
                    [] { throw Failure(u"'x' is not a valid floating point value", 4); });
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.message(), u"'x' is not a valid floating point value");
        EXPECT_EQ(failure.listLine(), 4u);
    }
}

TEST_F(LongWorkTest, ACancelEndsTheWaitWhileTheWindowPaintsAndDropsTheLateResult) {
    // The work goes on after the cancel, past the end of this test: it owns what it reads, as
    // LongWork.h asks of every work.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    const auto finished = std::make_shared<std::atomic<bool>>(false);
    QString dialogText, buttonText;
    int paintsWhileWaiting = 0;
    QTimer poll;
    // Each tick asks for a repaint. Once the dialog shows, the tick records its label, the paints
    // so far and its single button's text, then clicks that button to cancel.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        window.update(); // the window must go on painting while the work runs
        QProgressDialog* dialog = shownProgress(window);
        if (dialog == nullptr) return;
        dialogText = dialog->labelText();
        paintsWhileWaiting = window.paints;
        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        buttonText = buttons.front()->text();
        buttons.front()->click();
    });
    const int paintsBefore = window.paints;
    poll.start(20);
    QElapsedTimer waited;
    waited.start();
    const std::optional<int> result =
        longWorkResult<int>(window, QStringLiteral("Сохраняется рисунок…"), [release, finished] {
            // Sleeps up to 1000 ticks of 10 ms, about ten seconds, unless released. A wait under
            // 5000 ms therefore shows that the cancel ended it, not the work.
            for (int i = 0; i < 1000 && !*release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            *finished = true;
            return 7;
        });
    poll.stop();
    EXPECT_FALSE(result.has_value());
    // Still false, so the result came back before the work ended.
    EXPECT_FALSE(*finished) << "the wait ended only when the work did";
    EXPECT_EQ(dialogText, QStringLiteral("Сохраняется рисунок…"));
    EXPECT_EQ(buttonText, QStringLiteral("Отмена"));
    EXPECT_GT(paintsWhileWaiting, paintsBefore);
    EXPECT_LT(waited.elapsed(), 5000);
    *release = true;
}

} // namespace
} // namespace skribel
