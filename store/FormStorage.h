#pragma once
// The form storage component (the window's JvFormStorage1): restores the three grid fields and the
// auto-centring box from the window's section of "settings.ini" when the window is first shown, and
// saves them when the window closes or, failing that, when it is destroyed.

#include "plot/GridSettings.h"
#include "store/IniFileStorage.h"
#include "text/Failure.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace skribel {

// The window's name, which names its section of the settings file.
inline constexpr std::u16string_view kFormName = u"Form1";

enum class StoredField { CentreX, CentreY, Scale }; // leCX, leCY, leP1

// The values the store keeps, in the order it restores them: each text's field, its key, and the
// member of GridSettings that holds it there (whose initial values are the layout's); then the state
// of the check box under kAutoCentreKey.
struct StoredText {
    StoredField field;
    std::u16string_view key;
    std::u16string GridSettings::*value;
};
inline constexpr std::array<StoredText, 3> kStoredTexts = {{
    {StoredField::CentreX, u"leCX_Text", &GridSettings::centreX},
    {StoredField::CentreY, u"leCY_Text", &GridSettings::centreY},
    {StoredField::Scale, u"leP1_Text", &GridSettings::scale},
}};
inline constexpr std::u16string_view kAutoCentreKey = u"CheckBoxCnt_Checked";

// The entry of kStoredTexts for field.
const StoredText& storedText(StoredField field);

// What the store needs of the window it keeps.
class StoredForm {
public:
    virtual ~StoredForm() = default;
    virtual std::u16string formName() const = 0;
    virtual std::u16string fieldText(StoredField field) const = 0;
    virtual void setFieldText(StoredField field, std::u16string text) = 0;
    virtual bool autoCentreChecked() const = 0;
    // Sets the box by program; the store calls it only with the other state than autoCentreChecked().
    // Runs CheckBoxCntClick and may raise its Failure, which the store drops.
    virtual void setAutoCentreByProgram(bool checked) = 0;
};

// Shows a failure that escaped one of the store's handlers (the failure message box).
using FailureReporter = std::function<void(const Failure&)>;

// path with every "%FORM_NAME%", found without regard to case, replaced by formName: the section that
// a storage path names.
std::u16string expandStoragePath(std::u16string_view path, std::u16string_view formName);

class FormStorage {
public:
    // Keeps references only, so appStorage may be constructed after this object; report must be set.
    FormStorage(StoredForm& form, IniFileStorage& appStorage, FailureReporter report);

    // While the window is built: fixes the section from the storage path "%FORM_NAME%" and
    // form.formName(), then reads the file for the first time. That reading's Failure is raised to the
    // caller, which runs outside every handler: it should show the failure once the window can be shown
    // and go on with the layout's values. The show handler reads the file again, and reports again if
    // it still fails.
    void attach();

    // Clears the saved flag, reads FormVersion (default 0) and, when it is 0 or more, restores the four
    // values in order, each only when stored, dropping the Failure of any one of them; then sets the
    // restored flag. A Failure reading FormVersion is raised and leaves the restored flag clear.
    void RestoreFormPlacement();

    // Writes FormVersion 0 and, when the restored flag is set, the four values; then sets the saved
    // flag. A Failure (only reading the file raises one) ends the save there and is raised.
    void SaveFormPlacement();

    // The window is first shown, before it becomes visible: restores unless already restored.
    void onShow();
    // The window was allowed to close: saves.
    void onCloseGranted();
    // Whether the window was allowed to close; a close while the show's restore had its failure box
    // open (the session ended) means the window is never shown.
    bool closeGranted() const { return closeGranted_; }
    // The window is destroyed, before FormDestroy: saves unless a save has completed since the restore.
    // Each of the three hands a Failure to the reporter and returns normally.
    void onDestroy();

private:
    void reportFailureOf(void (FormStorage::*operation)());

    StoredForm& form_;
    IniFileStorage& storage_;
    FailureReporter report_;
    std::u16string section_;
    bool restored_ = false;
    bool saved_ = false;
    bool closeGranted_ = false;
};

} // namespace skribel
