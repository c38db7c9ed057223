// Every frame of the three windows whole at the scale the test runs at (QT_SCALE_FACTOR, one
// CTest entry per scale), as the screen gets the window's pixels, from its backing store. Where a
// frame's lines lie is read off the same window drawn at scale 1, where every line lands on whole
// pixels: each edge's line, found inward from the widget's rectangle, must show at the scale too,
// unlike the colours on either side of it, wherever it shows at scale 1.
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <optional>

#include "uitest.h"

using namespace kvarilan::ui;
using namespace kvarilan::ui::test;

namespace {

enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, AllEdges = 15 };

// A framed widget's rectangle in the window's coordinates, the edges its frame has there, and
// what of it lies under widgets above it (the value fields of a column overlap by their edges).
struct Frame {
    QString name;
    QRect rect;
    int edges;
    QRegion covered;
};

constexpr int kCorner = 3;  // the styles round corners; lines meet there
constexpr int kShortest = 16;  // a line runs at least as long; a caption's strokes do not

// The widgets stacked above the widget and each of its parents, in the window's coordinates.
QRegion CoveredPart(const QWidget* widget, const QWidget* window) {
    QRegion covered;
    for (const QWidget* w = widget; w != window && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList& siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings[i]);
            if (above && !above->isWindow() && above->isVisible())
                covered += QRect(above->mapTo(window, QPoint(0, 0)), above->size());
        }
    }
    return covered;
}

QString NameOf(const QWidget* widget) {
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

bool HasBoxFrame(const QFrame* frame) {
    switch (frame->frameShape()) {
        case QFrame::Box:
        case QFrame::Panel:
        case QFrame::StyledPanel:
        case QFrame::WinPanel:
            return frame->frameWidth() > 0;
        default:
            return false;
    }
}

// The framed widgets the window shows.
QList<Frame> FramesOf(QWidget* window) {
    QList<Frame> frames;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        const QRect rect = widget->rect().translated(widget->mapTo(window, QPoint(0, 0)));
        auto* frame = qobject_cast<QFrame*>(widget);
        auto* edit = qobject_cast<QLineEdit*>(widget);
        auto* box = qobject_cast<QGroupBox*>(widget);
        if ((frame && HasBoxFrame(frame)) || (edit && edit->hasFrame()) || (box && !box->isFlat()) ||
            qobject_cast<QPushButton*>(widget))
            frames << Frame{NameOf(widget), rect, AllEdges, CoveredPart(widget, window)};
        else if (auto* tabs = qobject_cast<TabControl*>(widget))  // its top lies under the tabs
            frames << Frame{NameOf(widget), tabs->paneRect().translated(rect.topLeft()),
                            Left | Right | Bottom, CoveredPart(widget, window)};
    }
    return frames;
}

int Difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

bool Unlike(QRgb a, QRgb b, int noticeable = 10) {
    return Difference(a, b) >= noticeable;
}

// One edge of a frame: positions along it, and depth across it counted inward from the widget's
// outer line, as points of the window.
struct EdgeWalk {
    QRect rect;
    Edge edge;
    QRegion covered;

    bool vertical() const { return edge == Left || edge == Right; }
    int first() const { return vertical() ? rect.top() : rect.left(); }
    int last() const { return vertical() ? rect.bottom() : rect.right(); }
    int deepest() const { return (vertical() ? rect.width() : rect.height()) / 2; }
    // Logical point at position along, depth in; depth -1 lies just outside.
    QPoint at(int along, int depth) const {
        switch (edge) {
            case Left: return {rect.left() + depth, along};
            case Right: return {rect.right() - depth, along};
            case Top: return {along, rect.top() + depth};
            default: return {along, rect.bottom() - depth};
        }
    }
};

QRgb PixelAt(const QImage& image, QPoint at) {
    return image.rect().contains(at) ? image.pixel(at) : QRgb(0);
}

// How deep the edge's line lies at scale 1: the first depth where most of the edge differs from
// what lies just outward of it. The corners, which the styles round, are left out.
std::optional<int> LineDepth(const QImage& reference, const EdgeWalk& walk) {
    constexpr int kDeepest = 32;
    for (int depth = 0; depth <= std::min(walk.deepest(), kDeepest); ++depth) {
        int differing = 0;
        int positions = 0;
        for (int along = walk.first() + kCorner; along <= walk.last() - kCorner; ++along) {
            ++positions;
            differing += Unlike(PixelAt(reference, walk.at(along, depth)),
                                PixelAt(reference, walk.at(along, depth - 1)));
        }
        if (positions > 0 && differing * 4 >= positions * 3)
            return depth;
    }
    return std::nullopt;
}

// The device pixels a logical pixel's row or column covers at the scale.
std::pair<int, int> Covered(int logical, qreal scale) {
    return {int(std::floor(logical * scale + 1e-9)), int(std::ceil((logical + 1) * scale - 1e-9)) - 1};
}

// Whether the line shows at scale 1 at a position along the edge: unlike both its neighbours
// across, and not near a widget above.
bool LineAt(const QImage& reference, const EdgeWalk& walk, int along, int depth) {
    const QPoint at = walk.at(along, depth);
    if (walk.covered.intersects(QRect(at - QPoint(kCorner, kCorner), QSize(1, 1) * (2 * kCorner + 1))))
        return false;
    const QRgb line = PixelAt(reference, at);
    return Unlike(line, PixelAt(reference, walk.at(along, depth - 1))) &&
           Unlike(line, PixelAt(reference, walk.at(along, depth + 1)));
}

// Whether the line shows at the scale at a position, in the middle of it: a device pixel of the
// line's logical row, or one beside it where smooth scaling spreads the line, unlike the colours
// on both sides of the line at scale 1 by half as much as the line is at least.
bool InkAt(const QImage& reference, const QImage& scaled, qreal scale, const EdgeWalk& walk,
           int along, int depth) {
    const QPoint logical = walk.at(along, depth);
    const QRgb line = PixelAt(reference, logical);
    const QRgb outside = PixelAt(reference, walk.at(along, depth - 1));
    const QRgb inside = PixelAt(reference, walk.at(along, depth + 1));
    const int noticeable =
        std::max(6, std::min(Difference(line, outside), Difference(line, inside)) / 2);
    const int x = int((logical.x() + 0.5) * scale);
    const int y = int((logical.y() + 0.5) * scale);
    const auto [from, to] = Covered(walk.vertical() ? logical.x() : logical.y(), scale);
    for (int across = from - 1; across <= to + 1; ++across) {
        const QRgb p = PixelAt(scaled, walk.vertical() ? QPoint(across, y) : QPoint(x, across));
        if (Unlike(p, outside, noticeable) && Unlike(p, inside, noticeable))
            return true;
    }
    return false;
}

// The positions along the edge where its line shows at scale 1, in runs as long as a line's,
// their ends left out, but not at the scale.
QStringList Gaps(const QImage& reference, const QImage& scaled, qreal scale, const EdgeWalk& walk,
                 int depth) {
    QList<int> missing;
    int runStart = walk.first();
    for (int along = walk.first(); along <= walk.last() + 1; ++along) {
        if (along <= walk.last() && LineAt(reference, walk, along, depth))
            continue;
        if (along - runStart >= kShortest) {
            for (int p = runStart + kCorner; p < along - kCorner; ++p) {
                if (!InkAt(reference, scaled, scale, walk, p, depth))
                    missing << p;
            }
        }
        runStart = along + 1;
    }
    QStringList gaps;
    for (qsizetype i = 0; i < missing.size();) {
        qsizetype j = i;
        while (j + 1 < missing.size() && missing[j + 1] == missing[j] + 1)
            ++j;
        gaps << (i == j ? QString::number(missing[i])
                        : QStringLiteral("%1..%2").arg(missing[i]).arg(missing[j]));
        i = j + 1;
    }
    return gaps;
}

QString EdgeName(Edge edge) {
    switch (edge) {
        case Left: return QStringLiteral("left");
        case Top: return QStringLiteral("top");
        case Right: return QStringLiteral("right");
        default: return QStringLiteral("bottom");
    }
}

// Each frame's missing lines, one a line.
QStringList Cuts(QWidget* window, const QString& scene) {
    QCoreApplication::processEvents();
    const QImage scaled = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = window->devicePixelRatioF();
    QImage reference(window->size(), QImage::Format_RGB32);
    reference.setDevicePixelRatio(1);
    {
        QPainter painter(&reference);
        window->render(&painter);
    }
    const QString folder = ScreenshotFolder();
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        scaled.save(QStringLiteral("%1/frames-%2-%3.png").arg(folder, scene).arg(scale));
    }
    QStringList cuts;
    const QList<Frame> frames = FramesOf(window);
    if (frames.isEmpty())
        cuts << QStringLiteral("no frames found");
    for (const Frame& frame : frames) {
        for (Edge edge : {Left, Top, Right, Bottom}) {
            if (!(frame.edges & edge))
                continue;
            const EdgeWalk walk{frame.rect, edge, frame.covered};
            const QString what = QStringLiteral("%1 %2 (%3,%4 %5x%6)")
                                     .arg(frame.name, EdgeName(edge))
                                     .arg(frame.rect.x())
                                     .arg(frame.rect.y())
                                     .arg(frame.rect.width())
                                     .arg(frame.rect.height());
            const std::optional<int> depth = LineDepth(reference, walk);
            if (!depth) {
                cuts << what + QStringLiteral(": no line even at scale 1");
                continue;
            }
            const QStringList gaps = Gaps(reference, scaled, scale, walk, *depth);
            if (!gaps.isEmpty())
                cuts << what + QStringLiteral(": no line %1 in at %2").arg(*depth).arg(gaps.join(u' '));
        }
    }
    return cuts;
}

}  // namespace

class TestFrames : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<Windows> windows_;

  private slots:
    void init() { windows_ = ShowWindows(); }
    void cleanup() { windows_.reset(); }

    void framesWhole_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("page");
        for (int page = 0; page < 10; ++page)
            QTest::addRow("main_page%d", page + 1) << "Form1" << page;
        QTest::newRow("prefixes") << "Form2" << -1;
        QTest::newRow("about") << "Form3" << -1;
    }

    void framesWhole() {
        QFETCH(QString, window);
        QFETCH(int, page);
        QWidget* shown = &windows_->form1;
        if (window == QLatin1String("Form2"))
            shown = &windows_->form2;
        else if (window == QLatin1String("Form3"))
            shown = &windows_->form3;
        if (page >= 0)
            windows_->form1.pageControl()->setCurrentIndex(page);
        if (shown != &windows_->form1) {
            shown->show();
            QVERIFY(QTest::qWaitForWindowExposed(shown));
        }
        const QString scene = page >= 0 ? QStringLiteral("%1-%2").arg(window).arg(page + 1) : window;
        const QStringList cuts = Cuts(shown, scene);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));
    }
};

KVARILAN_UI_TEST_MAIN(TestFrames)
#include "tst_frames.moc"
