// The prefixes window, the About window and the application object's report.
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QUrl>

#include "uitest.h"
#include "widgets/LinkLabel.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

// Each test builds its own windows in init and drops them in cleanup. Checks on an open modal
// window are handed to WhenModalOpens before the call that opens it. A failed QCOMPARE or QVERIFY
// in such a lambda leaves only the lambda, so the failure is recorded and the test function goes
// on.
class TestSecondaryWindows : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;
    // One recorder serves the whole run: the desktop's URL handlers point at it from initTestCase
    // to cleanupTestCase, so it must outlive them.
    UrlRecorder urls_;

    QTableWidget* grid() { return windows_->form2.grid(); }

    // Row 0 is the header and row n is table row n - 1, so cell(1, 2) reads item(0, 2). A cell
    // that was never given an item has a null pointer there, so callers stay within the filled
    // rows and columns.
    QString cell(int row, int column) {
        return row == 0 ? grid()->horizontalHeaderItem(column)->text()
                        : grid()->item(row - 1, column)->text();
    }

    QList<int> columnWidths() {
        QList<int> widths;
        for (int column = 0; column < grid()->columnCount(); ++column)
            widths << grid()->columnWidth(column);
        return widths;
    }

  private slots:
    void initTestCase() {
        // From here QDesktopServices::openUrl calls the recorder's slot for these two schemes and
        // starts no browser or mail program. A link with another scheme, such as https, would need
        // its own handler.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &urls_, "open");
    }

    void cleanupTestCase() {
        // URL handlers are registered for the whole process, so they are withdrawn while the
        // recorder still exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    void init() {
        // The recorder is shared by the tests, and the link test counts its entries and indexes
        // them from 0.
        urls_.opened.clear();
        windows_ = ShowWindows();
    }

    void cleanup() { windows_.reset(); }

    // Rows are numbered as cell() takes them, with the header as 0. The leading spaces are part of
    // the expected text, since the comparison is exact.
    void prefixTexts_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("header_name") << 0 << 0 << "   Наименование";
        QTest::newRow("header_power") << 0 << 1 << "     10^X";
        QTest::newRow("header_international") << 0 << 2 << "  Международное обозн.";
        QTest::newRow("header_russian") << 0 << 3 << "  Русское обозн.";
        // Cyrillic er looks just like Latin p, so the escape shows which one is meant. The same
        // goes for the em in the micro row.
        QTest::newRow("pico_cyrillic_er") << 1 << 2 << "            \u0440";
        QTest::newRow("micro_cyrillic_em") << 3 << 2 << "            \u043C";
        QTest::newRow("micro_russian") << 3 << 3 << "         мк";
        QTest::newRow("centi_latin_c") << 5 << 2 << "            c";
        QTest::newRow("deca_power") << 7 << 1 << "      1";
        QTest::newRow("kilo_power") << 9 << 1 << "       3";
        QTest::newRow("milli_power") << 4 << 1 << "     -3";
        QTest::newRow("mega_name") << 10 << 0 << "   МЕГА (мег)";
        QTest::newRow("tera") << 12 << 3 << "         Т";
    }

    void prefixTexts() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        WhenModalOpens([&](QWidget*) { QCOMPARE(cell(row, column), text); });
        windows_->form1.N10Click();
    }

    void prefixWindowShape() {
        WhenModalOpens([&](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Десятичные приставки."));
            QCOMPARE(modal->size(), QSize(480, 329));
            // The header counts as a row here too: 12 table rows and the header make 13.
            QCOMPARE(grid()->rowCount() + 1, 13);
            QCOMPARE(grid()->columnCount(), 4);
            QCOMPARE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(grid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
            // Column 2 holds Latin letters but in the pico and micro rows; column 3 Cyrillic.
            for (int row = 1; row <= 12; ++row) {
                // The padding has to go before the first letter can be looked at, and front()
                // needs text left after trimming.
                const QChar international = cell(row, 2).trimmed().front();
                QCOMPARE(international.script() == QChar::Script_Cyrillic, row == 1 || row == 3);
                QCOMPARE(cell(row, 3).trimmed().front().script(), QChar::Script_Cyrillic);
            }
        });
        windows_->form1.N10Click();
    }

    void columnWidthsResetAtEveryShowing() {
        WhenModalOpens([&](QWidget*) {
            QCOMPARE(columnWidths(), (QList<int>{150, 70, 150, 100}));
            // Two columns are changed, one narrower and one wider, so that the second showing can
            // prove the widths were set again and not merely kept.
            grid()->setColumnWidth(0, 40);
            grid()->setColumnWidth(3, 300);
            // These are the table's own indexes, without the header: row 4 here is row 5 for
            // cell().
            grid()->setCurrentCell(4, 2);
        });
        windows_->form1.N10Click();
        WhenModalOpens([&](QWidget*) {
            QCOMPARE(columnWidths(), (QList<int>{150, 70, 150, 100}));
            // Hidden, not destroyed: the selection is still there.
            QCOMPARE(grid()->currentRow(), 4);
            QCOMPARE(grid()->currentColumn(), 2);
        });
        windows_->form1.N10Click();
    }

    void aboutTexts() {
        WhenModalOpens([&](QWidget*) {
            TForm3& about = windows_->form3;
            QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
            QCOMPARE(about.size(), QSize(356, 297));
            // Labels are looked up by object name, so renaming a widget in the window means
            // changing the strings below as well.
            auto label = [&](const char* name) {
                return about.findChild<QLabel*>(QString::fromLatin1(name))->text();
            };
            QCOMPARE(label("Label1"), QStringLiteral("Программа "));
            QCOMPARE(label("Label4"), QStringLiteral("Кварилан 1.0.0"));
            QCOMPARE(label("Label3"), QStringLiteral("Описание"));
            QCOMPARE(label("LabelWWW"), TForm3::WebAddress());
            // The URL handler for the link test is registered for http, so the address has to keep
            // that scheme for the click to be recorded.
            QVERIFY(TForm3::WebAddress().startsWith(QStringLiteral("http://")));
            QCOMPARE(label("LabelMail"), QStringLiteral("E-mail: ") + TForm3::Email());
            const QStringList lines =
                about.findChild<QTextEdit*>(QStringLiteral("Memo2"))->toPlainText().split(u'\n');
            // The empty lines count too, including the last two, 8 and 9.
            QCOMPARE(lines.size(), 10);
            QCOMPARE(lines[0], QStringLiteral("Программа осуществляет автоматический "));
            QCOMPARE(lines[1], QStringLiteral("перевод различных единиц измерения"));
            QCOMPARE(lines[3], QStringLiteral("ВЕРСИЯ 1.0.0."));
            // Only the start and the closing full stop are compared; the text between them is left
            // open.
            QVERIFY(lines[6].startsWith(QStringLiteral("Разработчик программы - ")));
            QVERIFY(lines[6].endsWith(u'.'));
            QCOMPARE(lines[7], QStringLiteral("E-mail: ") + TForm3::Email());
            for (int empty : {2, 4, 5, 8, 9})
                QVERIFY(lines[empty].isEmpty());
            QVERIFY(about.findChild<QTextEdit*>(QStringLiteral("Memo2"))->isReadOnly());
        });
        windows_->form1.N7Click();
    }

    void linksAskTheDesktopAndTheWindowStays() {
        WhenModalOpens([&](QWidget* modal) {
            auto* www = modal->findChild<LinkLabel*>(QStringLiteral("LabelWWW"));
            QTest::mouseClick(www, Qt::LeftButton);
            // The second click shows that a link still works after its first use: each click must
            // give its own entry, hence three in all with the mail link.
            QTest::mouseClick(www, Qt::LeftButton);
            QTest::mouseClick(modal->findChild<LinkLabel*>(QStringLiteral("LabelMail")),
                              Qt::LeftButton);
            QVERIFY(modal->isVisible());
        });
        windows_->form1.N7Click();
        QCOMPARE(urls_.opened.size(), 3);
        QCOMPARE(urls_.opened[0], QUrl(TForm3::WebAddress()));
        QCOMPARE(urls_.opened[1], QUrl(TForm3::WebAddress()));
        QCOMPARE(urls_.opened[2].scheme(), QStringLiteral("mailto"));
        QCOMPARE(urls_.opened[2].path(), TForm3::Email());
    }

    void okClosesTheAboutWindow() {
        // Neither Accepted (1) nor Rejected (0), so the value compared at the end must come from
        // exec().
        int result = -1;
        // exec() returns only once the dialog closes, so the click is queued beforehand and runs
        // inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* ok = windows_->form3.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            QVERIFY(!ok->icon().isNull());
            ok->click();
        });
        result = windows_->form3.exec();
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(windows_->form3.isHidden());
    }

    // Pictures of both windows, for a person to look at.
    void renderSecondaryWindows() {
        const QString folder = ScreenshotFolder();
        if (folder.isEmpty())
            QSKIP("KVARILAN_SCREENSHOTS names no folder to write the pictures to");
        QDir().mkpath(folder);
        WhenModalOpens([&](QWidget* modal) {
            QVERIFY(modal->grab().save(folder + QStringLiteral("/prefixes.png")));
        });
        windows_->form1.N10Click();
        WhenModalOpens([&](QWidget* modal) {
            QVERIFY(modal->grab().save(folder + QStringLiteral("/about.png")));
        });
        windows_->form1.N7Click();
    }

    // The cases pin the rule: take the name after the last slash, cut it at its first full stop,
    // keep the first letter as it is and lower the rest. So "kVARILAN.exe" gives "kvarilan", while
    // "/opt/KVARILAN" gives "Kvarilan".
    void titleFromTheExecutable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/kvarilan"
                               << "kvarilan";
        QTest::newRow("capitals") << "/opt/KVARILAN"
                                  << "Kvarilan";
        QTest::newRow("cut_at_first_stop") << "/tmp/Kvarilan.tar.bin"
                                           << "Kvarilan";
        QTest::newRow("first_kept_as_is") << "kVARILAN.exe"
                                          << "kvarilan";
    }

    void titleFromTheExecutable() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(Application::TitleFromExecutable(path), title);
    }

    // A full stop is added when the last character sorts after it (0x2E). "!" (0x21) and ","
    // (0x2C) sort before it and stay alone, ":" (0x3A) and Cyrillic letters get one, and an empty
    // message stays empty.
    void reportTextGetsAFullStop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("overflow") << "Floating point overflow"
                                  << "Floating point overflow.";
        QTest::newRow("already_stopped") << "Done."
                                         << "Done.";
        QTest::newRow("sorts_before_stop") << "Stop!"
                                           << "Stop!";
        QTest::newRow("comma_sorts_before") << "a,"
                                            << "a,";
        QTest::newRow("colon_sorts_after") << "a:"
                                           << "a:.";
        QTest::newRow("cyrillic") << "Ошибка"
                                  << "Ошибка.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void reportTextGetsAFullStop() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(Application::ReportText(message), text);
    }

    // The report as the user sees it: a modal critical box with the program's title and OK.
    void theReportIsACriticalMessageBox() {
        Application* app = Application::instance();
        // With an empty presenter the report opens a real message box; RecordReports() below
        // brings recording back for the tests that follow.
        app->setPresenter({});
        QMessageBox* shown = nullptr;
        WhenModalOpens([&](QWidget* modal) {
            shown = qobject_cast<QMessageBox*>(modal);
            QVERIFY(shown);
            QCOMPARE(shown->icon(), QMessageBox::Critical);
            QCOMPARE(shown->text(), QStringLiteral("Floating point overflow."));
            QCOMPARE(shown->windowTitle(), app->title());
            QCOMPARE(shown->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        });
        app->reportError(QStringLiteral("Floating point overflow"));
        RecordReports();
        // Proves that the lambda ran and found a message box. The box may be gone by now, so the
        // pointer is only tested, never followed.
        QVERIFY(shown);
    }

    // What a slot throws reaches the report, and the signal's arguments reach the slot.
    void anExceptionInASlotReachesTheReport() {
        // Declared before the timer, so the timer and its connection are destroyed first and the
        // slot's object outlives them.
        struct Failing {
            void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }
        } failing;
        // init does not empty the recorded reports, and this test compares the whole list.
        RecordedReports() = {};
        QTimer timer;
        // The timer is never started; it serves as an object whose signal carries a string. This
        // first name is set before connecting, so it causes no report.
        timer.setObjectName(QStringLiteral("Something broke"));
        QObject::connect(&timer, &QObject::objectNameChanged,
                         ReportingErrors(&failing, &Failing::fail));
        // The signal is emitted only when the name really changes, so the new name must differ. It
        // travels as the signal's argument into the exception and comes back as the report, with
        // the full stop added.
        timer.setObjectName(QStringLiteral("Something else broke"));
        QCOMPARE(RecordedReports().texts, QStringList{QStringLiteral("Something else broke.")});
    }
};

KVARILAN_UI_TEST_MAIN(TestSecondaryWindows)
#include "tst_secondary.moc"
