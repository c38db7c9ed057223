#include "look/FontFit.h"

#include <QCryptographicHash>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <algorithm>
#include <vector>

#include "look/FitMemory.h"
#include "look/Fonts.h"

namespace kvarilan::ui {
namespace {

// The largest share of its width that a text takes in this font: above 1 it does not fit.
double WidestShare(const QFont& font, std::span<const FitDemand> demands) {
    const QFontMetrics metrics(font);
    double widest = 0.0;
    for (const FitDemand& demand : demands)
        widest = std::max(widest, metrics.horizontalAdvance(demand.text) / double(demand.width));
    return widest;
}

struct Fit {
    QFont font;
    std::size_t widest = 0;  // the demand that decided the stretch
};

// The face stays the one chosen at full width and is stretched by Qt, so widths shrink in
// proportion: one measurement of every text predicts the stretch and the widest few confirm it.
// (Letting the font database pick a condensed face instead gives widths that do not follow the
// stretch, and costs a font load per try.)
Fit Measure(int pixels, bool bold, std::span<const FitDemand> demands) {
    constexpr int kNarrowest = 70;
    constexpr std::size_t kChecked = 8;
    const QFont full = PixelFont(pixels, bold);
    const QFontMetrics metrics(full);
    std::vector<std::pair<double, std::size_t>> shares;
    for (std::size_t i = 0; i < demands.size(); ++i)
        shares.emplace_back(metrics.horizontalAdvance(demands[i].text) / double(demands[i].width),
                            i);
    std::sort(shares.rbegin(), shares.rend());
    if (shares.empty())
        return {full};
    if (shares.front().first <= 1.0)
        return {full, shares.front().second};
    std::vector<FitDemand> widest;
    for (std::size_t i = 0; i < std::min(kChecked, shares.size()); ++i)
        widest.push_back(demands[shares[i].second]);
    const QString style = QFontInfo(full).styleName();
    for (int stretch = std::clamp(int(100.0 / shares.front().first), kNarrowest, 99);; --stretch) {
        QFont font = PixelFont(pixels, bold, stretch);
        font.setStyleName(style);
        if (stretch == kNarrowest || WidestShare(font, widest) <= 1.0)
            return {font, shares.front().second};
    }
}

// The font a record stands for, made as Measure() makes it.
QFont FontOf(const FitRequest& request, const FittedRecord& record) {
    QFont font = PixelFont(request.pixels, request.bold, record.stretch);
    if (record.stretch < 100)
        font.setStyleName(record.styleName);
    return font;
}

int Advance(const QFont& font, const FitRequest& request, std::size_t index) {
    if (index >= request.demands.size())
        return 0;
    return QFontMetrics(font).horizontalAdvance(request.demands[index].text);
}

// The fonts the records give, or none when a face, or the advance of the text that decided a
// stretch, is no longer what it was when the records were made.
std::vector<QFont> Recall(std::span<const FitRequest> requests,
                          const std::vector<FittedRecord>& records) {
    std::vector<QFont> fonts;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const FittedRecord& record = records[i];
        const QFont font = FontOf(requests[i], record);
        if (std::size_t(record.probe) >= requests[i].demands.size() ||
            FaceDigest(font) != record.face ||
            Advance(font, requests[i], std::size_t(record.probe)) != record.probeAdvance)
            return {};
        fonts.push_back(font);
    }
    return fonts;
}

}  // namespace

QFont FittedFont(int pixels, bool bold, std::span<const FitDemand> demands) {
    return Measure(pixels, bold, demands).font;
}

std::vector<QFont> FittedFonts(std::span<const FitRequest> requests, const FitMemory& memory,
                               bool* recalled) {
    const QByteArray key = FitKey(requests);
    const std::vector<FittedRecord> records = memory.recall(key, requests.size());
    if (!records.empty()) {
        std::vector<QFont> fonts = Recall(requests, records);
        if (!fonts.empty()) {
            if (recalled)
                *recalled = true;
            return fonts;
        }
    }
    std::vector<QFont> fonts;
    std::vector<FittedRecord> found;
    for (const FitRequest& request : requests) {
        const Fit fit = Measure(request.pixels, request.bold, request.demands);
        fonts.push_back(fit.font);
        found.push_back({fit.font.stretch(), fit.font.styleName(), int(fit.widest),
                         Advance(fit.font, request, fit.widest), FaceDigest(fit.font)});
    }
    memory.remember(key, found);
    if (recalled)
        *recalled = false;
    return fonts;
}

QByteArray FitKey(std::span<const FitRequest> requests, double scale) {
    if (scale <= 0.0)
        scale = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Each piece with its length, so that no two different lists of pieces read alike; hashed
    // once, which costs a tenth of hashing piece by piece.
    QByteArray pieces;
    auto add = [&pieces](QByteArrayView bytes) {
        const qsizetype size = bytes.size();
        pieces.append(reinterpret_cast<const char*>(&size), sizeof(size));
        pieces.append(bytes);
    };
    auto addText = [&add](const QString& text) {
        add(QByteArrayView(reinterpret_cast<const char*>(text.utf16()),
                           text.size() * qsizetype(sizeof(char16_t))));
    };
    auto addNumber = [&add](auto number) {
        add(QByteArrayView(reinterpret_cast<const char*>(&number), sizeof(number)));
    };
    add(qVersion());
    addNumber(scale);
    for (const FitRequest& request : requests) {
        const QFont full = PixelFont(request.pixels, request.bold);
        addText(full.key());
        addNumber(int(full.hintingPreference()));
        addNumber(request.demands.size());
        for (const FitDemand& demand : request.demands) {
            addText(demand.text);
            addNumber(demand.width);
        }
    }
    return QCryptographicHash::hash(pieces, QCryptographicHash::Blake2b_256);
}

QByteArray FaceDigest(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    QByteArray face = raw.fontTable("head");
    if (face.isEmpty())
        face = (raw.familyName() + u'/' + raw.styleName()).toUtf8();
    return QCryptographicHash::hash(face, QCryptographicHash::Sha256).toHex().left(32);
}

}  // namespace kvarilan::ui
