// The window toolkit follows the language of the UI texts, which is the
// survey's: every window is laid out right to left for a right-to-left
// language, and the toolkit's own captions (a message box's Yes and No)
// come from its translations for that language.
#ifndef PXVIEW_UI_UI_LANGUAGE_H_
#define PXVIEW_UI_UI_LANGUAGE_H_

namespace px {

// While it lives, the UI text table's language is applied now and after each
// of the table's loads. Made after the application object, gone before it.
class UITextLanguageFollower {
 public:
  UITextLanguageFollower();
  ~UITextLanguageFollower();
  UITextLanguageFollower(const UITextLanguageFollower&) = delete;
  UITextLanguageFollower& operator=(const UITextLanguageFollower&) = delete;
};

// Applies `language_id`: the application's layout direction and Qt's
// translation of its own captions (none when Qt has none for the language).
void ApplyUILanguage(int language_id);

}  // namespace px

#endif  // PXVIEW_UI_UI_LANGUAGE_H_
