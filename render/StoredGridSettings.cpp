#include "render/StoredGridSettings.h"

#include "store/FormStorage.h"
#include "store/IniFileStorage.h"
#include "text/Failure.h"

namespace skribel {

namespace {

// The four controls of Form1 that the store restores, as plain values.
class GridSettingsForm final : public StoredForm {
public:
    explicit GridSettingsForm(GridSettings& values) : values_(values) {}

    std::u16string formName() const override { return std::u16string(kFormName); }
    std::u16string fieldText(StoredField field) const override { return textOf(field); }
    void setFieldText(StoredField field, std::u16string text) override { textOf(field) = std::move(text); }
    bool autoCentreChecked() const override { return values_.autoCentre; }
    // Nothing is drawn here: the window's drawing at this moment is invisible and leaves no trace.
    void setAutoCentreByProgram(bool checked) override { values_.autoCentre = checked; }

private:
    std::u16string& textOf(StoredField field) const { return values_.*storedText(field).value; }

    GridSettings& values_;
};

} // namespace

RestoredGridSettings restoreGridSettings(const std::string& path, const FileSystem& disk) {
    RestoredGridSettings restored;
    GridSettingsForm form(restored.settings);
    IniFileStorage storage = IniFileStorage::atPath(path, disk);
    FormStorage formStorage(form, storage, [&](const Failure& failure) { restored.failure = failure.message(); });
    try {
        // The window's construction reads the file first; when that fails it starts with the layout's values.
        formStorage.attach();
    } catch (const Failure& failure) {
        restored.failure = failure.message();
        return restored;
    }
    formStorage.onShow();
    return restored;
}

} // namespace skribel
