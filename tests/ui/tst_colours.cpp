// The colour rules under the style's own palette, qt6ct's schemes and high-contrast palettes:
// the own colours where they read, 4.5 : 1 or better against what each text is drawn on
// everywhere, unit labels plainly apart from the red of a field that is not a number.
#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "Application.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "look/Colours.h"
#include "platform/DesktopScheme.h"
#include "uitest.h"
#include "widgets/TabControl.h"

using namespace kvarilan::ui;

namespace {

// qt6ct's "darker" scheme (/usr/share/qt6ct/colors/darker.conf, active colours), in the order
// of QPalette::ColorRole: kept here so that the dark cases run without qt6ct too.
QPalette Darker() {
    const char* const colours[] = {
        "#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
        "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
        "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#80ffffff",
    };
    QPalette palette;
    for (int role = 0; role < int(std::size(colours)); ++role)
        palette.setColor(QPalette::ColorRole(role), QColor(QLatin1String(colours[role])));
    // Qt 6.6's accent role, which the scheme predates: the highlight, as Qt's default is.
    for (int role = int(std::size(colours)); role < QPalette::NColorRoles; ++role)
        palette.setColor(QPalette::ColorRole(role), palette.color(QPalette::Highlight));
    return palette;
}

// The roles every qt6ct scheme lists, up to the placeholder text; Qt 6.6 added the accent after it.
constexpr int kRolesBeforeAccent = QPalette::PlaceholderText + 1;

// A qt6ct colour scheme file as qt6ct hands it to Qt: each group's colours in the order of
// QPalette::ColorRole. Schemes written before Qt 6.6 stop short of the accent, which then takes
// the highlight, as Qt's own default is; colours past the roles this Qt has are left out.
QPalette ReadQt6ctScheme(const QString& path) {
    const QSettings file(path, QSettings::IniFormat);
    const struct {
        QPalette::ColorGroup group;
        const char* key;
    } groups[] = {{QPalette::Active, "ColorScheme/active_colors"},
                  {QPalette::Inactive, "ColorScheme/inactive_colors"},
                  {QPalette::Disabled, "ColorScheme/disabled_colors"}};
    QPalette palette;
    for (const auto& [group, key] : groups) {
        const QStringList colours = file.value(QLatin1String(key)).toStringList();
        if (colours.size() < kRolesBeforeAccent)
            qFatal("%s: %s has %d colours", qPrintable(path), key, int(colours.size()));
        const int listed = std::min(int(colours.size()), int(QPalette::NColorRoles));
        for (int role = 0; role < listed; ++role)
            palette.setColor(group, QPalette::ColorRole(role), QColor(colours[role].trimmed()));
        for (int role = listed; role < QPalette::NColorRoles; ++role)
            palette.setColor(group, QPalette::ColorRole(role),
                             palette.color(group, QPalette::Highlight));
    }
    return palette;
}

// One of qt6ct's own schemes; empty when qt6ct is not installed.
std::optional<QPalette> Qt6ctScheme(const QString& name) {
    const QString path = QStringLiteral("/usr/share/qt6ct/colors/%1.conf").arg(name);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return ReadQt6ctScheme(path);
}

// Text colour on every background, as high-contrast themes have it.
QPalette HighContrast(const QColor& text, const QColor& background) {
    return QPalette(text, background, background, text, Qt::gray, text, background, background,
                    background);
}

QPalette FusionLight() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

const char* InkName(Ink ink) {
    switch (ink) {
        case Ink::UnitLabel:
            return "unit label";
        case Ink::Caption:
            return "caption";
        case Ink::AboutName:
            return "About name";
        case Ink::AboutHeading:
            return "About heading";
        case Ink::NotANumber:
            return "red field";
        case Ink::Link:
            return "link";
    }
    return "?";
}

// Switches the application palette the way a desktop's change of scheme does; the windows hear
// of it through posted events.
void UsePalette(const QPalette& palette) {
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents();
}

// The application palette for the life of a scope.
struct ApplicationPalette {
    QPalette saved = QApplication::palette();
    explicit ApplicationPalette(const QPalette& palette) { UsePalette(palette); }
    ~ApplicationPalette() { UsePalette(saved); }
};

// A coloured text as it shows on screen: its ground is the commonest colour of the area, its
// colour the pixel there that stands out most.
struct OnScreen {
    QColor text;
    QColor ground;
    double contrast() const { return ContrastRatio(text, ground); }
};

OnScreen Measure(const QImage& shot, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb ground = 0;
    for (auto i = counts.cbegin(); i != counts.cend(); ++i)
        if (i.value() > counts.value(ground))
            ground = i.key();
    OnScreen seen{QColor(ground), QColor(ground)};
    for (auto i = counts.cbegin(); i != counts.cend(); ++i)
        if (ContrastRatio(QColor(i.key()), seen.ground) > seen.contrast())
            seen.text = QColor(i.key());
    return seen;
}

template <class T = QWidget>
T* Find(const QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("%s did not become active", qPrintable(window.objectName()));
}

// Every palette the rules are checked under: the style's own, qt6ct's seven schemes, two
// high-contrast ones and the one a dark desktop gets.
const char* const kStylesOwn = "style's own";
const char* const kPaletteNames[] = {
    kStylesOwn,       "qt6ct airy",     "qt6ct darker",         "qt6ct dusk",
    "qt6ct ia_ora",   "qt6ct sand",     "qt6ct simple",         "qt6ct waves",
    "black on white", "white on black", "desktop prefers dark",
};

std::optional<QPalette> NamedPalette(const QString& name) {
    if (name == QLatin1String(kStylesOwn))
        return FusionLight();
    if (name == QLatin1String("black on white"))
        return HighContrast(Qt::black, Qt::white);
    if (name == QLatin1String("white on black"))
        return HighContrast(Qt::white, Qt::black);
    if (name == QLatin1String("desktop prefers dark"))
        return DarkFusionPalette();
    return Qt6ctScheme(name.section(u' ', 1));
}

void AddPaletteRows() {
    QTest::addColumn<QString>("name");
    for (const char* name : kPaletteNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

}  // namespace

class TestColours : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void contrastRatio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same colour") << QColor(128, 0, 0) << QColor(128, 0, 0) << 1.0;
        QTest::newRow("grey 767676 on white")
            << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("pure red on white") << QColor(255, 0, 0) << QColor(Qt::white) << 4.00;
        QTest::newRow("maroon on darker's page") << QColor(128, 0, 0) << QColor(82, 82, 84) << 1.4;
        QTest::newRow("navy on darker's page") << QColor(0, 0, 128) << QColor(83, 83, 85) << 2.1;
        QTest::newRow("pure red on darker's base")
            << QColor(255, 0, 0) << QColor(61, 61, 61) << 2.7;
    }
    void contrastRatio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.05,
                 qPrintable(QString::number(ContrastRatio(a, b))));
    }

    // A scheme lists each group's colours role by role, with the accent (Qt 6.6's) or without
    // it: every listed colour lands on its own role, and an accent not listed is the highlight.
    void qt6ctSchemeColoursByRole_data() {
        QTest::addColumn<int>("listed");
        QTest::newRow("up to the placeholder text") << kRolesBeforeAccent;
        QTest::newRow("with the accent") << kRolesBeforeAccent + 1;
    }
    void qt6ctSchemeColoursByRole() {
        QFETCH(int, listed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("scheme.conf"));
        // A colour of its own for each group and index: red the group, blue the index.
        const auto colourAt = [](int group, int index) { return QColor(group * 60, 0, index); };
        const QPalette::ColorGroup groupOf[] = {QPalette::Active, QPalette::Inactive,
                                                QPalette::Disabled};
        {
            QSettings file(path, QSettings::IniFormat);
            const char* const keys[] = {"active_colors", "inactive_colors", "disabled_colors"};
            for (int group = 0; group < 3; ++group) {
                QStringList colours;
                for (int index = 0; index < listed; ++index)
                    colours << colourAt(group, index).name(QColor::HexArgb);
                file.setValue(QStringLiteral("ColorScheme/%1").arg(QLatin1String(keys[group])),
                              colours);
            }
        }
        const QPalette palette = ReadQt6ctScheme(path);
        for (int group = 0; group < 3; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const QColor expected =
                    role < listed ? colourAt(group, role) : colourAt(group, QPalette::Highlight);
                QCOMPARE(palette.color(groupOf[group], QPalette::ColorRole(role)), expected);
            }
        }
    }

    // The copy of "darker" the dark cases fall back on is the installed scheme, role by role.
    void darkerIsQt6ctsDarker() {
        const std::optional<QPalette> installed = Qt6ctScheme(QStringLiteral("darker"));
        if (!installed)
            QSKIP("qt6ct's colour schemes are not installed (/usr/share/qt6ct/colors)");
        const QPalette copy = Darker();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            QCOMPARE(copy.color(QPalette::Active, r), installed->color(QPalette::Active, r));
        }
        QCOMPARE(installed->color(QPalette::Active, QPalette::Highlight), QColor(0x12, 0x60, 0x8a));
        QCOMPARE(installed->color(QPalette::Active, QPalette::PlaceholderText),
                 QColor(255, 255, 255, 0x80));
    }

    // Every coloured text under each palette, against the colour it is drawn on: its own colour
    // where that reads at 4.5 : 1, a tint of its hue that does elsewhere; the style's own palette
    // keeps every own colour, its pure red on white included; and the labels never come near
    // the red.
    void inks_data() { AddPaletteRows(); }
    void inks() {
        QFETCH(QString, name);
        const std::optional<QPalette> palette = NamedPalette(name);
        if (!palette)
            QSKIP("qt6ct's colour schemes are not installed (/usr/share/qt6ct/colors)");
        const bool stylesOwn = name == QLatin1String(kStylesOwn);
        const InkTable table(*palette);
        // The windows the user is working in, and those behind a dialog.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const char* groupName = group == QPalette::Active ? "active" : "inactive";
            for (int i = 0; i < kInkCount; ++i) {
                const Ink ink = Ink(i);
                const QColor colour = table.colours(ink)[group];
                const QColor ground = table.colours(GroundOf(ink))[group];
                const double contrast = ContrastRatio(colour, ground);
                const QString what =
                    QStringLiteral("%1, %2 %3 on %4: %5 : 1")
                        .arg(QLatin1String(groupName), QLatin1String(InkName(ink)), colour.name(),
                             ground.name(), QString::number(contrast, 'f', 2));
                qInfo("%s", qPrintable(what));
                if (stylesOwn) {
                    QCOMPARE(colour, OwnColour(ink));
                    continue;
                }
                QVERIFY2(contrast >= kLegibleContrast, qPrintable(what));
                // A tint of the same hue, not a grey.
                QVERIFY2(std::abs(colour.toHsl().hslHue() - OwnColour(ink).toHsl().hslHue()) <= 2,
                         qPrintable(what));
                QVERIFY2(colour.toHsl().hslSaturation() > 128, qPrintable(what));
                // Where the own colour already reads well it stays; the labels may have stepped
                // on to stand apart from the red.
                if (ink != Ink::UnitLabel &&
                    ContrastRatio(OwnColour(ink), ground) >= kLegibleContrast)
                    QCOMPARE(colour, OwnColour(ink));
            }
            const double apart = ColourDifference(table.colours(Ink::UnitLabel)[group],
                                                  table.colours(Ink::NotANumber)[group]);
            qInfo("%s, unit label to red field: %.1f apart", groupName, apart);
            QVERIFY2(apart >= kDistinctFromError, qPrintable(QString::number(apart)));
        }
    }

    void colourDifference_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("difference");
        QTest::newRow("same colour") << QColor(128, 0, 0) << QColor(128, 0, 0) << 0.0;
        QTest::newRow("black and white") << QColor(Qt::black) << QColor(Qt::white) << 100.0;
        QTest::newRow("maroon and pure red") << QColor(128, 0, 0) << QColor(255, 0, 0) << 51.4;
        QTest::newRow("pure red and pure blue") << QColor(Qt::red) << QColor(Qt::blue) << 176.3;
        QTest::newRow("waves' old labels and its red")
            << QColor(255, 37, 37) << QColor(255, 0, 0) << 11.8;
    }
    void colourDifference() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, difference);
        QVERIFY2(std::abs(ColourDifference(a, b) - difference) < 0.2,
                 qPrintable(QString::number(ColourDifference(a, b))));
        QCOMPARE(ColourDifference(a, b), ColourDifference(b, a));
    }

    // Black on white keeps the own colours where they reach 4.5 : 1 and only darkens the red
    // (4 : 1 on white) a little; the style's own palette keeps even that. Only the style's own:
    // qt6ct's "simple" is the same white field, chosen by the user, and gets the darker red.
    void onlyTheStylesOwnPaletteKeepsItsRed() {
        const InkTable highContrast(HighContrast(Qt::black, Qt::white));
        QCOMPARE(highContrast[Ink::UnitLabel], QColor(128, 0, 0));
        QCOMPARE(highContrast[Ink::Caption], QColor(0, 0, 128));
        QCOMPARE(highContrast[Ink::Link], QColor(0, 0, 255));
        const QColor red = highContrast[Ink::NotANumber];
        QVERIFY(red.red() >= 230 && red.red() < 255 && red.green() == 0 && red.blue() == 0);
        QCOMPARE(InkTable(FusionLight())[Ink::NotANumber], QColor(255, 0, 0));
        QPalette chosen = FusionLight();
        chosen.setColor(QPalette::Link, Qt::darkBlue);  // any one colour the style does not have
        QCOMPARE(InkTable(chosen)[Ink::NotANumber], red);
    }

    // The page colour the rules measure against is the one a tab control really paints.
    void pageGroundIsWhatTheTabControlPaints_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("Fusion light") << FusionLight();
        QTest::newRow("qt6ct darker") << Darker();
        QTest::newRow("white on black") << HighContrast(Qt::white, Qt::black);
    }
    void pageGroundIsWhatTheTabControlPaints() {
        QFETCH(QPalette, palette);
        ApplicationPalette scope(palette);
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("Длинна"));
        tabs.resize(200, 150);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        const QImage shot = tabs.grab().toImage();
        QCOMPARE(shot.pixelColor(100, 100), InkTable(palette).ground(Ground::Page));
    }

    // The shared table follows the application's palette both ways.
    void currentTableFollowsTheApplication() {
        ApplicationPalette light(FusionLight());
        QCOMPARE(InkTable::Current()[Ink::UnitLabel], QColor(128, 0, 0));
        {
            ApplicationPalette dark(Darker());
            QCOMPARE(InkTable::Current()[Ink::UnitLabel], InkTable(Darker())[Ink::UnitLabel]);
        }
        QCOMPARE(InkTable::Current()[Ink::UnitLabel], QColor(128, 0, 0));
    }

    // The open windows, switched to each palette: every coloured text measured on screen
    // against what it is drawn on, a red field among them.
    // The About window's description keeps the window colour through the switch, as a fresh
    // window under the new palette has it.
    void windowsOnScreen_data() { AddPaletteRows(); }
    void windowsOnScreen() {
        QFETCH(QString, name);
        const std::optional<QPalette> scheme = NamedPalette(name);
        if (!scheme)
            QSKIP("qt6ct's colour schemes are not installed (/usr/share/qt6ct/colors)");
        const QPalette palette = *scheme;
        const bool ownColours = name == QLatin1String(kStylesOwn);
        ApplicationPalette light(FusionLight());
        TForm1 form1;
        TForm3 form3(&form1);
        Activate(form1);
        auto* foot = Find<QLineEdit>(form1, "Edit2");
        foot->setFocus();
        QTest::keyClicks(foot, QStringLiteral("3x"));
        Find(form1, "Edit1")->setFocus();  // no caret in the measured field
        form3.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form3));

        UsePalette(palette);
        const InkTable inks(palette);
        const struct {
            const QWidget& window;
            const char* name;
            Ink ink;
            QPalette::ColorRole role;
            int height;  // of the measured area, from the top; 0 for all
        } texts[] = {
            {form1, "Label1", Ink::UnitLabel, QPalette::WindowText, 0},
            {form1, "Label15", Ink::UnitLabel, QPalette::WindowText, 0},
            {form1, "GroupBox3", Ink::Caption, QPalette::WindowText, 18},
            {form1, "GroupBox4", Ink::Caption, QPalette::WindowText, 18},
            {form1, "Edit2", Ink::NotANumber, QPalette::Text, 0},
            {form3, "Label1", Ink::AboutName, QPalette::WindowText, 0},
            {form3, "Label4", Ink::AboutName, QPalette::WindowText, 0},
            {form3, "Label3", Ink::AboutHeading, QPalette::WindowText, 0},
            {form3, "LabelWWW", Ink::Link, QPalette::WindowText, 0},
            {form3, "LabelMail", Ink::Link, QPalette::WindowText, 0},
        };
        const QImage mainShot = form1.grab().toImage();
        const QImage aboutShot = form3.grab().toImage();
        for (const auto& t : texts) {
            const QWidget* widget = Find(t.window, t.name);
            QRect area(widget->mapTo(&t.window, QPoint(0, 0)), widget->size());
            if (t.height)
                area.setHeight(t.height);
            if (qobject_cast<const QLineEdit*>(widget))
                area.adjust(3, 3, -3, -3);  // inside the frame
            const OnScreen seen = Measure(&t.window == &form1 ? mainShot : aboutShot, area);
            const QString what = QStringLiteral("%1 %2 on %3: %4 : 1")
                                     .arg(QLatin1String(t.name), seen.text.name(),
                                          seen.ground.name(), QString::number(seen.contrast()));
            qInfo("%s", qPrintable(what));
            for (const auto group : {QPalette::Active, QPalette::Inactive})
                QCOMPARE(widget->palette().color(group, t.role), inks.colours(t.ink)[group]);
            if (ownColours)
                QCOMPARE(seen.text, OwnColour(t.ink));
            else
                QVERIFY2(seen.contrast() >= kLegibleContrast, qPrintable(what));
        }

        const QWidget* memo = Find(form3, "Memo2");
        const QRect blankLines(memo->mapTo(&form3, QPoint(4, memo->height() - 12)), QSize(60, 8));
        QCOMPARE(Measure(aboutShot, blankLines).ground, palette.color(QPalette::Window));
        // An About window first shown under the scheme colours its description alike, active
        // (as the one shown last is) and inactive.
        TForm3 fresh;
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(Find(fresh, "Memo2")->palette().color(group, QPalette::Base),
                     memo->palette().color(group, QPalette::Base));
        }
    }

    // A red field stays red through changes of scheme, in the tint of each, and keeps its text;
    // mended under a dark scheme it takes that scheme's text colour.
    void redFieldThroughPaletteChanges() {
        ApplicationPalette light(FusionLight());
        TForm1 form1;
        Activate(form1);
        auto* metre = Find<QLineEdit>(form1, "Edit1");
        auto* foot = Find<QLineEdit>(form1, "Edit2");
        QTest::keyClicks(metre, QStringLiteral("7"));
        foot->setFocus();
        QTest::keyClicks(foot, QStringLiteral("3x"));
        QStringList texts;
        for (int code = 1; code <= 15; ++code)
            texts << Find<QLineEdit>(form1, qPrintable(QStringLiteral("Edit%1").arg(code)))->text();
        const auto textOf = [&](QLineEdit* field) {
            return field->palette().color(QPalette::Text);
        };
        QCOMPARE(textOf(foot), QColor(255, 0, 0));

        UsePalette(Darker());
        QCOMPARE(textOf(foot), InkTable(Darker())[Ink::NotANumber]);
        QCOMPARE(textOf(metre), QColor(Qt::white));
        for (int code = 1; code <= 15; ++code)
            QCOMPARE(Find<QLineEdit>(form1, qPrintable(QStringLiteral("Edit%1").arg(code)))->text(),
                     texts[code - 1]);

        QTest::keyClick(foot, Qt::Key_Backspace);  // "3" parses
        QCOMPARE(textOf(foot), QColor(Qt::white));
        QTest::keyClick(foot, Qt::Key_Backspace);  // empty does not
        QCOMPARE(textOf(foot), InkTable(Darker())[Ink::NotANumber]);

        UsePalette(FusionLight());
        QCOMPARE(textOf(foot), QColor(255, 0, 0));
        QCOMPARE(textOf(metre), QColor(Qt::black));
        QCOMPARE(Find<QLabel>(form1, "Label2")->palette().color(QPalette::WindowText),
                 QColor(128, 0, 0));
    }

    // The pictures swap to their haloed versions when the scheme turns dark, and back.
    void picturesFollowTheScheme() {
        ApplicationPalette light(FusionLight());
        TForm1 form1;
        Activate(form1);
        const auto image = [](const QIcon& icon) {
            return icon.pixmap(16, 16).toImage().convertToFormat(
                QImage::Format_ARGB32_Premultiplied);
        };
        // The 16-pixel renderings the build made of each drawing.
        const auto file = [](const char* folder, const char* name) {
            return QImage(QLatin1String(folder) + QLatin1String(name) + QLatin1String("/16.png"))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const auto* exit = form1.findChild<QAction*>(QStringLiteral("N4"));
        const TabStrip* strip = form1.pageControl()->strip();
        QVERIFY(exit && strip->count() == 10);
        QCOMPARE(image(exit->icon()), file(":/pictures/plain/", "12"));
        const struct {
            QPalette palette;
            const char* folder;
        } schemes[] = {{Darker(), ":/pictures/halo/"}, {FusionLight(), ":/pictures/plain/"}};
        for (const auto& [palette, folder] : schemes) {
            UsePalette(palette);
            QCOMPARE(image(form1.windowIcon()), file(folder, "window"));
            QCOMPARE(image(exit->icon()), file(folder, "12"));
            QCOMPARE(image(strip->picture(0)), file(folder, "0"));
            QCOMPARE(image(strip->picture(9)), file(folder, "2"));
        }
        QVERIFY(file(":/pictures/plain/", "12") != file(":/pictures/halo/", "12"));
    }
};

KVARILAN_UI_TEST_MAIN(TestColours)

#include "tst_colours.moc"
