// A start-up shortcut: what it saves, and the test that guards it, in docs/performance.md.
#include "look/FitMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kvarilan::ui {
namespace {

// The first line of a store; a store in another format is not read.
constexpr char kHeading[] = "kvarilan fitted fonts 1";
// Far larger than any store this program writes: a larger file is not one of ours.
constexpr qint64 kLargestStore = 4096;

// "font STRETCH PROBE ADVANCE FACE STYLE", the style last since it may hold spaces.
bool ParseRecord(const QByteArray& line, FittedRecord& record) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 5 || words[0] != "font")
        return false;
    bool ok[3] = {};
    record.stretch = words[1].toInt(&ok[0]);
    record.probe = words[2].toInt(&ok[1]);
    record.probeAdvance = words[3].toInt(&ok[2]);
    record.face = words[4];
    record.styleName = QString::fromUtf8(words.mid(5).join(' '));
    return ok[0] && ok[1] && ok[2] && record.stretch >= 1 && record.stretch <= 100 &&
           record.probe >= 0 && record.probeAdvance >= 0 && !record.face.isEmpty();
}

}  // namespace

FitMemory::FitMemory(QString path) : path_(std::move(path)) {}

FitMemory FitMemory::InCacheFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return FitMemory(folder.isEmpty() ? QString() : folder + QStringLiteral("/fitted-fonts"));
}

std::vector<FittedRecord> FitMemory::recall(const QByteArray& key, std::size_t count) const {
    if (path_.isEmpty())
        return {};
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestStore)
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Heading, key, one line per font, and the empty piece after the last newline.
    if (lines.size() != qsizetype(count) + 3 || lines[0] != kHeading ||
        lines[1] != "key " + key.toHex() || !lines.back().isEmpty())
        return {};
    std::vector<FittedRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseRecord(lines[qsizetype(i) + 2], records[i]))
            return {};
    }
    return records;
}

bool FitMemory::remember(const QByteArray& key, std::span<const FittedRecord> records) const {
    if (path_.isEmpty() || !QDir().mkpath(QFileInfo(path_).path()))
        return false;
    QByteArray text = QByteArray(kHeading) + "\nkey " + key.toHex() + '\n';
    for (const FittedRecord& record : records) {
        text += "font " + QByteArray::number(record.stretch) + ' ' +
                QByteArray::number(record.probe) + ' ' + QByteArray::number(record.probeAdvance) +
                ' ' + record.face + ' ' + record.styleName.toUtf8() + '\n';
    }
    // Written whole or not at all, so that a store is never half a record.
    QSaveFile file(path_);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace kvarilan::ui
