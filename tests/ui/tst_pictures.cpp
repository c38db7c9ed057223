// Every picture, plain and haloed, at every size the build rendered it at: the pixmap the program
// shows from the raw pixels is the one Qt makes of the PNG rendering beside them, and holds them
// where they lie.
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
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

        // Where the raw pixels lie uncompressed and aligned, the pixmap holds them there: Qt
        // takes the image as it is, without a conversion or a copy.
        const QResource raw(folder + QString::number(size) + QStringLiteral(".argb"));
        if (raw.compressionAlgorithm() == QResource::NoCompression &&
            reinterpret_cast<quintptr>(raw.data()) % alignof(quint32) == 0) {
            const QImage held = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(static_cast<const void*>(held.constBits()),
                     static_cast<const void*>(raw.data()));
        }
    }
};

KVARILAN_UI_TEST_MAIN(TestPictures)

#include "tst_pictures.moc"
