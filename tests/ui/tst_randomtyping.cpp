// Seeded random typing, pasting, deleting and tab switching across all 73 fields. After every
// step the window must show what the conversion core says: the edited field red exactly when its
// text is not a number, the other fields of its tab converted (up to an overflow) or unchanged,
// other tabs untouched, and one report per overflow. KVARILAN_SEED and KVARILAN_STEPS override
// the seed and the step count.
#include <QClipboard>
#include <map>
#include <random>

#include "kvarilan/catalogue.h"
#include "kvarilan/convert.h"
#include "kvarilan/numbertext.h"
#include "kvarilan/overflow.h"
#include "uitest.h"

using namespace kvarilan;
using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

// Texts a user may type or paste: numbers of every shape, and what is not a number.
const QStringList kPastes = {
    "2,5",
    "-0",
    "+7",
    "1E300",
    "1E308",
    "-1E308",
    "9,9E307",
    "1,7976931348623157E308",
    "1E-320",
    "4,9E-324",
    "1E-400",
    "1E5000",
    "1E-4999",
    "1e",
    ",",
    "  12,5  ",
    "\t12",
    "1.5",
    "5 5",
    "\u0661\u0662",
    "\uFF11\uFF12",
    "12a",
    "E5",
    "",
    "-",
    "0,000000000000000000001",
    QString(300, u'9'),
    "1" + QString(400, u'0') + "E-390",
    "273,15",
    "-273,15",
    "9999,5",
    "0,00001",
    "1,2345",
    "99999",
};

const QString kKeys = QStringLiteral("0123456789,,,..eE+- a\u0661\uFF11");

std::uint64_t EnvOr(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

}  // namespace

class TestRandomTyping : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;
    std::map<UnitCode, QString> texts_;  // what every field showed before the step

    TForm1& form() { return windows_->form1; }

    void snapshot() {
        for (const CategoryInfo& info : Categories()) {
            for (const Unit& unit : info.units)
                texts_[unit.code] = form().field(unit.code)->text();
        }
    }

    // Checks the window against the core after one change of `edited`'s text; returns whether
    // the change overflowed.
    bool checkChange(ValueField* edited, qsizetype reportsBefore, const QString& step) {
        const UnitCode code = edited->code();
        std::map<UnitCode, QString> expected = texts_;
        expected[code] = edited->text();
        bool overflow = false;
        const std::optional<double> x = ParseNumber(edited->text().toStdString());
        if (x) {
            auto record = [&](UnitCode target, std::string_view text) {
                expected[target] = QString::fromUtf8(text.data(), qsizetype(text.size()));
            };
            try {
                Convert(code, *x, record);
            } catch (const OverflowError&) {
                overflow = true;
            }
        }
        const bool red = IsRed(edited);
        if (red != !x.has_value())
            qFatal("%s: field %d is %s with text \"%s\"", qPrintable(step), code,
                   red ? "red" : "not red", qPrintable(edited->text()));
        for (const auto& [target, text] : expected) {
            const QString shown = form().field(target)->text();
            if (shown != text)
                qFatal("%s: field %d shows \"%s\", expected \"%s\" (edited %d: \"%s\")",
                       qPrintable(step), target, qPrintable(shown), qPrintable(text), code,
                       qPrintable(edited->text()));
        }
        const qsizetype reports = RecordedReports().texts.size() - reportsBefore;
        if (reports != (overflow ? 1 : 0))
            qFatal("%s: %lld reports for \"%s\"", qPrintable(step), static_cast<long long>(reports),
                   qPrintable(edited->text()));
        return overflow;
    }

  private slots:
    void init() {
        UseLocale(QLocale(QLocale::Russian));
        RecordedReports() = {};
        windows_ = ShowWindows();
    }

    void cleanup() { windows_.reset(); }

    void randomSteps() {
        const std::uint64_t seed = EnvOr("KVARILAN_SEED", 20261215);
        const std::uint64_t steps = EnvOr("KVARILAN_STEPS", 20000);
        qInfo("seed %llu, %llu steps", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(steps));
        std::mt19937_64 random(seed);
        auto pick = [&](qsizetype n) {
            return std::uniform_int_distribution<qsizetype>(0, n - 1)(random);
        };
        std::vector<UnitCode> codes;
        for (const CategoryInfo& info : Categories()) {
            for (const Unit& unit : info.units)
                codes.push_back(unit.code);
        }
        ValueField* focused = form().field(1);
        // A change event, not a different text, is what converts: replacing "5" by "5" counts.
        bool changed = false;
        for (const UnitCode code : codes) {
            ValueField* field = form().field(code);
            connect(field, &QLineEdit::textChanged, this,
                    [&, field] { changed = changed || field == focused; });
        }
        int changes = 0;
        int overflows = 0;
        snapshot();
        for (std::uint64_t i = 0; i < steps; ++i) {
            const QString step = QStringLiteral("step %1").arg(i);
            const qsizetype reportsBefore = RecordedReports().texts.size();
            const qsizetype action = pick(10);
            changed = false;
            if (action == 0) {
                // Another field, maybe on another tab, reached as the Tab key or a click would.
                focused =
                    form().field(codes[static_cast<std::size_t>(pick(qsizetype(codes.size())))]);
                ShowPageOf(form(), focused);
                focused->setFocus(pick(2) ? Qt::TabFocusReason : Qt::MouseFocusReason);
            } else if (action == 1) {
                QApplication::clipboard()->setText(kPastes[pick(kPastes.size())]);
                if (pick(2))
                    focused->selectAll();
                QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
            } else if (action == 2) {
                QTest::keyClick(focused, pick(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            } else if (action == 3) {
                focused->setCursorPosition(static_cast<int>(pick(focused->text().size() + 1)));
            } else {
                const QChar key = kKeys[pick(kKeys.size())];
                if (key.unicode() < 0x80)
                    QTest::keyClicks(focused, QString(key));
                else  // other scripts' digits, as a keyboard layout would send them
                    QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(key),
                                        Qt::NoModifier);
            }
            if (changed) {
                ++changes;
                overflows += checkChange(focused, reportsBefore, step) ? 1 : 0;
            } else {
                // No edit, so nothing may have changed anywhere.
                for (const auto& [code, text] : texts_) {
                    if (form().field(code)->text() != text)
                        qFatal("%s: field %d changed without an edit", qPrintable(step), code);
                }
            }
            snapshot();
        }
        qInfo("%d text changes, %d overflows", changes, overflows);
        QVERIFY(changes > static_cast<int>(steps) / 2);
        QVERIFY(overflows > 0);
    }
};

KVARILAN_UI_TEST_MAIN(TestRandomTyping)
#include "tst_randomtyping.moc"
