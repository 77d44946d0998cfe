/*
 * Makes an offscreen QGuiApplication unless an application already exists, and installs a Qt
 * message handler that lets only critical and fatal messages reach standard error.
 */
#include "paper/OffscreenGui.h"

#include <cstdio>

namespace skribel {

namespace {

void dropNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Debug, info and warning messages are dropped without a trace.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

void keepQtNotesOffStandardError() { qInstallMessageHandler(dropNotes); }

OffscreenGui::OffscreenGui() {
    // When an application exists, the handler is not installed either.
    if (QCoreApplication::instance() != nullptr) return;
    keepQtNotesOffStandardError();
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() = default;

} // namespace skribel
