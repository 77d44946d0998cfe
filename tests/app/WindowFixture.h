#pragma once
// A main window on Qt's offscreen platform, built in a fresh program folder that is also the
// current folder, with a recorder in place of the modal failure box.

#include "app/FailureBox.h"
#include "app/Unit1.h"
#include "tests/TempFolder.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace skribel {

class RecordingPresenter final : public FailurePresenter {
public:
    void present(const QString& text) override { texts.push_back(text); }
    QStringList texts;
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
        form = std::make_unique<TForm1>(QString::fromStdString(folder.path()), presenter);
        if (show) {
            form->showFirstTime();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
            QApplication::processEvents();
        }
        return *form;
    }

    // The colour of the picture's pixel (x, y) as the window's surface holds it.
    QRgb pixel(int x, int y) const { return form->surfaceImage().pixel(x, y) & 0xFFFFFF; }

    TempFolder folder;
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
