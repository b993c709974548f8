#include "document/survey_walk.h"

#include <cstdlib>
#include <random>
#include <sstream>
#include <tuple>

#include "document/project_file.h"
#include "items/item_page.h"
#include "platform/message.h"
#include "presentation/ui_text.h"
#include "survey/page_check.h"
#include "survey/random_answers.h"
#include "survey/umfrage.h"
#include "xml/xml_document.h"

namespace px {
namespace {

// Keeps the walk's thousands of messages off the screen; all but the refusals
// of random answers are worth reporting.
class WalkMessages : public MessageSink {
 public:
  WalkMessages(CUmfrage& survey, WalkReport& report)
      : survey_(survey), report_(report), refusal_(UIText(kCheckMessageTextId)), previous_(GetMessageSink()) {
    SetMessageSink(this);
  }
  ~WalkMessages() override { SetMessageSink(previous_); }

  MessageResult Show(const std::u16string& text, const std::u16string& caption, MessageIcon,
                     MessageButtons buttons) override {
    if (caption != refusal_) {
      CItemPage* page = survey_.GetCurrentPage();
      ++report_.messages[{page ? page->GetName() : u"", text}];
    }
    return FirstButton(buttons);
  }

 private:
  CUmfrage& survey_;
  WalkReport& report_;
  std::u16string refusal_;
  MessageSink* previous_;
};

// The page holding `script` as one of its page scripts, else the current page.
std::u16string ScriptOwner(CUmfrage& survey, const std::u16string& script) {
  for (int i = 0; i < survey.GetPageCount(); ++i) {
    CItemPage* page = survey.GetPage(i);
    if (page->GetNextScript() == script || page->GetThisScript() == script || page->GetSetScript() == script ||
        page->GetPrintScript() == script) {
      return page->GetName();
    }
  }
  return survey.GetCurrentPage() ? survey.GetCurrentPage()->GetName() : u"";
}

class Walker {
 public:
  Walker(CUmfrage& survey, const WalkOptions& options, WalkReport& report)
      : survey_(survey), options_(options), report_(report), rng_(options.seed) {}

  void Interview() {
    ++report_.runs;
    int shown = 0;
    const int limit = 4 * survey_.GetPageCount() + 20;
    CItemPage* page = survey_.NextPage();
    while (page) {
      const std::u16string name = page->GetName();
      ++visits_[name];
      if (++shown > limit) {
        ++report_.endless_routes[name];
        return CountHiddenPages();
      }
      if (!Answer(*page)) {
        ++report_.dead_ends[name];
        return CountHiddenPages();
      }
      const int following = page->GetNumber() + 1;
      page = survey_.NextPage();
      WalkReport::Move& move = report_.moves[{name, page ? page->GetName() : u""}];
      ++move.count;
      move.jump = page && page->GetNumber() != following;
    }
    CountHiddenPages();
    ++report_.completed;
    ++report_.route_lengths[shown];
  }

  int Visits(const std::u16string& name) const {
    auto it = visits_.find(name);
    return it == visits_.end() ? 0 : it->second;
  }

 private:
  bool Answer(CItemPage& page) {
    for (int attempt = 0; attempt < options_.attempts; ++attempt) {
      MarkShownItems(page, survey_);
      GiveRandomAnswers(page, rng_, attempt >= options_.attempts / 2);
      if (AcceptPage(page)) return true;
    }
    return false;
  }

  void CountHiddenPages() {
    for (int i = 0; i < survey_.GetHistoryCount(); ++i) {
      CItemPage* page = survey_.GetHistoryPage(i);
      if (page && page->IsHidden()) ++visits_[page->GetName()];
    }
  }

  CUmfrage& survey_;
  const WalkOptions& options_;
  WalkReport& report_;
  std::mt19937 rng_;
  std::map<std::u16string, int> visits_;
};

}  // namespace

std::vector<std::u16string> WalkReport::NeverReached() const {
  std::vector<std::u16string> names;
  for (const auto& [name, count] : pages) {
    if (count == 0) names.push_back(name);
  }
  return names;
}

bool WalkReport::Clean() const {
  return NeverReached().empty() && script_failures.empty() && dead_ends.empty() && endless_routes.empty();
}

bool WalkSurvey(CUmfrage& survey, const WalkOptions& options, WalkReport* report, std::u16string* problem) {
  *report = WalkReport();
  problem->clear();
  // Every interview plays a copy loaded from the survey's project form; a
  // survey that form cannot hold as it is (a page named `""` loses its quotes
  // and is named after its number) would be walked as another survey.
  std::string bytes;
  std::u16string cannot;
  CXmlDocument form;
  if (!ProjectFileBytes(survey, &bytes, &cannot)) {
    *problem = u"the walk plays the survey in its project form, and " + cannot;
    return false;
  }
  std::istringstream project(bytes);
  if (!form.Load(project).ok() || !form.GetRoot()) {
    *problem = u"the survey's project form does not read back";
    return false;
  }
  std::vector<std::u16string> order;
  for (int i = 0; i < survey.GetPageCount(); ++i) order.push_back(survey.GetPage(i)->GetName());

  std::map<std::tuple<std::u16string, std::u16string, int>, int> failures;
  survey.SetScriptFailureObserver([&](const std::u16string& script, int status) {
    ++failures[{ScriptOwner(survey, script), script, status}];
  });
  // Random blocks draw their order from std::rand: seeded, the walk repeats.
  std::srand(options.seed);
  Walker walker(survey, options, *report);
  {
    WalkMessages messages(survey, *report);
    for (int run = 0; run < options.runs; ++run) {
      survey.Close();
      if (!LoadProjectXml(*form.GetRoot(), survey, problem)) break;
      walker.Interview();
      if (options.progress) options.progress(run + 1, options.runs);
    }
  }
  survey.SetScriptFailureObserver(nullptr);
  // The last interview moved blocks and left answers: the caller gets the
  // survey back as it was loaded, so a second walk repeats the first.
  std::u16string ignored;
  survey.Close();
  LoadProjectXml(*form.GetRoot(), survey, &ignored);
  for (const std::u16string& name : order) report->pages.emplace_back(name, walker.Visits(name));
  for (const auto& [key, count] : failures) {
    report->script_failures.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), count});
  }
  return problem->empty();
}

}  // namespace px
