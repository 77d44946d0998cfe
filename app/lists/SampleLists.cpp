/*
 * Builds the "Образцы" submenu and opens samples from it: each item reads its built-in resource
 * file into the box's bytes, hands them to the memo as one undoable replacement run through
 * guard_, then calls draw_.
 */
#include "app/lists/SampleLists.h"

#include "app/listbox/CoordinateMemo.h"
#include "plot/ListSeparator.h"
#include "plot/NumberText.h"
#include "store/CoordinateListFile.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QString>
#include <QWidget>

#include <cassert>

namespace skribel {

std::string sampleListBytes(const SampleList& sample) {
    QFile file(QStringLiteral(":/samples/") +
               QString::fromLatin1(sample.file.data(), static_cast<qsizetype>(sample.file.size())));
    const bool opened = file.open(QIODevice::ReadOnly);
    assert(opened && "every sample is built into the program");
    (void)opened;
    return withDecimalSeparator(listBytesOfFile(file.readAll().toStdString()), DecimalSeparator);
}

SampleLists::SampleLists(QWidget& window, CoordinateMemo& memo, std::function<void()> draw, ActionGuard guard)
    : QObject(&window), memo_(memo), draw_(std::move(draw)), guard_(std::move(guard)), menu_(new QMenu(QStringLiteral("Образцы"), &window)) {
    // Each lambda keeps a reference to its sample, which stays valid because it refers into the
    // static kSampleLists array.
    for (const SampleList& sample : kSampleLists) {
        menu_->addAction(QString::fromStdU16String(std::u16string(sample.title)), this,
                         [this, &sample] { open(sample); });
    }
    // The menu is parented to the window, so only its action is handed to the memo's context menu.
    memo.addContextAction(menu_->menuAction());
}

void SampleLists::open(const SampleList& sample) {
    // draw_ is called after guard_ returns.
    guard_([this, &sample] { memo_.replaceBytesUndoably(sampleListBytes(sample)); });
    draw_();
}

} // namespace skribel
