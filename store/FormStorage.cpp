/*
 * Ties a window to its section of the ini storage. attach fixes the section and loads the file,
 * the first show restores the grid texts and the auto-centre box, and the close and destroy
 * handlers save them. The restored and saved flags set the order: a save before any completed
 * restore writes only the version, and destroy saves only when no save has completed since the
 * last restore. Every handler passes a Failure to the reporter rather than letting it out.
 */
#include "store/FormStorage.h"

#include "text/TextCase.h"

#include <algorithm>
#include <cassert>

namespace skribel {

namespace {

constexpr std::u16string_view kPlaceholder = u"%FORM_NAME%";
constexpr std::u16string_view kAppStoragePath = kPlaceholder; // the layout's AppStoragePath: the form's own section
constexpr std::u16string_view kVersionKey = u"FormVersion";
// A missing FormVersion reads as 0, which passes the check against this value, so a file without
// it still restores.
constexpr std::int32_t kLayoutVersion = 0;

// Runs one value's restore; its Failure, the drawing's inside CheckBoxCntClick included, is dropped
// so that the next value is still restored.
template <typename Restore>
void restoreDroppingFailure(Restore restore) {
    try {
        restore();
    } catch (const Failure&) {
    }
}

} // namespace

const StoredText& storedText(StoredField field) {
    const auto entry = std::find_if(kStoredTexts.begin(), kStoredTexts.end(),
                                    [field](const StoredText& stored) { return stored.field == field; });
    assert(entry != kStoredTexts.end());
    return *entry;
}

std::u16string expandStoragePath(std::u16string_view path, std::u16string_view formName) {
    std::u16string expanded;
    std::size_t from = 0;
    // Each pass copies the text before the next placeholder and then the form name, and from moves
    // past the placeholder; for example "x%FORM_NAME%y" with "Form1" gives "xForm1y", and the rest
    // after the last match is appended on return.
    for (std::size_t at; (at = findIgnoringCase(path, kPlaceholder, from)) != std::u16string_view::npos;) {
        expanded.append(path.substr(from, at - from)).append(formName);
        from = at + kPlaceholder.size();
    }
    return expanded.append(path.substr(from));
}

// Only references to form and appStorage are kept, so both must outlive this object.
FormStorage::FormStorage(StoredForm& form, IniFileStorage& appStorage, FailureReporter report)
    : form_(form), storage_(appStorage), report_(std::move(report)) {}

void FormStorage::attach() {
    // kAppStoragePath is the placeholder alone, so the section is exactly the form's name.
    section_ = expandStoragePath(kAppStoragePath, form_.formName());
    storage_.Reload();
}

void FormStorage::RestoreFormPlacement() {
    // Clearing this means a destroy after this restore saves again, unless a save completes first.
    saved_ = false;
    if (storage_.ReadInteger(section_, kVersionKey, 0) >= kLayoutVersion) {
        for (const StoredText& stored : kStoredTexts) {
            restoreDroppingFailure([&] {
                // A value missing from the file leaves the field as the window has it.
                if (!storage_.ValueStored(section_, stored.key)) return;
                const std::u16string current = form_.fieldText(stored.field);
                form_.setFieldText(stored.field, storage_.ReadString(section_, stored.key, current));
            });
        }
        restoreDroppingFailure([&] {
            if (!storage_.ValueStored(section_, kAutoCentreKey)) return;
            const bool current = form_.autoCentreChecked();
            const bool checked = storage_.ReadBoolean(section_, kAutoCentreKey, current);
            // The box is set only on a change, because setting it runs CheckBoxCntClick; an equal
            // state leaves the window untouched.
            if (checked != current) form_.setAutoCentreByProgram(checked);
        });
    }
    // Reached only when reading the version succeeded; otherwise the flag stays clear and a later
    // save writes only the version.
    restored_ = true;
}

void FormStorage::SaveFormPlacement() {
    storage_.WriteInteger(section_, kVersionKey, kLayoutVersion);
    // Without a completed restore, the window's values are not written, so the values already
    // stored stay as they are.
    if (restored_) {
        for (const StoredText& stored : kStoredTexts) {
            storage_.WriteString(section_, stored.key, form_.fieldText(stored.field));
        }
        storage_.WriteBoolean(section_, kAutoCentreKey, form_.autoCentreChecked());
    }
    // Skipped when a write raises, so onDestroy then tries the save again.
    saved_ = true;
}

// Runs operation on this object and hands any Failure to report_.
void FormStorage::reportFailureOf(void (FormStorage::*operation)()) {
    try {
        (this->*operation)();
    } catch (const Failure& failure) {
        report_(failure);
    }
}

void FormStorage::onShow() {
    if (!restored_) reportFailureOf(&FormStorage::RestoreFormPlacement);
}

void FormStorage::onCloseGranted() {
    // Set before the save, so it stays set even when the save fails.
    closeGranted_ = true;
    reportFailureOf(&FormStorage::SaveFormPlacement);
}

void FormStorage::onDestroy() {
    if (!saved_) reportFailureOf(&FormStorage::SaveFormPlacement);
}

} // namespace skribel
