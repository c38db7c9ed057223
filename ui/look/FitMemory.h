// What fitting fonts found, remembered between runs in the user's cache folder: measuring every
// label and caption of the ten pages is most of what start-up would otherwise spend before the
// first paint, and its answer changes only with the face, the sizes, the scale or the texts.
//
// A record holds, for each fitted font, its stretch and style, the face it was drawn from (a
// digest of the face's own header, which carries the font file's checksum and date) and the
// advance of the text that decided the stretch. A record is used only when its key (the texts,
// their widths, the sizes, the scale, the application's font, Qt's version) is the one asked
// for, and then each font only when its face and that advance are still what they were. Anything
// else, and a store that cannot be read or parsed, reads as nothing remembered; a store that
// cannot be written is left as it is. Neither is ever an error.
#pragma once

#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

namespace kvarilan::ui {

struct FittedRecord {
    int stretch = 100;
    QString styleName;
    int probe = 0;         // the index of the text whose share of its width was largest
    int probeAdvance = 0;  // that text's advance in the fitted font
    QByteArray face;       // FaceDigest() of the fitted font
};

class FitMemory {
  public:
    // The store at `path`; an empty path remembers nothing.
    explicit FitMemory(QString path);
    // The store in the user's cache folder.
    static FitMemory InCacheFolder();

    // The records of `count` fonts stored under `key`; empty when there are none, or they are
    // for another key or another count, or the store is unreadable or malformed.
    std::vector<FittedRecord> recall(const QByteArray& key, std::size_t count) const;
    // Replaces what is stored; false when it could not be written.
    bool remember(const QByteArray& key, std::span<const FittedRecord> records) const;

    const QString& path() const { return path_; }

  private:
    QString path_;
};

}  // namespace kvarilan::ui
