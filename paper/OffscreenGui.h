#pragma once
// Painting text needs a QGuiApplication, also into a PDF. A tool without a window makes one on the
// offscreen platform, which needs no display; the platform is given as its argument, so neither the
// tool's own command line nor the environment's QT_QPA_PLATFORM is consulted.

#include <QGuiApplication>

#include <memory>

namespace skribel {

// From now on Qt's notes and warnings (a runtime folder not set, fonts substituted, an image
// reader's remarks on a picture's colour profile) stay off standard error, which holds only the
// tool's own lines; Qt's critical and fatal messages still pass.
void keepQtNotesOffStandardError();

class OffscreenGui {
public:
    // Makes the application unless one exists already, with Qt's notes kept off standard error.
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

private:
    // QGuiApplication keeps argc and argv for its lifetime.
    int argc_ = 3;
    char name_[16] = "skribel";
    char option_[16] = "-platform";
    char platform_[16] = "offscreen";
    char* argv_[4] = {name_, option_, platform_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

} // namespace skribel
