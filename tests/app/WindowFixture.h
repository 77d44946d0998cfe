#pragma once
// A main window on Qt's offscreen platform, built in a fresh program folder that is also the
// current folder, with a recorder in place of the modal boxes, and a state folder of its own.

#include "app/Unit1.h"
#include "app/widgets/FailureBox.h"
#include "tests/StateHome.h"
#include "tests/TempFolder.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace skribel {

// The colour of image's device pixel under the centre of its logical pixel (x, y): at any device
// pixel ratio a pixel that ratio 1 paints is painted there too.
inline QRgb colourAt(const QImage& image, int x, int y) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(std::floor((x + 0.5) * ratio)),
                       static_cast<int>(std::floor((y + 0.5) * ratio))) &
           0xFFFFFF;
}

class RecordingPresenter final : public FailurePresenter {
public:
    void present(const QString& text) override { texts.push_back(text); }
    std::optional<bool> confirm(const QString& question) override {
        questions.push_back(question);
        return answer;
    }
    QStringList texts;
    QStringList questions;
    std::optional<bool> answer = true;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { inside_.emplace(folder); }
    void TearDown() override {
        form.reset(); // its end-of-run save goes to the current folder
        inside_.reset();
    }

    // Builds the window from the files now in the folder; shown when show is set.
    TForm1& open(bool show = true) {
        form = std::make_unique<TForm1>(folder.path(), presenter);
        if (show) {
            form->showFirstTime();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
            QApplication::processEvents();
        }
        return *form;
    }

    // The colour of the picture's pixel (x, y) as the window's surface holds it, at its ratio.
    QRgb pixel(int x, int y) const { return colourAt(form->surfaceImage(), x, y); }

    TempFolder folder;
    StateHome state; // where the window keeps the recovery copy of the list
    RecordingPresenter presenter;
    std::unique_ptr<TForm1> form;

private:
    std::optional<CurrentFolder> inside_;
};

inline constexpr QRgb kWhite = 0xFFFFFF;
inline constexpr QRgb kSilver = 0xC0C0C0;
inline constexpr QRgb kBlack = 0x000000;
inline constexpr QRgb kRed = 0xFF0000;

} // namespace skribel
