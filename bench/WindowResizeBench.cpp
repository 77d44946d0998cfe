// A resize step of the real window with a long list: the whole drawing area drawn again, as a drag
// does at every step; the Draw click and the picture's description for a screen reader. Runs on
// Qt's offscreen platform.

#include "app/listbox/CoordinateMemo.h"
#include "app/widgets/FailureBox.h"
#include "app/pointing/PictureView.h"
#include "app/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace {

class SilentPresenter final : public skribel::FailurePresenter {
public:
    void present(const QString&) override {}
    std::optional<bool> confirm(const QString&) override { return false; }
};

// A random walk that stays inside the designed view.
void writeWalk(const QString& path, int lines) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-1, 1);
    int x = 0, y = 0;
    for (int i = 0; i < lines; ++i) {
        x = std::clamp(x + step(random), -20, 20);
        y = std::clamp(y + step(random), -18, 18);
        out << x << ';' << y << "\r\n";
    }
}

// Runs body(form) for every iteration on a shown window whose list is a walk of range(0) lines.
template <typename Body>
void onWindowWithWalk(benchmark::State& state, Body body) {
    QTemporaryDir folder;
    writeWalk(folder.filePath(QStringLiteral("koord.txt")), static_cast<int>(state.range(0)));
    SilentPresenter presenter;
    const QString oldFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        skribel::TForm1 form((folder.path() + u'/').toStdString(), presenter);
        form.showFirstTime();
        QApplication::processEvents();
        int step = 0;
        for (auto _ : state) body(form, step++);
    }
    QDir::setCurrent(oldFolder);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A resize step repaints the whole area at once, as a drag does at every step.
void resizeStep(benchmark::State& state) {
    onWindowWithWalk(state, [](skribel::TForm1& form, int step) { form.resize(1073 + step % 2, 784 + step % 2); });
}
BENCHMARK(resizeStep)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The drawing routine alone, as a Draw click runs it.
void drawClick(benchmark::State& state) {
    onWindowWithWalk(state, [](skribel::TForm1& form, int) { form.Button1Click(form.Button1); });
}
BENCHMARK(drawClick)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A Draw click after a one-line edit in the middle of the list (a digit typed, then taken away
// again), against drawClick of the unchanged list in the same run.
void drawAfterOneLineEdit(benchmark::State& state) {
    const auto middle = static_cast<unsigned long>(state.range(0) / 2);
    onWindowWithWalk(state, [middle](skribel::TForm1& form, int step) {
        const long at = form.Memo1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, middle);
        if (step % 2 == 0) {
            form.Memo1->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), "1");
        } else {
            form.Memo1->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at), 1L);
        }
        form.Button1Click(form.Button1);
    });
}
BENCHMARK(drawAfterOneLineEdit)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// What a screen reader reads of the picture (origin, scale, figures counted), asked for at every
// drawing while one listens, against drawClick of the same list.
void pictureDescription(benchmark::State& state) {
    onWindowWithWalk(state, [](skribel::TForm1& form, int) {
        benchmark::DoNotOptimize(
            QAccessible::queryAccessibleInterface(form.pictureView())->text(QAccessible::Description));
    });
}
BENCHMARK(pictureDescription)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
