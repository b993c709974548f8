/*
 * Checks how a survey collects positions and which input fields they go to. Most receiver tests
 * run against a scripted driver: opening a survey with position fields starts the receiver, pushed
 * readings reach the survey from a worker thread, and the test polls GetPositionValues or
 * HasPosition until they show. The driver factory is shared state, so it has to be in place before
 * the survey opens or the receiver starts. The rest covers a silent host, a real gpsd where the
 * tools for it exist, and the rules by which field names and their texts choose the target inputs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "items/item_edit.h"
#include "items/item_helpers.h"
#include "platform/gpsd_driver.h"
#include "platform/scripted_gps.h"
#include "survey/position_receiver.h"
#include "survey/survey_fixture.h"
#include "survey/umfrage.h"
#include "testing/gpsfake.h"
#include "testing/silent_listener.h"

namespace px {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Waits until `done` holds or `limit` passes.
template <typename Done>
bool Eventually(Done done, milliseconds limit = milliseconds(5000)) {
  // The condition is tested before the clock, so one that already holds returns without a sleep,
  // and one that comes true during the last sleep still counts. The limit bounds the waiting
  // between calls, not a call of `done` that itself blocks.
  auto deadline = steady_clock::now() + limit;
  while (!done()) {
    if (steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

// Installs a scripted receiver for the test's lifetime.
class ScriptedReceiverTest : public ::testing::Test {
 protected:
  // The factory must be in place before a test opens its survey, because opening is what starts
  // the receiver. Surveys are locals of the test bodies, so they are gone before TearDown takes
  // the factory away.
  void SetUp() override { SetGpsDriverFactory(feed_.Factory()); }
  void TearDown() override { SetGpsDriverFactory(nullptr); }

  // The survey with one position field "gpsy1" whose input field is N22.
  void OpenPositionSurvey(CUmfrage& survey) {
    bool logic = false;
    // A failed ASSERT_TRUE leaves just this helper, not the calling test, which goes on with a
    // survey that did not open.
    ASSERT_TRUE(survey.Open(SurveyFixture("position_field.csv"), &logic));
  }

  // Lives longer than the surveys in the test bodies, so open_drivers() can still be asked after a
  // survey is destroyed.
  ScriptedGps feed_;
};

TEST_F(ScriptedReceiverTest, SurveyWithoutPositionFieldsStartsNoReceiver) {
  CUmfrage survey;
  bool logic = false;
  ASSERT_TRUE(survey.Open(SurveyFixture("page_order.csv"), &logic));
  EXPECT_FALSE(survey.StartPositionReceiver());
  EXPECT_FALSE(survey.IsPositionReceiverRunning());
  EXPECT_EQ(feed_.open_drivers(), 0);
}

TEST_F(ScriptedReceiverTest, LoadingAPositionSurveyStartsItAndTheValuesReachTheField) {
  CUmfrage survey;
  OpenPositionSurvey(survey);
  ASSERT_TRUE(survey.IsPositionReceiverRunning());
  EXPECT_FALSE(survey.HasPosition());
  EXPECT_TRUE(survey.StartPositionReceiver());  // running already: nothing new opens
  EXPECT_EQ(feed_.open_drivers(), 1);

  // Latitude 48.1, longitude 11.5, fix type 2 and 7 satellites come out as "48.100000",
  // "11.500000" and "Sat: 7, Q:2", in that fixed order. The fixture's one field is a gpsy field,
  // so the longitude alone has a target, N22; the other two carry an empty id.
  feed_.Push({0, 48.1, 11.5, 2, 7});
  ASSERT_TRUE(Eventually([&] { return survey.HasPosition(); }));
  EXPECT_EQ(survey.GetPositionValues(),
            (PositionValues{{u"", u"48.100000"}, {u"N22", u"11.500000"}, {u"", u"Sat: 7, Q:2"}}));

  survey.StopPositionReceiver();
  EXPECT_FALSE(survey.IsPositionReceiverRunning());
  EXPECT_EQ(feed_.open_drivers(), 0);
  EXPECT_TRUE(survey.HasPosition());  // the last position stays for the interview being written
}

TEST_F(ScriptedReceiverTest, AFixCountsInEveryHemisphereButNoFixOrZeroZeroNever) {
  feed_.Push({0, 48.1, 11.5, 0, 7});  // no fix; also what the first reading at start finds
  CUmfrage survey;
  OpenPositionSurvey(survey);
  ASSERT_TRUE(survey.IsPositionReceiverRunning());
  // That nothing arrives cannot be waited for, so the worker gets 100 ms to take the reading
  // before the check that it was ignored.
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_FALSE(survey.HasPosition());
  EXPECT_EQ(survey.GetPositionValues()[0].second, u"0.000000");

  feed_.Push({0, -37.78, 175.31, 1, 8});
  ASSERT_TRUE(Eventually([&] { return survey.HasPosition(); }));
  EXPECT_EQ(survey.GetPositionValues(),
            (PositionValues{{u"", u"-37.780000"}, {u"N22", u"175.310000"}, {u"", u"Sat: 8, Q:1"}}));
  // Each reading breaks one condition: the first has fix type 2 but lies at 0/0, the second has
  // real coordinates but fix type 0. Had either been taken, the longitude would read 0 or -11.5
  // instead of the earlier 175.31.
  for (GpsPosition bad : {GpsPosition{0, 0, 0, 2, 9}, GpsPosition{0, 48.1, -11.5, 0, 9}}) {
    feed_.Push(bad);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(survey.GetPositionValues()[1].second, u"175.310000") << bad.latitude << " " << bad.longitude;
  }
  feed_.Push({0, 40.7, -74.0, 2, 6});
  // HasPosition has been true since the first fix and would end the wait at once, so the wait is
  // for the new longitude itself.
  ASSERT_TRUE(Eventually([&] { return survey.GetPositionValues()[1].second == u"-74.000000"; }));
  EXPECT_EQ(survey.GetPositionValues()[0].second, u"40.700000");
  EXPECT_TRUE(survey.HasPosition());
}

TEST_F(ScriptedReceiverTest, WorkerEndsWithin500MsWhileTheDeviceDeliversNothing) {
  CUmfrage survey;
  OpenPositionSurvey(survey);
  ASSERT_TRUE(survey.IsPositionReceiverRunning());
  // Gives the worker time to get into its wait for data, so that the stop has to end a waiting
  // worker and not one that is just starting.
  std::this_thread::sleep_for(milliseconds(150));
  auto start = steady_clock::now();
  survey.StopPositionReceiver();
  EXPECT_LT(steady_clock::now() - start, milliseconds(500));
  EXPECT_EQ(feed_.open_drivers(), 0);
}

TEST_F(ScriptedReceiverTest, WithoutADeviceTheSurveyRunsWithoutPosition) {
  feed_.set_can_open(false);
  CUmfrage survey;
  OpenPositionSurvey(survey);
  // True although no driver could open, whereas a survey without position fields gets false.
  // Whether readings can arrive is told by IsPositionReceiverRunning, not by this result.
  EXPECT_TRUE(survey.StartPositionReceiver());
  EXPECT_FALSE(survey.IsPositionReceiverRunning());
  EXPECT_FALSE(survey.HasPosition());
  EXPECT_EQ(survey.GetPositionValues(),
            (PositionValues{{u"", u"0.000000"}, {u"N22", u"0.000000"}, {u"", u"Sat: 0, Q:0"}}));
}

// The inner block makes the destructor run before the last check; Close alone leaves the driver
// open.
TEST_F(ScriptedReceiverTest, DestroyingTheSurveyStopsTheReceiver) {
  {
    CUmfrage survey;
    OpenPositionSurvey(survey);
    ASSERT_EQ(feed_.open_drivers(), 1);
    survey.Close();  // closing keeps the receiver running
    EXPECT_TRUE(survey.IsPositionReceiverRunning());
  }
  EXPECT_EQ(feed_.open_drivers(), 0);
}

TEST(SilentGpsHost, OpeningTheSurveyReturnsPromptlyAndRunsWithoutPosition) {
  if (!GpsdDriver::Available()) GTEST_SKIP() << "built without libgps";
  testing::SilentListener host;
  ASSERT_TRUE(host.silent());
  // Has to be set before the survey opens, since the connection is tried during Open, and is
  // removed afterwards so that later tests in the process do not see it.
  setenv("PXVIEW_GPSD", host.address().c_str(), 1);
  ScopedGpsDriverFactory gpsd(nullptr);
  CUmfrage survey;
  bool logic = false;
  const auto start = steady_clock::now();
  ASSERT_TRUE(survey.Open(SurveyFixture("position_field.csv"), &logic));
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(3));
  unsetenv("PXVIEW_GPSD");
  EXPECT_FALSE(survey.IsPositionReceiverRunning());
  EXPECT_EQ(survey.GetPositionValues()[1], (std::pair<std::u16string, std::u16string>{u"N22", u"0.000000"}));
}

TEST(PositionStatusText, SaysSatellitesAndFixType) {
  EXPECT_EQ(PositionStatusText({1, 48.1, 11.5, 2, 7}), u"Sat: 7, Q:2");
}

// Case and position both count: "GPSX1" and " gpsx1" are refused. "[GPS] Ort" passes here because
// the prefix is enough, but to fill inputs from a block the name must be "[GPS]" exactly, as the
// PositionTargets cases show.
TEST(PositionFieldName, BeginsWithOneOfTheFourPrefixesExactly) {
  const std::vector<std::pair<std::u16string, bool>> cases = {
      {u"gpsx", true},  {u"gpsy1", true}, {u"gpsq_a", true}, {u"[GPS]", true}, {u"[GPS] Ort", true},
      {u"", false},     {u"g", false},    {u"gps", false},    {u"gpsz1", false}, {u"GPSX1", false},
      {u"[GPS", false}, {u"[", false},    {u" gpsx1", false}, {u"Q1", false},    {u"xgpsx", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(IsPositionFieldName(name), expected) << Utf16ToUtf8(name);
}

// Adds a position field `name` with the given text children, then `edits`
// input fields with ids <name>_0, <name>_1...
CItemPage* AddPositionField(CUmfrage& survey, const std::u16string& name, const std::vector<const char16_t*>& texts,
                            int edits) {
  auto field = std::make_unique<CItemQuestion>(&survey);
  field->SetName(name);
  for (const char16_t* text : texts) AddChild<CItemText>(field.get())->SetText(text);
  for (int i = 0; i < edits; ++i) {
    // One digit is formed from `i`, so the ids are right for up to ten inputs.
    AddChild<CItemEdit>(field.get())->SetId(name + u"_" + std::u16string(1, char16_t(u'0' + i)));
  }
  // Taken before the move, which empties `field`; the survey owns the page from then on.
  CItemPage* raw = field.get();
  survey.position_fields().push_back(std::move(field));
  return raw;
}

struct TargetCase {
  const char* title;
  std::vector<std::pair<std::u16string, std::vector<const char16_t*>>> fields;  // name, text children
  // Ids for latitude, longitude and status in this order; empty where no input receives the value.
  // The test reads three entries, so each case must give three.
  std::vector<std::u16string> targets;
};

class PositionTargets : public ::testing::TestWithParam<TargetCase> {};

// No receiver is started: the targets follow from the fields alone, and the values are there
// without a position.
TEST_P(PositionTargets, FieldsNameTheInputFieldsThatReceiveTheValues) {
  CUmfrage survey;
  for (const auto& [name, texts] : GetParam().fields) AddPositionField(survey, name, texts, 3);
  PositionValues values = survey.GetPositionValues();
  ASSERT_EQ(values.size(), 3u);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(values[j].first, GetParam().targets[j]) << j;
}

// In a block each text is matched in its place: "Stat." is enough for the status, but "Long" is
// not "Lon", so the longitude gets no target while the status keeps input 2. The titles become
// part of the test names and so must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionTargets,
    ::testing::Values(
        TargetCase{"gps_block_fills_all_three", {{u"[GPS]", {u"Lat", u"Lon", u"Status"}}},
                   {u"[GPS]_0", u"[GPS]_1", u"[GPS]_2"}},
        TargetCase{"gps_block_status_by_its_first_four_letters", {{u"[GPS]", {u"Lat", u"Long", u"Stat."}}},
                   {u"[GPS]_0", u"", u"[GPS]_2"}},
        TargetCase{"gps_block_needs_its_texts_in_order", {{u"[GPS]", {u"Lon", u"Lat"}}}, {u"", u"", u""}},
        TargetCase{"gps_block_name_must_be_exact", {{u"[GPS]x", {u"Lat", u"Lon", u"Status"}}}, {u"", u"", u""}},
        TargetCase{"prefixed_fields_give_their_first_input",
                   {{u"gpsx1", {}}, {u"gpsy1", {}}, {u"gpsq1", {}}},
                   {u"gpsx1_0", u"gpsy1_0", u"gpsq1_0"}},
        TargetCase{"later_fields_overwrite_earlier", {{u"gpsx1", {}}, {u"gpsx2", {}}}, {u"gpsx2_0", u"", u""}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(PositionReceiverGpsd, ReceivesThePositionFromARealGpsd) {
  if (!GpsdDriver::Available()) GTEST_SKIP() << "built without libgps";
  std::string missing = testing::GpsFake::MissingTools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::GpsFake gpsd;
  ASSERT_TRUE(gpsd.Start(std::string(PX_TEST_DATA_DIR) + "/platform/munich.nmea")) << gpsd.log();
  GpsdAddress address;
  ASSERT_TRUE(ParseGpsdAddress(gpsd.address(), &address));
  ScopedGpsDriverFactory use_gpsd([address] { return std::make_unique<GpsdDriver>(address); });

  CUmfrage survey;
  AddPositionField(survey, u"[GPS]", {u"Lat", u"Lon", u"Status"}, 3);
  ASSERT_TRUE(survey.StartPositionReceiver());
  ASSERT_TRUE(survey.IsPositionReceiverRunning());
  // The wait is for the status text, and the coordinates are compared only after it has arrived.
  // The long limit leaves room for gpsd to start delivering.
  ASSERT_TRUE(Eventually([&] { return survey.GetPositionValues()[2].second == u"Sat: 7, Q:2"; },
                         milliseconds(20000)))
      << gpsd.log();
  EXPECT_TRUE(survey.HasPosition());
  EXPECT_EQ(survey.GetPositionValues(), (PositionValues{{u"[GPS]_0", u"48.117300"},
                                                        {u"[GPS]_1", u"11.516667"},
                                                        {u"[GPS]_2", u"Sat: 7, Q:2"}}));

  auto start = steady_clock::now();
  survey.StopPositionReceiver();
  EXPECT_FALSE(survey.IsPositionReceiverRunning());
  // The worker itself ends at once; closing the gpsd connection may take longer.
  EXPECT_LT(steady_clock::now() - start, milliseconds(2500));
}

}  // namespace
}  // namespace px
