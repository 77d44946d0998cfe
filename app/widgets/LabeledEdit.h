#pragma once
// A single-line edit field with its label above it: the label stands 3 pixels above the field, as
// wide as its text, and is enabled and greyed together with the field. The field takes text of any
// length.

#include <QLabel>
#include <QLineEdit>

namespace skribel {

class LabeledEdit final : public QLineEdit {
public:
    LabeledEdit(const QString& labelText, QWidget* parent);

    QLabel* EditLabel() const { return label_; }

    // Places the field and its label (Left, Top, Width, Height of the field).
    void place(int left, int top, int width, int height);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* label_;
};

} // namespace skribel
