// CButtonHTML: the program's buttons. Push buttons (navigation, media)
// show their caption converted from markup in the skin's button colours;
// check boxes and radio buttons show only their box, their text being a
// separate label (CStaticHTML with this button as buddy).
#ifndef PXVIEW_UI_BUTTON_HTML_H_
#define PXVIEW_UI_BUTTON_HTML_H_

#include <QAbstractButton>
#include <QFont>
#include <optional>
#include <string>

#include "presentation/screen_geometry.h"

namespace px {

enum class ButtonKind { kPush, kCheckBox, kRadio };

class CButtonHTML : public QAbstractButton {
 public:
  // `buddy`: the table row's leading checkbox that decides whether this
  // button is enabled, or null. A push button's click sends `control_id`
  // as a command to the window that holds it; check boxes and radio buttons
  // report clicks through the `clicked` signal.
  CButtonHTML(QWidget* parent, ButtonKind kind, int control_id, CButtonHTML* buddy = nullptr);

  // Sets the font height; a font that exists is rebuilt. `bold` is accepted
  // for the callers' sake and never used by this program.
  void SetFontHeight(int height, bool bold);
  int font_height() const { return font_height_; }

  // Stores the caption and shows it converted from markup (nothing for check
  // boxes and radio buttons); creates the font at the first call.
  void SetWindowText(const std::u16string& caption);
  const std::u16string& raw_text() const { return raw_text_; }
  const std::u16string& display_text() const { return display_text_; }

  // The size the content needs, (0, 0, width, height); a push button's font
  // follows the measured line height.
  Rect CalcWindowRect();
  // The height of the caption wrapped to `width` pixels, in the button's font.
  int WrappedCaptionHeight(int width) const;

  // A radio button that starts a new group: the group runs to the next
  // sibling that starts one. Clicking a radio button clears the others of its group.
  void SetGroupStart(bool on) { group_start_ = on; }
  bool group_start() const { return group_start_; }

  ButtonKind kind() const { return kind_; }
  int control_id() const { return control_id_; }
  CButtonHTML* buddy() const { return buddy_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override;

 private:
  QFont CurrentFont() const;
  void ApplyFont();
  void ClearRadioGroup();

  ButtonKind kind_;
  int control_id_;
  CButtonHTML* buddy_;
  bool group_start_ = false;
  std::u16string raw_text_;
  std::u16string display_text_;
  std::optional<QFont> font_;
  int font_height_ = 20;
};

}  // namespace px

#endif  // PXVIEW_UI_BUTTON_HTML_H_
