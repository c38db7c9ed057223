// Fitting fonts to texts whose boxes were drawn for a narrower face: the desktop's sans-serif at
// the size asked for, condensed just enough (if at all) that every text fits. What a fit found
// is remembered between runs (FitMemory.h), since measuring the pages' every label and caption
// is most of what start-up would otherwise spend before the first paint.
//
// When a remembered fit is used, and when it is measured again:
// - A fit is filed under its key (FitKey): Qt's version, the scale (device pixel ratio), and
//   for each request the full-width font (family, size and weight, as QFont::key() names them,
//   and the hinting it has from the application's font), its texts and their widths. Another
//   key finds nothing, so a change of any of those measures again.
// - Under its key, each font is used only while the face it is drawn from is the one it was
//   fitted with (FaceDigest: the face's header table, which carries the font file's checksum
//   and date), and while the text that decided its stretch still has the advance it had. A
//   font file replaced under the same name, or a change of rendering outside the key that moves
//   the widths (the desktop's own hinting), fails this.
// - One font failing measures them all again, and the new fit replaces the old record.
// - A store that cannot be read or parsed is nothing remembered; one that cannot be written is
//   left as it is. Neither is ever an error.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <span>
#include <vector>

namespace kvarilan::ui {

class FitMemory;

// A text and the width it must fit in.
struct FitDemand {
    QString text;
    int width;
};

// The desktop's sans-serif font at `pixels`, condensed just enough (if at all) that every text
// fits its width; no narrower than 70% of its width.
QFont FittedFont(int pixels, bool bold, std::span<const FitDemand> demands);

// One font to fit, as FittedFont() fits it.
struct FitRequest {
    int pixels;
    bool bold;
    std::span<const FitDemand> demands;
};

// The fonts FittedFont() gives for each request, taken from what `memory` holds for the same
// requests, face and scale where it holds them, else measured and then remembered there.
// `recalled`, when given, tells which it was.
std::vector<QFont> FittedFonts(std::span<const FitRequest> requests, const FitMemory& memory,
                               bool* recalled = nullptr);

// What a remembered fit is filed under: the requests' sizes and texts, the scale (the device
// pixel ratio, the application's when not given), the application's font and Qt's version.
QByteArray FitKey(std::span<const FitRequest> requests, double scale = 0.0);

// The face a font is drawn from: a digest of its header table, which holds the font file's
// checksum and date, or of its names where it has no such table.
QByteArray FaceDigest(const QFont& font);

}  // namespace kvarilan::ui
