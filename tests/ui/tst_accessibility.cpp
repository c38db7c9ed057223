// What assistive technology learns without seeing colours: a field that is not a number says so
// in its description, with the event that makes a screen reader speak it; the About window's
// links are links that can be followed.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest/qtestaccessible.h>

#include <QAccessible>
#include <QDesktopServices>
#include <QUrl>
#include <functional>

#include "forms/UnitPage.h"
#include "kvarilan/catalogue.h"
#include "uitest.h"
#include "widgets/FrameOnTop.h"
#include "widgets/LinkLabel.h"

using namespace kvarilan;
using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

const QString kNotANumber = QStringLiteral("Не число");

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;
    UrlRecorder urls_;

    ValueField* field(UnitCode code) {
        ValueField* field = windows_->form1.field(code);
        ShowPageOf(windows_->form1, field);
        field->setFocus(Qt::TabFocusReason);
        return field;
    }

    // How many times assistive technology was told that the field's description changed.
    static int descriptionChanges(const QWidget* field) {
        int count = 0;
        for (const QAccessibleEvent* event : QTestAccessibility::events())
            count += event->type() == QAccessible::DescriptionChanged && event->object() == field;
        return count;
    }

    // What a screen reader is shown of WINDOW: each object's role and name, indented by depth.
    static QStringList tree(QWidget* window) {
        QStringList lines;
        const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                         int depth) {
            if (node->state().invisible)
                return;
            lines << QString(depth * 2, QLatin1Char(' ')) + QString::number(node->role(), 16) +
                         QLatin1Char(' ') + node->text(QAccessible::Name);
            for (int i = 0; i < node->childCount(); ++i) {
                if (QAccessibleInterface* child = node->child(i))
                    walk(child, depth + 1);
            }
        };
        walk(QAccessible::queryAccessibleInterface(window), 0);
        return lines;
    }

    // Qt's recorder keeps copies of the events it is handed and clearing it does not free them.
    static void forgetEvents() {
        qDeleteAll(QTestAccessibility::events());
        QTestAccessibility::clearEvents();
    }

  private slots:
    void initTestCase() {
        // Offscreen, nothing listens: switch accessibility on, as a screen reader starting does,
        // and record the events instead of handing them to one.
        QTestAccessibility::initialize();
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &urls_, "open");
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }

    void init() {
        urls_.opened.clear();
        windows_ = ShowWindows();
        forgetEvents();
    }

    void cleanup() {
        windows_.reset();
        forgetEvents();
    }

    // The description follows the red: set when the text stops being a number, cleared when it
    // is one again, one event per change and none while the state stays. Name and role stay.
    void notANumberIsToldWithoutColour_data() {
        QTest::addColumn<QString>("typed");  // \b is a Backspace
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("changes");
        QTest::newRow("a number") << QStringLiteral("125") << false << 0;
        QTest::newRow("not a number") << QStringLiteral("12a") << true << 1;
        QTest::newRow("more of what is not a number") << QStringLiteral("12abc") << true << 1;
        QTest::newRow("mended") << QStringLiteral("12a\b") << false << 2;
        QTest::newRow("emptied") << QStringLiteral("1\b") << true << 1;
    }
    void notANumberIsToldWithoutColour() {
        QFETCH(QString, typed);
        QFETCH(bool, red);
        QFETCH(int, changes);
        ValueField* metre = field(1);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(metre);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name);
        QCOMPARE(name, AccessibleLabelName(FindUnit(1)->label));
        QTest::keyClicks(metre, typed);
        QCOMPARE(IsRed(metre), red);
        QCOMPARE(accessible->text(QAccessible::Description), red ? kNotANumber : QString());
        QCOMPARE(descriptionChanges(metre), changes);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
    }

    // A result written into a field that is not a number keeps its red, and so its description.
    void resultsKeepTheState() {
        ValueField* foot = field(2);
        QTest::keyClicks(foot, QStringLiteral("3x"));
        QTest::keyClicks(field(1), QStringLiteral("7"));
        QVERIFY(IsRed(foot));
        QCOMPARE(QAccessible::queryAccessibleInterface(foot)->text(QAccessible::Description),
                 kNotANumber);
        QCOMPARE(descriptionChanges(foot), 1);
    }

    // Each link is a link named by its text, whose press action opens it as a click does.
    void linksCanBeFollowed_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("web page") << QStringLiteral("LabelWWW") << TForm3::WebAddress()
                                  << QUrl(TForm3::WebAddress());
        QTest::newRow("e-mail") << QStringLiteral("LabelMail")
                                << QStringLiteral("E-mail: ") + TForm3::Email()
                                << QUrl(QStringLiteral("Mailto:") + TForm3::Email());
    }
    void linksCanBeFollowed() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QUrl, url);
        // The About window, open as its menu command opens it, not modal here.
        windows_->form3.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows_->form3));
        auto* link = windows_->form3.findChild<LinkLabel*>(name);
        QVERIFY(link);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QCOMPARE(accessible->text(QAccessible::Name), text);
        QVERIFY(accessible->state().linked);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(urls_.opened, QList<QUrl>{url});
    }

    // The frames drawn on top of the About description and the prefixes table are drawing only:
    // the screen reader is shown the window as it would be without them.
    void framesOnTopAreNotShown_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("about") << QStringLiteral("Form3");
        QTest::newRow("prefixes") << QStringLiteral("Form2");
    }
    void framesOnTopAreNotShown() {
        QFETCH(QString, window);
        QWidget* shown = window == QLatin1String("Form3") ? static_cast<QWidget*>(&windows_->form3)
                                                          : &windows_->form2;
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QList<FrameOnTop*> frames = shown->findChildren<FrameOnTop*>();
        QCOMPARE(frames.size(), 1);
        const QStringList with = tree(shown);
        qDeleteAll(frames);
        QCOMPARE(with, tree(shown));
    }
};

KVARILAN_UI_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
