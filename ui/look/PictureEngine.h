// Icons drawn from the renderings made at build time: each picture exists at a few sizes, and a
// pixmap is made only when asked for, from the smallest rendering that is large enough.
#pragma once

#include <QIconEngine>
#include <QString>
#include <span>

namespace kvarilan::ui {

class PictureEngine final : public QIconEngine {
  public:
    // folder: the resource folder holding <size>.argb, raw premultiplied ARGB32 pixels, for each
    // of sizes (ascending).
    PictureEngine(QString folder, std::span<const int> sizes);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;

  private:
    QString folder_;
    std::span<const int> sizes_;
};

}  // namespace kvarilan::ui
