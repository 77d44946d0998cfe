#include "paper/OffscreenGui.h"

#include <cstdio>

namespace skribel {

namespace {

// The platform's notes (a runtime folder not set, fonts substituted) say nothing about the user's
// files, and a tool's standard error holds only its own lines; Qt's critical and fatal messages pass.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

OffscreenGui::OffscreenGui() {
    if (QCoreApplication::instance() != nullptr) return;
    qInstallMessageHandler(dropPlatformNotes);
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() = default;

} // namespace skribel
