#include "app/widgets/LabeledEdit.h"

#include <QEvent>

#include <limits>

namespace skribel {

namespace {
constexpr int kLabelHeight = 16;
constexpr int kLabelGap = 3;
} // namespace

LabeledEdit::LabeledEdit(const QString& labelText, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(labelText, parent)) {
    label_->setBuddy(this);
    // The fields accept any text; Qt's own limit would cut a long one at 32,767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

void LabeledEdit::place(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    const int labelWidth = label_->fontMetrics().horizontalAdvance(label_->text());
    label_->setGeometry(left, top - kLabelHeight - kLabelGap, labelWidth, kLabelHeight);
}

void LabeledEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) label_->setEnabled(isEnabled());
    QLineEdit::changeEvent(event);
}

} // namespace skribel
