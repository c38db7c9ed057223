// The menu bar from the keyboard: Alt alone, F10, the arrows, Enter and Esc, as the desktops'
// own programs have them, delivered to the main window as the platform delivers keys, with the
// focus in a value field that must keep its text throughout.
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

// One key: its code, the modifiers held with it and the text it types.
struct Key {
    Key() = default;
    Key(Qt::Key code, Qt::KeyboardModifiers held = Qt::NoModifier, const QString& typed = {})
        : key(code), modifiers(held), text(typed) {}

    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
using Keys = QList<Key>;

}  // namespace

Q_DECLARE_METATYPE(Key)

class TestMenuKeys : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;

    TForm1& form() { return windows_->form1; }
    QMenuBar* bar() { return form().menuBar(); }
    ValueField* field() { return form().field(1); }

    // A key pressed and released as the platform sends it, to the window with the focus; Alt
    // alone comes with Alt held as it goes down and without it as it comes up.
    static void Click(QWindow* window, const Key& key) {
        Qt::KeyboardModifiers down = key.modifiers;
        if (key.key == Qt::Key_Alt)
            down |= Qt::AltModifier;
        QTest::sendKeyEvent(QTest::Press, window, key.key, key.text, down);
        QTest::sendKeyEvent(QTest::Release, window, key.key, key.text, key.modifiers);
    }

    void press(const Keys& keys) {
        for (const Key& key : keys) {
            QWidget* target = QApplication::activePopupWidget();
            if (!target)
                target = QApplication::activeWindow();
            QVERIFY(target);
            Click(target->windowHandle(), key);
            QCoreApplication::processEvents();
        }
    }

  private slots:
    void init() {
        windows_ = ShowWindows();
        field()->setFocus();
        field()->setText(QStringLiteral("125"));
        KVARILAN_TRY_VERIFY(field()->hasFocus());
    }

    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        windows_.reset();
    }

    // Where the keyboard is after the keys: "bar" (the bar active, its first menu highlighted,
    // no menu open), "menu" (the first menu open), "field" (back in the field, the bar idle).
    void keyboardGoes_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("where");
        const Key alt{Qt::Key_Alt};
        const Key esc{Qt::Key_Escape};
        QTest::newRow("alt alone") << Keys{alt} << "bar";
        QTest::newRow("alt twice") << Keys{alt, alt} << "field";
        QTest::newRow("alt, down") << Keys{alt, {Qt::Key_Down}} << "menu";
        QTest::newRow("alt, esc") << Keys{alt, esc} << "field";
        QTest::newRow("alt, down, esc") << Keys{alt, {Qt::Key_Down}, esc} << "bar";
        QTest::newRow("alt, down, esc, esc") << Keys{alt, {Qt::Key_Down}, esc, esc} << "field";
        QTest::newRow("f10") << Keys{{Qt::Key_F10}} << "menu";
        // A menu opened by F10 closes straight to the field, the next one along too.
        QTest::newRow("f10, esc") << Keys{{Qt::Key_F10}, esc} << "field";
        QTest::newRow("f10, esc, esc") << Keys{{Qt::Key_F10}, esc, esc} << "field";
        QTest::newRow("f10, right, esc") << Keys{{Qt::Key_F10}, {Qt::Key_Right}, esc} << "field";
        QTest::newRow("f10, esc, alt, down, esc")
            << Keys{{Qt::Key_F10}, esc, alt, {Qt::Key_Down}, esc} << "bar";
        QTest::newRow("alt+f") << Keys{{Qt::Key_F, Qt::AltModifier, QStringLiteral("f")}}
                               << "field";
    }

    void keyboardGoes() {
        QFETCH(Keys, keys);
        QFETCH(QString, where);
        QAction* firstTitle = bar()->actions().constFirst();
        const QRect title = bar()->actionGeometry(firstTitle);
        const QImage idle = bar()->grab(title).toImage();
        press(keys);
        QMenu* first = bar()->actions().constFirst()->menu();
        if (where == QLatin1String("bar")) {
            KVARILAN_TRY_VERIFY(bar()->hasFocus());
            QCOMPARE(bar()->activeAction(), firstTitle);
            QVERIFY(!first->isVisible());
            // Shown: the first title looks otherwise than before.
            KVARILAN_TRY_VERIFY(bar()->grab(title).toImage() != idle);
        } else if (where == QLatin1String("menu")) {
            KVARILAN_TRY_VERIFY(first->isVisible());
            QCOMPARE(QApplication::activePopupWidget(), first);
        } else {
            KVARILAN_TRY_VERIFY(field()->hasFocus());
            QCOMPARE(bar()->activeAction(), nullptr);
            QVERIFY(!first->isVisible());
        }
        QCOMPARE(field()->text(), QStringLiteral("125"));
        QVERIFY(!field()->isInvalid());
    }

    // The arrows and Enter choose a command: «Дополнительно», its first command that can be
    // chosen, «Десятичные приставки», opens the prefixes window; closed, the focus is back.
    void arrowsAndEnterChoose_data() {
        QTest::addColumn<Keys>("keys");
        QTest::newRow("alt") << Keys{{Qt::Key_Alt}, {Qt::Key_Right}, {Qt::Key_Down},
                                     {Qt::Key_Return}};
        QTest::newRow("f10") << Keys{{Qt::Key_F10}, {Qt::Key_Right}, {Qt::Key_Return}};
    }

    void arrowsAndEnterChoose() {
        QFETCH(Keys, keys);
        QString opened;
        press(keys.first(keys.size() - 1));
        WhenModalOpens([&](QWidget* modal) { opened = modal ? modal->objectName() : QString(); });
        press({keys.constLast()});
        KVARILAN_TRY_COMPARE(opened, QStringLiteral("Form2"));
        // The window's focus, which it gives back as it is active again.
        KVARILAN_TRY_COMPARE(form().focusWidget(), field());
        QCOMPARE(field()->text(), QStringLiteral("125"));
    }

    // What a field types with Alt and without: Alt and a letter types nothing; AltGr, which X11
    // sends as a key of its own (no Alt held) and Windows as Ctrl and Alt, types its character.
    void altTypesNothing_data() {
        QTest::addColumn<Key>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("alt+f") << Key{Qt::Key_F, Qt::AltModifier, QStringLiteral("f")} << "125";
        QTest::newRow("alt+shift+f")
            << Key{Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("F")} << "125";
        QTest::newRow("alt+3") << Key{Qt::Key_3, Qt::AltModifier, QStringLiteral("3")} << "125";
        QTest::newRow("altgr on x11")
            << Key{Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@")} << "125@";
        QTest::newRow("altgr on windows")
            << Key{Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")}
            << "125@";
        QTest::newRow("plain 3") << Key{Qt::Key_3, Qt::NoModifier, QStringLiteral("3")} << "1253";
    }

    void altTypesNothing() {
        QFETCH(Key, key);
        QFETCH(QString, text);
        field()->deselect();
        field()->end(false);
        press({key});
        QCOMPARE(field()->text(), text);
        QVERIFY(field()->hasFocus());
    }
};

KVARILAN_UI_TEST_MAIN(TestMenuKeys)
#include "tst_menukeys.moc"
