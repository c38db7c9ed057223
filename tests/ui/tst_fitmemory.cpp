// The page fonts remembered between runs: the second start takes them from the store and they
// are the fonts measuring gives; a store made for other texts, sizes, a scale or a face, or one
// that cannot be read, parsed or written, is passed over and the fonts are measured, never an
// error.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "forms/PageLayouts.h"
#include "look/FitMemory.h"
#include "look/FontFit.h"
#include "uitest.h"

using namespace kvarilan::ui;

namespace {

// Two requests of the shape the pages make: texts too wide for 15 pixels, and some that fit.
const FitDemand kNarrow[] = {{QStringLiteral("Астрономическая единица"), 120},
                             {QStringLiteral("Метр"), 150}};
const FitDemand kRoomy[] = {{QStringLiteral("Единица Измерения"), 300}};
const FitRequest kRequests[] = {{15, false, kNarrow}, {15, true, kRoomy}};

std::vector<QFont> Measured() {
    return {FittedFont(15, false, kNarrow), FittedFont(15, true, kRoomy)};
}

// The records a first start stores.
std::vector<FittedRecord> Stored(const FitMemory& memory) {
    FittedFonts(kRequests, memory);
    return memory.recall(FitKey(kRequests), std::size(kRequests));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class FitMemoryTest : public QObject {
    Q_OBJECT

  private slots:
    // A folder of its own for each case.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void secondStartRecallsWhatTheFirstMeasured() {
        const FitMemory memory(dir_->filePath(QStringLiteral("fits")));
        bool recalled = true;
        QCOMPARE(FittedFonts(kRequests, memory, &recalled), Measured());
        QVERIFY(!recalled);
        QVERIFY(QFile::exists(memory.path()));
        QCOMPARE(FittedFonts(kRequests, memory, &recalled), Measured());
        QVERIFY(recalled);
        // The measured fonts do condense the narrow texts, so the store is not trivially right.
        QVERIFY(Measured()[0].stretch() < 100);
    }

    void pageFontsAreTheSameFromTheStore() {
        const FitMemory memory(dir_->filePath(QStringLiteral("pages")));
        const PageFonts measured = FittedPageFonts(FitMemory(QString()));
        bool recalled = true;
        const PageFonts first = FittedPageFonts(memory, &recalled);
        QVERIFY(!recalled);
        const PageFonts second = FittedPageFonts(memory, &recalled);
        QVERIFY(recalled);
        for (const PageFonts& fonts : {first, second}) {
            QCOMPARE(fonts.label, measured.label);
            QCOMPARE(fonts.caption, measured.caption);
        }
    }

    // What was stored for anything else than what is asked now.
    void storeForSomethingElseIsPassedOver_data() {
        QTest::addColumn<int>("spoil");
        QTest::newRow("other texts") << 0;
        QTest::newRow("other size") << 1;
        QTest::newRow("other face") << 2;
        QTest::newRow("other advance of the deciding text") << 3;
        QTest::newRow("deciding text out of range") << 4;
        QTest::newRow("fewer fonts") << 5;
    }
    void storeForSomethingElseIsPassedOver() {
        QFETCH(int, spoil);
        const FitMemory memory(dir_->filePath(QStringLiteral("fits")));
        std::vector<FittedRecord> records = Stored(memory);
        QCOMPARE(records.size(), std::size(kRequests));
        // Condensed to the narrowest, so that a record wrongly used shows in the fonts.
        for (FittedRecord& record : records)
            record.stretch = 70;
        QByteArray key = FitKey(kRequests);
        switch (spoil) {
            case 0: {
                const FitDemand other[] = {{QStringLiteral("Астрономическая единица!"), 120},
                                           {QStringLiteral("Метр"), 150}};
                const FitRequest requests[] = {{15, false, other}, {15, true, kRoomy}};
                key = FitKey(requests);
                break;
            }
            case 1: {
                const FitRequest requests[] = {{16, false, kNarrow}, {15, true, kRoomy}};
                key = FitKey(requests);
                break;
            }
            case 2:
                records[0].face = QByteArray(32, 'f');
                break;
            case 3:
                records[0].probeAdvance += 1;
                break;
            case 4:
                records[1].probe = 7;
                break;
            case 5:
                records.pop_back();
                break;
        }
        QVERIFY(key != FitKey(kRequests) || spoil >= 2);
        QVERIFY(memory.remember(key, records));
        bool recalled = true;
        QCOMPARE(FittedFonts(kRequests, memory, &recalled), Measured());
        QVERIFY(!recalled);
        // Measured again, the store holds the right fonts for the next start.
        QCOMPARE(FittedFonts(kRequests, memory, &recalled), Measured());
        QVERIFY(recalled);
    }

    void keyFollowsTheScale() {
        QVERIFY(FitKey(kRequests, 1.0) != FitKey(kRequests, 1.5));
        QCOMPARE(FitKey(kRequests, 1.5), FitKey(kRequests, 1.5));
    }

    // A store that is not one this program wrote, or cannot be read at all.
    void unreadableStoreIsPassedOver_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("folder");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("\x00\xff\x13garbage\n\n", 12) << false;
        QTest::newRow("heading only") << QByteArray("kvarilan fitted fonts 1\n") << false;
        QTest::newRow("cut short") << QByteArray("kvarilan fitted fonts 1\nkey ") << false;
        QTest::newRow("huge") << QByteArray(1 << 20, 'x') << false;
        QTest::newRow("a folder") << QByteArray() << true;
    }
    void unreadableStoreIsPassedOver() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, folder);
        const QString path = dir_->filePath(QStringLiteral("fits"));
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else
            WriteFile(path, contents);
        bool recalled = true;
        QCOMPARE(FittedFonts(kRequests, FitMemory(path), &recalled), Measured());
        QVERIFY(!recalled);
    }

    // A damaged record line: every field must parse, or the record is not used.
    void damagedRecordIsPassedOver() {
        const FitMemory memory(dir_->filePath(QStringLiteral("fits")));
        Stored(memory);
        QFile file(memory.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const qsizetype font = text.indexOf("\nfont ") + 6;
        QVERIFY(font > 6);
        text.insert(font, "x");  // the stretch is no longer a number
        WriteFile(memory.path(), text);
        bool recalled = true;
        QCOMPARE(FittedFonts(kRequests, memory, &recalled), Measured());
        QVERIFY(!recalled);
    }

    void unwritableStoreIsLeftAlone() {
        // Its folder would have to be made where a file stands.
        const QString blocker = dir_->filePath(QStringLiteral("file"));
        WriteFile(blocker, "not a folder");
        const FitMemory memory(blocker + QStringLiteral("/cache/fits"));
        for (int start = 0; start < 2; ++start) {
            bool recalled = true;
            QCOMPARE(FittedFonts(kRequests, memory, &recalled), Measured());
            QVERIFY(!recalled);
        }
        QVERIFY(!memory.remember(FitKey(kRequests), Stored(FitMemory(QString()))));
    }

    void noStoreRemembersNothing() {
        const FitMemory memory{QString()};
        QVERIFY(!memory.remember(FitKey(kRequests), {}));
        QVERIFY(memory.recall(FitKey(kRequests), 2).empty());
    }

    // The program's own store is in the user's cache folder.
    void storeIsInTheCacheFolder() {
        QVERIFY(FitMemory::InCacheFolder().path().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u'/'));
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
};

KVARILAN_UI_TEST_MAIN(FitMemoryTest)
#include "tst_fitmemory.moc"
