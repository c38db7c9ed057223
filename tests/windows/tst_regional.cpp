// The decimal separator comes from the user's regional settings (Region, Decimal symbol), read
// at start-up as the program reads it. regional.sh sets the symbol in Wine's registry and passes
// it in KVARILAN_DECIMAL_SYMBOL.
#include <QLineEdit>
#include <QTest>

#include "../ui/uitest.h"
#include "kvarilan/numbertext.h"
#include "platform/RegionalSettings.h"

using namespace kvarilan::ui;

class RegionalSettings : public QObject {
    Q_OBJECT

  private slots:
    void theSeparatorIsTheDecimalSymbol() {
        const QString symbol = qEnvironmentVariable("KVARILAN_DECIMAL_SYMBOL");
        QCOMPARE(symbol.size(), 1);
        QCOMPARE(kvarilan::DecimalSeparator(), char32_t(symbol.front().unicode()));

        // Typed in with it and shown with it: 2.5 m is 98.43 in.
        auto windows = test::ShowWindows();
        auto* metre = windows->form1.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* inch = windows->form1.findChild<QLineEdit*>(QStringLiteral("Edit4"));
        QVERIFY(metre && inch);
        metre->setFocus();
        QTest::keyClicks(metre, QStringLiteral("2") + symbol + QStringLiteral("5"));
        QCOMPARE(inch->text(), QStringLiteral("98") + symbol + QStringLiteral("43"));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ReadDecimalSeparator();  // as start-up does, before the application object
    Application app(argc, argv);
    test::RecordReports();
    RegionalSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_regional.moc"
