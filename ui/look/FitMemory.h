// What fitting fonts found (FontFit.h), remembered between runs in the user's cache folder: one
// record, filed under its key. A record holds, for each fitted font, its stretch and style, the
// face it was drawn from (a digest of the face's own header, which carries the font file's
// checksum and date) and the advance of the text that decided the stretch: what FontFit needs to
// tell whether the record still holds (the rules are written there). A store that cannot be read
// or parsed reads as nothing remembered; a store that cannot be written is left as it is.
// Neither is ever an error.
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
