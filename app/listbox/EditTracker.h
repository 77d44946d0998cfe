#pragma once
// The edits of the list box's text, taken in after the component has made them: which lines an
// edit touched and how many lines they are now. The component says before an edit where it goes;
// the edit is taken in at the next edit, when a reader asks, or once the event loop runs.

#include <Qsci/qsciscintillabase.h>

#include <QTimer>

#include <cstddef>
#include <functional>
#include <optional>

namespace skribel {

// An edit taken in: `length` bytes at byte `position` inserted or deleted, and the lines
// [firstLine, firstLine + removedLines) before it that are the lines [firstLine, firstLine + addedLines) now.
struct SettledEdit {
    std::size_t position, length;
    bool insertion;
    std::size_t firstLine, removedLines, addedLines;
};

class EditTracker {
public:
    EditTracker(QsciScintillaBase& box, std::function<void(const SettledEdit&)> settled);

    // The component is about to insert or delete `length` bytes at `position`. The edit before it
    // has been taken in.
    void expect(long position, long length, bool insertion);
    // Takes in the edit expected last, if that is not done yet: `settled` hears of it.
    void settle();
    // Forgets the edit expected last: the text it edits is gone.
    void forget() { pending_.reset(); }

private:
    struct PendingEdit {
        long position, length;
        bool insertion;
        long firstLine, lastLine;
        long lineCountBefore;
    };
    long lineOf(long position) const;

    QsciScintillaBase& box_;
    std::function<void(const SettledEdit&)> settled_;
    std::optional<PendingEdit> pending_;
    QTimer settleSoon_;
};

} // namespace skribel
