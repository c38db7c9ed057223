// Every picture, plain and haloed, at every size the build rendered it at: the pixmap the program
// shows from the raw pixels is the one Qt makes of the PNG rendering beside them.
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <vector>

#include "look/PictureEngine.h"
#include "uitest.h"

using namespace kvarilan::ui;

class TestPictures : public QObject {
    Q_OBJECT

  private slots:
    void rawPixelsShowThePngRendering_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("size");
        for (const char* look : {"plain", "halo"}) {
            const QDir pictures(QStringLiteral(":/pictures/") + QLatin1String(look));
            for (const QString& picture : pictures.entryList(QDir::Dirs)) {
                const QString folder = pictures.filePath(picture) + u'/';
                for (const QString& png : QDir(folder).entryList({QStringLiteral("*.png")})) {
                    const int size = png.chopped(4).toInt();
                    QTest::newRow(qPrintable(folder + png)) << folder << size;
                }
            }
        }
    }

    void rawPixelsShowThePngRendering() {
        QFETCH(QString, folder);
        QFETCH(int, size);
        const std::vector<int> sizes{size};
        const QIcon icon(new PictureEngine(folder, sizes));
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        const QImage fromPng =
            QPixmap::fromImage(QImage(folder + QString::number(size) + QStringLiteral(".png")))
                .toImage();
        QVERIFY(!fromPng.isNull());
        QCOMPARE(shown.format(), fromPng.format());
        QCOMPARE(shown, fromPng);
    }
};

KVARILAN_UI_TEST_MAIN(TestPictures)

#include "tst_pictures.moc"
