// One keystroke in the main window end to end: the key event into the Metre field, the
// conversion, and the 14 other Length fields set; then, in two variants, the repaint that
// follows. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <cstdio>

#include "Application.h"
#include "forms/Unit1.h"
#include "kvarilan/catalogue.h"
#include "platform/RegionalSettings.h"
#include "widgets/ValueField.h"

namespace {

using kvarilan::Category;
using kvarilan::CategoryInfoOf;
using kvarilan::Unit;
using kvarilan::ui::TForm1;
using kvarilan::ui::ValueField;

TForm1* g_form = nullptr;

enum class Flush {
    None,     // the text changes only; repaint requests stay queued (they coalesce)
    Events,   // then the queued events, which paint the changed fields into the backing store
    Repaint,  // then the whole window painted at once
};

// Every Length field other than Metre shows the result for the Metre text, and none is empty.
bool LengthFieldsShow(const QString& metreText, const QString& footText) {
    if (g_form->field(1)->text() != metreText || g_form->field(2)->text() != footText)
        return false;
    for (const Unit& unit : CategoryInfoOf(Category::Length).units) {
        if (g_form->field(unit.code)->text().isEmpty())
            return false;
    }
    return true;
}

// Alternates "5" and Backspace after a "1", so that every keystroke leaves a number that
// differs from the last: "1" -> "15" -> "1" -> ...
void BM_Keystroke(benchmark::State& state, Flush flush) {
    TForm1& form = *g_form;
    ValueField* metre = form.field(1);
    metre->setFocus(Qt::OtherFocusReason);
    metre->selectAll();  // the "1" replaces what an earlier run left
    QTest::keyClick(metre, Qt::Key_1);
    const QString footOfOne = form.field(2)->text();
    QTest::keyClick(metre, Qt::Key_5);
    const QString footOfFifteen = form.field(2)->text();
    QTest::keyClick(metre, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    if (footOfOne.isEmpty() || footOfOne == footOfFifteen ||
        !LengthFieldsShow(QStringLiteral("1"), footOfOne)) {
        state.SkipWithError("typing into the Metre field does not convert");
        return;
    }

    bool typeFive = true;
    for (auto _ : state) {
        QTest::keyClick(metre, typeFive ? Qt::Key_5 : Qt::Key_Backspace);
        typeFive = !typeFive;
        if (flush == Flush::Events)
            QCoreApplication::processEvents();
        else if (flush == Flush::Repaint)
            form.repaint();
    }

    const bool atFifteen = !typeFive;
    if (!LengthFieldsShow(atFifteen ? QStringLiteral("15") : QStringLiteral("1"),
                          atFifteen ? footOfFifteen : footOfOne))
        state.SkipWithError("the Length fields do not show the last keystroke's results");
    if (atFifteen)
        QTest::keyClick(metre, Qt::Key_Backspace);
    QCoreApplication::processEvents();
}
BENCHMARK_CAPTURE(BM_Keystroke, text_only, Flush::None);
BENCHMARK_CAPTURE(BM_Keystroke, with_events, Flush::Events);
BENCHMARK_CAPTURE(BM_Keystroke, with_window_repaint, Flush::Repaint);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    kvarilan::ui::ReadDecimalSeparator();
    kvarilan::ui::Application app(argc, argv);

    TForm1 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowActive(&form)) {
        std::fputs("keystroke_bench: the main window did not become active\n", stderr);
        return 1;
    }
    g_form = &form;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
