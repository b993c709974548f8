#include "ui/qt_message_sink.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <functional>
#include <thread>

#include "presentation/ui_text.h"
#include "testing/modal_windows.h"

namespace px {
namespace {

struct SeenBox {
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  int buttons = 0;
};

// Waits for the modal box, notes what it shows and answers it with `answer`.
void AnswerBox(SeenBox* seen, std::function<void(QMessageBox*)> answer) {
  testing::WhenModal<QMessageBox>([=](QMessageBox* box) {
    *seen = {box->windowTitle(), box->text(), box->icon(), box->textFormat(), static_cast<int>(box->buttons().size())};
    answer(box);
  });
}

TEST(QtMessageSink, ShowsCaptionTextAndIconAndReturnsTheButton) {
  QtMessageSink sink;
  SeenBox seen;
  AnswerBox(&seen, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
  EXPECT_EQ(sink.Show(u"Interview abbrechen? <b>", u"PXView", MessageIcon::kQuestion, MessageButtons::kYesNo),
            MessageResult::kYes);
  EXPECT_EQ(seen.caption, QStringLiteral("PXView"));
  EXPECT_EQ(seen.text, QStringLiteral("Interview abbrechen? <b>"));
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, 2);

  AnswerBox(&seen, [](QMessageBox* box) { box->reject(); });
  EXPECT_EQ(sink.Show(u"Please notify the Admin!", u"Fehler", MessageIcon::kStop, MessageButtons::kOkCancel),
            MessageResult::kCancel);
  EXPECT_EQ(seen.icon, QMessageBox::Critical);

  AnswerBox(&seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
  EXPECT_EQ(sink.Show(u"x", u"c", MessageIcon::kExclamation, MessageButtons::kOk), MessageResult::kOk);
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

// Qt's own Yes and No come in the survey's language (Debian's Qt translations),
// and a right-to-left survey's box reads from the right.
TEST(QtMessageSink, YesAndNoSpeakTheSurveysLanguage) {
  struct Case {
    int language;
    QString yes;
    QString no;
    Qt::LayoutDirection direction;
  };
  const Case cases[] = {
      {kLanguageGerman, QStringLiteral("Ja"), QStringLiteral("Nein"), Qt::LeftToRight},
      {kLanguageArabic, QString::fromUtf8("\xD9\x86\xD8\xB9\xD9\x85"), QString::fromUtf8("\xD9\x84\xD8\xA7"),
       Qt::RightToLeft},
      {kLanguageEnglish, QStringLiteral("Yes"), QStringLiteral("No"), Qt::LeftToRight},
  };
  QtMessageSink sink;
  for (const Case& c : cases) {
    UITextTable().Load(c.language, false);
    QString yes, no;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    testing::WhenModal<QMessageBox>([&](QMessageBox* box) {
      yes = box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
      no = box->button(QMessageBox::No)->text().remove(QLatin1Char('&'));
      direction = box->layoutDirection();
      box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(sink.Show(UIText(2), UIText(2), MessageIcon::kQuestion, MessageButtons::kYesNo), MessageResult::kNo);
    EXPECT_EQ(yes, c.yes) << c.language;
    EXPECT_EQ(no, c.no) << c.language;
    EXPECT_EQ(direction, c.direction) << c.language;
  }
}

TEST(QtMessageSink, AWorkerThreadsBoxIsShownOnTheInterfaceThread) {
  QtMessageSink sink;
  SeenBox seen;
  MessageResult result = MessageResult::kOk;
  bool done = false;
  std::thread worker([&] {
    result = sink.Show(u"GPS", u"Test", MessageIcon::kNone, MessageButtons::kYesNo);
    QMetaObject::invokeMethod(qApp, [&] { done = true; });
  });
  AnswerBox(&seen, [](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
  while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  worker.join();
  EXPECT_EQ(result, MessageResult::kNo);
  EXPECT_EQ(seen.text, QStringLiteral("GPS"));
}

}  // namespace
}  // namespace px
