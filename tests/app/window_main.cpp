// Runs the window tests inside one QApplication on Qt's offscreen platform.

#include "app/program/ProgramLook.h"
#include "app/program/QtTranslation.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    skribel::registerTahoma();
    // As the program does, so that the window tests see Qt's texts as the user does.
    skribel::installQtRussian(application);
    return RUN_ALL_TESTS();
}
