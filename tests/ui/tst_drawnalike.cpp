// Widgets that draw for less than Qt's own must look exactly as Qt's own: the group box whose
// Fusion frame is filled rather than stretched, and the value field that shows in a font already
// loaded until it first holds text.
#include <QClipboard>
#include <QCommonStyle>
#include <QInputMethodEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <cstddef>
#include <memory>
#include <new>

#include "look/Fonts.h"
#include "uitest.h"
#include "widgets/GroupBox.h"
#include "widgets/PerStyle.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

// The widget drawn as its parent would show it: on an opaque ground, at a pixel ratio.
QImage Drawn(QWidget& widget, qreal ratio) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0xe0, 0xe4, 0xe8));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How many pixels differ, and the first that does.
QString Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
        }
    }
    return count == 0 ? QString()
                      : QStringLiteral("%1 pixels differ, the first at %2,%3")
                            .arg(count)
                            .arg(first.x())
                            .arg(first.y());
}

enum class Caption { Text, None, CheckBox };

}  // namespace

Q_DECLARE_METATYPE(Caption)

class TestDrawnAlike : public QObject {
    Q_OBJECT

  private slots:
    void groupBoxAsQtDrawsIt_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<Caption>("caption");
        QTest::addColumn<QSize>("size");
        struct Row {
            const char* name;
            const char* style;
            qreal ratio;
            Caption caption;
            QSize size;
        };
        const Row rows[] = {
            {"fusion, caption", "fusion", 1.0, Caption::Text, {217, 411}},
            {"fusion, caption, large", "fusion", 1.0, Caption::Text, {1200, 900}},
            {"fusion, caption, twice the pixels", "fusion", 2.0, Caption::Text, {217, 411}},
            // Not whole pixels: drawn by the style itself.
            {"fusion, caption, 1.5", "fusion", 1.5, Caption::Text, {217, 411}},
            {"fusion, no caption", "fusion", 1.0, Caption::None, {120, 80}},
            {"fusion, check box", "fusion", 1.0, Caption::CheckBox, {120, 80}},
            {"fusion, smaller than its edges", "fusion", 1.0, Caption::Text, {10, 30}},
            {"windows", "windows", 1.0, Caption::Text, {217, 411}},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name)
                << QString::fromLatin1(row.style) << row.ratio << row.caption << row.size;
    }

    void groupBoxAsQtDrawsIt() {
        QFETCH(QString, style);
        QFETCH(qreal, ratio);
        QFETCH(Caption, caption);
        QFETCH(QSize, size);
        const std::unique_ptr<QStyle> own(QStyleFactory::create(style));
        QVERIFY(own);
        // A style set on the widgets keeps the name the factory gave it.
        QCOMPARE(own->name(), style);
        const QString title = caption == Caption::None ? QString() : QStringLiteral("Единицы");
        QGroupBox qt(title);
        GroupBox ours(title);
        for (QGroupBox* box : {&qt, static_cast<QGroupBox*>(&ours)}) {
            box->setStyle(own.get());
            box->setFont(PixelFont(15, true, 87));
            box->setCheckable(caption == Caption::CheckBox);
            box->resize(size);
        }
        const QString difference = Difference(Drawn(qt, ratio), Drawn(ours, ratio));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // What a group box proved of its style is that style's alone. setStyle() frees the style it
    // replaces and the next may be made at its address (here it is, by construction): that one
    // finds none of the freed style's proofs, and a style still alive keeps its own.
    void proofsDieWithTheirStyle() {
        alignas(QCommonStyle) std::byte storage[sizeof(QCommonStyle)];
        const auto any = [](const QString&) { return true; };
        PerStyle<QString> proofs(16);
        QCommonStyle alive;
        auto* freed = new (storage) QCommonStyle;
        proofs.keep(*freed, QStringLiteral("the freed style's"));
        proofs.keep(alive, QStringLiteral("the living style's"));
        QCOMPARE(*proofs.find(*freed, any), QStringLiteral("the freed style's"));
        freed->~QCommonStyle();
        auto* next = new (storage) QCommonStyle;
        QCOMPARE(static_cast<void*>(next), static_cast<void*>(storage));
        const QString* stale = proofs.find(*next, any);
        QVERIFY2(!stale, stale ? qPrintable(*stale) : "");
        QCOMPARE(*proofs.find(alive, any), QStringLiteral("the living style's"));
        next->~QCommonStyle();
    }

    // An empty field draws its frame and, focused, its caret: in the labels' font, of the same
    // face and size, exactly as in its own.
    void emptyFieldAsInItsOwnFont_data() {
        QTest::addColumn<int>("stretch");
        QTest::addColumn<bool>("focused");
        QTest::newRow("condensed") << 85 << false;
        QTest::newRow("condensed, focused") << 85 << true;
        QTest::newRow("narrowest, focused") << 70 << true;
    }

    void emptyFieldAsInItsOwnFont() {
        QFETCH(int, stretch);
        QFETCH(bool, focused);
        // A caret that does not blink is drawn in every picture.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        QWidget window;
        ValueField own(1, &window);
        ValueField lent(2, &window);
        own.setFont(FieldFont());
        lent.setFontOnceFilled(FieldFont(), PixelFont(15, false, stretch));
        QVERIFY(lent.font() != own.font());
        for (ValueField* field : {&own, &lent})
            field->resize(145, 21);
        lent.move(0, 30);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto drawn = [focused](ValueField& field) {
            if (focused)
                field.setFocus();
            else
                field.clearFocus();
            return Drawn(field, 1.0);
        };
        const QImage ownImage = drawn(own);
        const QImage lentImage = drawn(lent);
        const QString difference = Difference(ownImage, lentImage);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // However text first comes into an empty field, it is laid out in the field's own font.
    void fieldTakesItsOwnFontWithItsFirstText_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"typed", "written", "pasted", "composing", "composed"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void fieldTakesItsOwnFontWithItsFirstText() {
        QFETCH(QString, how);
        QWidget window;
        ValueField field(1, &window);
        field.setFontOnceFilled(FieldFont(), PixelFont(15, false, 85));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field.setFocus();
        QCOMPARE(field.font(), PixelFont(15, false, 85));

        QString fontWhenChanged;
        connect(&field, &QLineEdit::textChanged, &field,
                [&] { fontWhenChanged = field.font().toString(); });
        if (how == QLatin1String("typed")) {
            QTest::keyClicks(&field, QStringLiteral("12,5"));
        } else if (how == QLatin1String("written")) {
            field.setText(QStringLiteral("1,000E+20"));
        } else if (how == QLatin1String("pasted")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("42"));
            field.paste();
        } else {
            const bool commit = how == QLatin1String("composed");
            QInputMethodEvent event(commit ? QString() : QStringLiteral("12"), {});
            if (commit)
                event.setCommitString(QStringLiteral("12"));
            QApplication::sendEvent(&field, &event);
        }
        QCOMPARE(field.font(), FieldFont());
        if (how != QLatin1String("composing"))
            QCOMPARE(fontWhenChanged, FieldFont().toString());
    }

    // A field that holds text when its fonts are given takes its own at once.
    void filledFieldTakesItsOwnFontAtOnce() {
        ValueField field(1, nullptr);
        field.setText(QStringLiteral("7"));
        field.setFontOnceFilled(FieldFont(), PixelFont(15, false, 85));
        QCOMPARE(field.font(), FieldFont());
    }
};

KVARILAN_UI_TEST_MAIN(TestDrawnAlike)
#include "tst_drawnalike.moc"
