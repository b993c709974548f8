#include "app/program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace px {

namespace {

// A clipboard with a ticked line, on a 64-unit grid.
QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2F, 0x5D, 0x9E));
  painter.drawRoundedRect(QRectF(8, 6, 48, 54), 6, 6);
  painter.setBrush(QColor(0xE4, 0xEA, 0xF4));
  painter.drawRoundedRect(QRectF(13, 13, 38, 42), 3, 3);
  painter.setBrush(QColor(0xC8, 0xC8, 0xFF));
  painter.drawRoundedRect(QRectF(22, 2, 20, 10), 3, 3);
  QPen line(QColor(0x2F, 0x5D, 0x9E), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(line);
  painter.drawLine(QPointF(30, 25), QPointF(45, 25));
  painter.drawLine(QPointF(30, 36), QPointF(45, 36));
  painter.drawLine(QPointF(30, 47), QPointF(45, 47));
  QPainterPath tick;
  tick.moveTo(17, 36);
  tick.lineTo(21, 40);
  tick.lineTo(27, 31);
  painter.setPen(QPen(QColor(0x1E, 0x8E, 0x3E), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(tick);
  return pixmap;
}

// Answers every question of the icon as the drawn icon's own engine answers
// it, drawing the pictures at the first; drawing them costs a start about
// 0.4 ms. Forwarded at a pixel ratio of 1: the icon applies the ratio before
// it asks its engine.
class DrawnWhenAsked : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The icon asks with the rect its actual size gives, which the drawn
    // icon's own alignment leaves as it is.
    Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn().pixmap(size, 1.0, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    Drawn().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& file, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    Drawn().addFile(file, size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Drawn().availableSizes(mode, state);
  }
  bool isNull() override { return false; }
  QIconEngine* clone() const override {
    auto* copy = new DrawnWhenAsked;
    copy->drawn_ = drawn_;
    return copy;
  }

 private:
  QIcon& Drawn() {
    if (drawn_.isNull()) drawn_ = DrawnProgramIcon();
    return drawn_;
  }

  QIcon drawn_;
};

}  // namespace

QIcon ProgramIcon() { return QIcon(new DrawnWhenAsked); }

QIcon DrawnProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) icon.addPixmap(DrawIcon(size));
  return icon;
}

}  // namespace px
