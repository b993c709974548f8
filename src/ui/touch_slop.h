// TouchSlop: a tap on the page's empty canvas next to a check box, an option
// or its label goes to that button (see NearestTarget), so every option row
// and table cell takes a finger's tap across its whole row, gaps included.
#ifndef PXVIEW_UI_TOUCH_SLOP_H_
#define PXVIEW_UI_TOUCH_SLOP_H_

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace px {

class CPXView;

class TouchSlop : public QObject {
 public:
  // Watches the view's canvas; `reach` is how far from a button or label a
  // tap still counts (half a thumb).
  TouchSlop(CPXView* view, int reach);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractButton* ButtonAt(const QPoint& at) const;

  CPXView* view_;
  QPointer<QWidget> canvas_;
  int reach_;
  QPointer<QAbstractButton> pressed_;
};

}  // namespace px

#endif  // PXVIEW_UI_TOUCH_SLOP_H_
