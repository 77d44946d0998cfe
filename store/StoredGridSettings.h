#pragma once
// The grid settings that the window restores from its settings file, read by the window's own store
// (the same INI grammar, value rules, FormVersion rule and dropped failures) without a window; and
// the same store kept through a run, for a front end without the window's controls (the page).

#include "plot/GridSettings.h"
#include "store/FileSystem.h"
#include "store/FormStorage.h"
#include "store/IniFileStorage.h"

#include <optional>
#include <string>

namespace skribel {

struct RestoredGridSettings {
    GridSettings settings;
    // The failure the window would show while it restores (the file cannot be read, FormVersion is
    // no integer); the settings are then the layout's.
    std::optional<std::u16string> failure;
};

// What the window shows after restoring section Form1 of the settings file at path: each stored value
// over the layout's, none when FormVersion is negative or the file is missing, a value that fails to
// read (a state that is no word and no integer) left as it was. The file is only read.
RestoredGridSettings restoreGridSettings(const std::string& path, const FileSystem& disk = FileSystem::real());

// The four values of Form1 as plain values, for the store to restore and save.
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

// The settings file at path kept as the window keeps it through a run: restored once, as the window's
// show restores it, and saved as its close saves, each time a page's values change (a page may be
// closed or killed at any moment, and has no last act to save in).
class KeptGridSettings {
public:
    explicit KeptGridSettings(std::string path, const FileSystem& disk = FileSystem::real());
    KeptGridSettings(const KeptGridSettings&) = delete;
    KeptGridSettings& operator=(const KeptGridSettings&) = delete;

    // The values the window shows after restoring, and the failure it would show while it restores.
    RestoredGridSettings restore();
    // Makes the file hold `values` as the window's close writes them; the failure of reading it first,
    // which leaves the file as it was.
    std::optional<std::u16string> save(const GridSettings& values);

private:
    GridSettings values_;
    GridSettingsForm form_{values_};
    IniFileStorage storage_;
    std::optional<std::u16string> failure_;
    FormStorage formStorage_;
};

} // namespace skribel
