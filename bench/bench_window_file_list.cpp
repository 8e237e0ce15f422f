// Filling the window's file list for real: Form1 entering a large folder of result
// files, from listing them to the list painted, on the offscreen platform. Compare
// with bench_file_list, which times the listing alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>
#include <memory>
#include <string>

#include "app/dialog_seam.h"
#include "app/file_list_box.h"
#include "app/form1.h"
#include "bench/result_folder_fixture.h"

namespace {

// The benchmark asks nothing of the user; any dialog would be a broken benchmark.
class SilentDialogs : public verdaxo::DialogSeam {
  public:
    QString askTitle(QWidget*) override { return {}; }
    void showError(QWidget*, const QString&) override {}
    void showInfo(QWidget*, const QString&) override {}
    QString openUrl(const QUrl&) override { return {}; }
    QString openWorkbook(const QString&) override { return QStringLiteral("не открывается"); }
};

constexpr int kOtherFolderFiles = 10;

// One window for every benchmark, as the program has; made in main() after the
// application object.
verdaxo::Form1* window = nullptr;

// The list lays itself out and paints on the next pass of the event loop; the user
// sees the folder only after that.
void settle() { QApplication::processEvents(); }

// Arguments: the number of result files in the large folder; 1 to include the layout
// and paint that follow, 0 for the enterFolder() call alone.
void BM_EnterFolder(benchmark::State& state) {
    const std::string large =
        verdaxo::bench::resultFolderOf(static_cast<int>(state.range(0))).path();
    const std::string other = verdaxo::bench::resultFolderOf(kOtherFolderFiles).path();
    const bool painted = state.range(1) != 0;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool left = window->enterFolder(other);
        settle();
        state.ResumeTiming();
        if (!left || !window->enterFolder(large)) {
            state.SkipWithError("a benchmark folder could not be entered");
            break;
        }
        if (painted) settle();
        shown = window->FileListBox1->count();
    }
    state.counters["files"] = shown;
}
BENCHMARK(BM_EnterFolder)
    ->ArgNames({"files", "painted"})
    ->ArgsProduct({{1000, 30000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    SilentDialogs dialogs;
    verdaxo::WindowSetup setup;
    setup.startFolder = verdaxo::bench::resultFolderOf(kOtherFolderFiles).path();
    auto form = std::make_unique<verdaxo::Form1>(dialogs, std::move(setup));
    form->show();
    settle();
    window = form.get();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return 0;
}
