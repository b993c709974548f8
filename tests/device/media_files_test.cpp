// Media file names and answers: what the capture commands propose to the
// camera and the recorder, and what the back office reads.
#include <gtest/gtest.h>

#include "device/media_files.h"
#include "platform/files.h"
#include "platform/text.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

TEST(MediaFiles, TheBaseNameIsTheItemNameOrNodeIdAndTheInterviewId) {
  const struct {
    const char16_t* name;
    const char16_t* node_id;
    const char16_t* interview_id;
    const char16_t* base;
  } cases[] = {
      {u"Q7", u"N7", u"ABC_3", u"Q7_ABC_3"},
      {u"", u"N903", u"00A1B2_1", u"N903_00A1B2_1"},
      {u"Q7", u"N7", u"", u"Q7_"},  // no interview information stored
      {u"Bitte sprechen", u"N1", u"D_1", u"Bitte sprechen_D_1"},
      {u"Gr\u00FC\u00DFe", u"N1", u"D_1", u"Gr\u00FC\u00DFe_D_1"},
  };
  for (const auto& c : cases) EXPECT_EQ(MediaBaseName(c.name, c.node_id, c.interview_id), c.base) << Utf16ToUtf8(c.name);
}

TEST(MediaFiles, ANameNeverLeavesItsMediaFolder) {
  const struct {
    const char16_t* name;
    const char16_t* base;
  } cases[] = {
      {u"../../x", u"______x_D_1"},
      {u"a/b", u"a_b_D_1"},
      {u"a\\b", u"a_b_D_1"},
      {u"..", u"___D_1"},
      {u"Frage 1.2. Foto...", u"Frage 1.2. Foto____D_1"},
      {u"C:x*y?\"<>|", u"C_x_y______D_1"},
      {u"a\nb\tc\x7F", u"a_b_c__D_1"},
  };
  for (const auto& c : cases) {
    const std::u16string base = MediaBaseName(c.name, u"N1", u"D_1");
    EXPECT_EQ(base, c.base) << Utf16ToUtf8(c.name);
    testing::TempFolder folder;
    const std::filesystem::path media = folder.path() / "foto";
    ASSERT_EQ(CreateFolder(media), CreateFolderResult::kCreated);
    const std::filesystem::path file = media / PathFromText(ChooseMediaFileName(media, base, MediaKind::kPhoto, u""));
    EXPECT_EQ(file.parent_path(), media) << Utf16ToUtf8(c.name);
  }
  // The device id comes from the settings and is made safe as well.
  EXPECT_EQ(MediaBaseName(u"Q", u"N", u"../D_1"), u"Q____D_1");
}

TEST(MediaFiles, ALongNameIsCutSoTheFileCanBeCreated) {
  const std::u16string name(300, u'\u00E4');  // two bytes each on disk
  const std::u16string base = MediaBaseName(name, u"N1", u"D_1");
  EXPECT_EQ(base, std::u16string(64, u'\u00E4') + u"_D_1");
  testing::TempFolder folder;
  EXPECT_TRUE(WriteFileAtomic(folder.path() / PathFromText(base + u".jpg"), "x"));
}

TEST(MediaFiles, AFileOfAnotherAnswerIsNeverTakenOver) {
  testing::TempFolder folder;
  const std::filesystem::path media = folder.path();
  EXPECT_EQ(ChooseMediaFileName(media, u"Q7_D_1", MediaKind::kPhoto, u""), u"Q7_D_1.jpg");
  // A file of that name is there from an earlier interview (the counter
  // started again with a new upload file) or from another field of the same name.
  ASSERT_TRUE(WriteFileAtomic(media / "Q7_D_1.jpg", "earlier"));
  EXPECT_EQ(ChooseMediaFileName(media, u"Q7_D_1", MediaKind::kPhoto, u""), u"Q7_D_1_2.jpg");
  ASSERT_TRUE(WriteFileAtomic(media / "Q7_D_1_2.jpg", "earlier too"));
  EXPECT_EQ(ChooseMediaFileName(media, u"Q7_D_1", MediaKind::kPhoto, u""), u"Q7_D_1_3.jpg");
  // The item's own file is taken again: that is "Photo override".
  const std::u16string own = MediaAnswer(TextFromPath(media) + u"/", u"Q7_D_1_2.jpg");
  EXPECT_EQ(ChooseMediaFileName(media, u"Q7_D_1", MediaKind::kPhoto, own), u"Q7_D_1_2.jpg");
  // A voice answer names its file with the relative voice path.
  ASSERT_TRUE(WriteFileAtomic(media / "Q7_D_1.wav", "earlier"));
  EXPECT_EQ(ChooseMediaFileName(media, u"Q7_D_1", MediaKind::kVoice, VoiceAnswer(VoiceFileName(u"Q7_D_1.wav"))),
            u"Q7_D_1.wav");
  // A name that merely ends like the file is another file.
  EXPECT_EQ(ChooseMediaFileName(media, u"Q7_D_1", MediaKind::kPhoto, u"file://c:\\Parlomind\\XQ7_D_1.jpg"),
            u"Q7_D_1_3.jpg");
}

TEST(MediaFiles, AnswersKeepTheirDocumentedForm) {
  EXPECT_EQ(MediaFolderPath(u"/media/card", MediaKind::kPhoto), u"/media/card/PX_WORK/foto/");
  EXPECT_EQ(MediaFolderPath(u"/media/card/", MediaKind::kVideo), u"/media/card/PX_WORK/video/");
  EXPECT_EQ(MediaFolderPath(u"/media/card/", MediaKind::kVoice), u"/media/card/PX_WORK/voice/");
  // The folder and the file are separated by two separators, as on the device.
  EXPECT_EQ(MediaAnswer(u"/media/card/PX_WORK/foto/", u"Q7_ABC_3.jpg"),
            u"file://c:\\Parlomind\\/media/card/PX_WORK/foto/\\Q7_ABC_3.jpg");
  EXPECT_EQ(VoiceAnswer(VoiceFileName(u"Q7_ABC_3.wav")), u"file://c:\\Parlomind\\voice/Q7_ABC_3.wav");
}

}  // namespace
}  // namespace px
