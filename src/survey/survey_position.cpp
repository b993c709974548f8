// The survey's side of the position receiver: when it runs and which input
// fields of the position fields receive the values.
#include "items/item_page.h"
#include "platform/text.h"
#include "survey/position_receiver.h"
#include "survey/umfrage.h"

namespace px {
namespace {

// The n-th child (from 0) of `kind` of `field`, null when there is none.
CItem* NthChildOfKind(CItemPage& field, int kind, int n) {
  for (int i = 0; i < field.GetChildCount(); ++i) {
    CItem* child = field.GetItem(i, true);
    if (child->GetKind() == kind && n-- == 0) return child;
  }
  return nullptr;
}

// A field named "[GPS]" says with its text children which input field takes
// which value: "Lat", "Lon" and a text beginning "Stat".
void TargetsOfGpsBlock(CItemPage& field, std::u16string targets[3]) {
  for (int j = 0; j < 3; ++j) {
    CItem* label = NthChildOfKind(field, kItemText, j);
    if (!label) continue;
    const std::u16string& text = label->GetText();
    bool names_it = j == 0 ? text == u"Lat" : j == 1 ? text == u"Lon" : text.rfind(u"Stat", 0) == 0;
    CItem* input = NthChildOfKind(field, kItemEdit, j);
    if (names_it && input) targets[j] = input->GetId();
  }
}

// A field named gpsx..., gpsy... or gpsq... gives its first input field to
// latitude, longitude or status.
void TargetOfPrefixedField(CItemPage& field, std::u16string targets[3]) {
  const char16_t* prefixes[3] = {u"gpsx", u"gpsy", u"gpsq"};
  CItem* input = NthChildOfKind(field, kItemEdit, 0);
  for (int j = 0; j < 3; ++j) {
    if (input && field.GetName().rfind(prefixes[j], 0) == 0) targets[j] = input->GetId();
  }
}

}  // namespace

bool CUmfrage::StartPositionReceiver() {
  // Fields read from a project file arrive in the list already; a hidden
  // question of another name there asks for no position.
  bool wanted = false;
  for (const auto& field : position_fields_) wanted = wanted || IsPositionFieldName(field->GetName());
  if (!wanted) return false;
  receiver_->Start();
  return true;
}

void CUmfrage::StopPositionReceiver() { receiver_->Stop(); }

bool CUmfrage::IsPositionReceiverRunning() const { return receiver_->IsRunning(); }

bool CUmfrage::HasPosition() const { return receiver_->HasPosition(); }

GpsPosition CUmfrage::GetPosition() const { return receiver_->GetPosition(); }

PositionValues CUmfrage::GetPositionValues() const {
  GpsPosition position = receiver_->GetPosition();
  std::u16string targets[3];
  for (const auto& field : position_fields_) {
    if (field->GetName() == u"[GPS]") {
      TargetsOfGpsBlock(*field, targets);
    } else {
      TargetOfPrefixedField(*field, targets);
    }
  }
  return {{targets[0], Format(u"%f", position.latitude)},
          {targets[1], Format(u"%f", position.longitude)},
          {targets[2], PositionStatusText(position)}};
}

}  // namespace px
