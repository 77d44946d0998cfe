// Runs the window tests inside one QApplication on Qt's offscreen platform.

#include "app/ProgramLook.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    skribel::registerTahoma();
    return RUN_ALL_TESTS();
}
